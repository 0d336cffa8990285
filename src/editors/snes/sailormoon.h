#pragma once

#include "core/editordescription.h"

#include <QString>

// Sailor Moon: Another Story, ZSNES savestates and SRAM saves: the yen, the save
// counter, and ten character records, each kept in several copies.
EditorDescription sailorMoonDescription();

namespace sailormoon {

enum class FileKind { Savestate, Sram };

// A name whose third- and second-last characters are "zs" (case-sensitive: ".zst",
// ".zs1", not ".ZST") is a ZSNES savestate; every other name is an SRAM save.
FileKind kindOf(const QString& fileName);
// The kind of the session's file: by its name, except that another emulator's state is
// always a savestate.
FileKind kindOf(const EditSession& session);

} // namespace sailormoon
