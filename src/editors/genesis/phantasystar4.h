#pragma once

#include "core/fieldtable.h"
#include "core/editordescription.h"
#include "core/editorspec.h"

// Phantasy Star IV, Genecyst savestates: the money in the main window, and ten character
// windows (HP, TP and four statistics) opened from its Characters menu. The game keeps
// its 16-bit values high byte first.
EditorDescription phantasyStarIVDescription();

namespace phantasystar4 {
// The character windows' designer names, "PS4chaz" to "PS4kyra", in record order.
QStringList characterWindows();
// A character window's description by designer name; empty when there is no such window.
EditorDescription characterDescription(const QString& window);
// Every field of the main and the character windows, for the command line.
FieldTable fieldTable();
// The main window and its character windows, which open on the main window that is open,
// if any (the window file adds the about window, "PS4about").
EditorSpec editor();
} // namespace phantasystar4
