#pragma once

#include "core/editordescription.h"

// Breath of Fire II, ZSNES savestates: level, hit points, ability points and eight
// attributes of the four party slots.
EditorDescription breathOfFireIIDescription();
