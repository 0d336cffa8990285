#pragma once

#include "core/editordescription.h"

// Secret of Mana, ZSNES savestates: the money, level, hit and magic points, attributes
// and combat values of the three characters, and the armed level-8 weapon and magic fills.
EditorDescription secretOfManaDescription();
