#pragma once

#include "core/codecs.h"
#include "core/editordescription.h"

#include <QByteArray>
#include <memory>

// Zelda 3: A Link to the Past, ZSNES savestates: the four bottles, money, keys, bombs and
// arrows, the sword, shield and armor levels (labels clicked to step them), and three
// armed fills: all items, refilled hearts and magic, maximum hearts and magic.
EditorDescription zelda3Description();

namespace zelda3 {

// Bottle contents in code order; a code above 8 shows "???", a text that is no name is
// stored as 0 ("None").
std::shared_ptr<const NameTable> bottles();

void allItems(QByteArray& image);
void refillHeartsAndMagic(QByteArray& image);
void maxOutHeartsAndMagic(QByteArray& image);

} // namespace zelda3
