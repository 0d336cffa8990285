#pragma once

#include "core/editordescription.h"

// Mega Man X, ZSNES savestates: lives, the four energy tanks, and the weapon, life bar
// and new parts refills.
EditorDescription megaManXDescription();
