#pragma once

#include "core/codecs.h"
#include "core/editordescription.h"

#include <QStringList>
#include <memory>

// Final Fantasy I, Nesticle savestates: the four party members' names, classes, levels,
// hit points, experience and statistics, one tab each.
EditorDescription finalFantasyIDescription();

namespace ModFFI {
// The name letters: a byte the table lacks shows as a space; a space, and every position
// past a name's end, is stored as 0xFF.
std::shared_ptr<const LetterTable> letters();
// Class codes 0 to 11; another code shows an empty class box, and a text that is no
// class is stored as 0.
std::shared_ptr<const NameTable> classes();
QString WhichLetter(quint8 code);
QString WhichClass(int code);
int SaveClassByte(const QString& name);
// The spell names of the Magic frame's lists (AddSpellList).
QStringList spellNames();
} // namespace ModFFI
