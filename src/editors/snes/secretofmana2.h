#pragma once

#include "core/fieldtable.h"
#include "core/codecs.h"
#include "core/editordescription.h"

#include <QByteArray>
#include <QStringList>

// Secret of Mana II, ZSNES savestates: money and the storage fill in the main window, a
// window per character with the class chosen by name, and the battery-save window.
EditorDescription secretOfManaIIDescription();
// Every field and command of the main window and the three character windows.
FieldTable secretOfManaIIFieldTable();

// The battery save ("*.srm"): three characters' values and the save's checksum.
EditorDescription secretOfManaIISramDescription();

// The module ClassChanges: 42 classes, each coded by three bytes (line, tier, branch).
namespace ClassChanges {
QStringList classNames();                           // in table order, as the class list holds them
QString ShowClass(const QByteArray& code);          // the name, or "Class Change!" for no class
std::optional<QByteArray> SaveClass(const QString& name); // the code of an exact name
Codec classCodec();
} // namespace ClassChanges

// The checksum of the battery save: the bytes 0x70 to 0x7FC added up and folded through
// JoinBytePair, stored low byte first at 0x7FE.
quint16 sramChecksum(const QByteArray& image);
