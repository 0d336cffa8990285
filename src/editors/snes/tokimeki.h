#pragma once

#include "core/editordescription.h"

// Tokimeki Memorial, ZSNES savestates: the player character's nine statistics.
EditorDescription tokimekiDescription();
