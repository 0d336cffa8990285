#pragma once

#include "core/editordescription.h"

// EarthBound, ZSNES savestates: four party members on tabs (level, experience, hit and
// psychic points, statistics, sprite number) and the armed money fill.
EditorDescription earthBoundDescription();
