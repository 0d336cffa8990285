#pragma once

#include "core/editordescription.h"

// Secret of Evermore, ZSNES savestates: the four currencies, the human's and the dog's
// maximum HP and level, and the armed fill of the spell ingredients.
EditorDescription secretOfEvermoreDescription();
