#pragma once

#include "core/fieldtable.h"
#include "core/editordescription.h"

// Final Fantasy V, ZSNES savestates: the main window's one-click cheats (money, every
// ability of a party slot) and a character window per party slot.
EditorDescription finalFantasyVDescription();
// Every field and cheat of the four character windows and the main window.
FieldTable finalFantasyVFieldTable();
