#pragma once

#include "core/fieldtable.h"
#include "core/editordescription.h"
#include "core/editorspec.h"

// Shining Force II, Genecyst savestates: nine bytes for each of 30 force members, split
// over three part windows on one file that switch between each other through the More
// menu. part is 1, 2 or 3.
EditorDescription shiningForceIIDescription(int part);

namespace shiningforce2 {
// Every field of the three parts, for the command line.
FieldTable fieldTable();
// The three part windows on one file; the first is the one the launcher opens.
EditorSpec editor();
} // namespace shiningforce2
