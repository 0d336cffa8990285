#pragma once

#include "core/editordescription.h"

// Mega Man 9 (Rockman & Forte), ZSNES savestates: lives, bolts, the eleven special
// weapons and the armed strength refill.
EditorDescription megaMan9Description();
