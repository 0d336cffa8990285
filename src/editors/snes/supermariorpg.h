#pragma once

#include "core/fieldtable.h"
#include "core/editordescription.h"

// Super Mario RPG, ZSNES savestates: coins, frog coins and stored cookies in the main
// window, the armed spell grants, and a character window per party member.
EditorDescription superMarioRpgDescription();
// Every field and command of the main window and the five character windows.
FieldTable superMarioRpgFieldTable();
