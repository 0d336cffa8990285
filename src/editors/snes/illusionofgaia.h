#pragma once

#include "core/codecs.h"
#include "core/editordescription.h"

#include <memory>

// Illusion of Gaia, ZSNES savestates: the sixteen inventory slots, each chosen by item
// name.
EditorDescription illusionOfGaiaDescription();

// The 41 items in code order; a code above 40 shows "????", a text that is no item name
// is stored as 0 ("Nothing").
std::shared_ptr<const NameTable> illusionItems();
