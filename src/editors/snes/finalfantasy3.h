#pragma once

#include "core/codecs.h"
#include "core/editordescription.h"

#include <memory>

// Final Fantasy III, ZSNES savestates: sixteen character records shown one page at a
// time (name, sprite, level, experience, hit and magic points, statistics, the Float flag
// and four battle commands), money and play time, and the Edit menu's table fills.
EditorDescription finalFantasy3Description();

// The game's tables (module ModFF3).
namespace ff3 {

// Name bytes: 0x80 "A" to 0xC5 ".", 0xFF a space; any other byte shows as U+0081.
std::shared_ptr<const LetterTable> letters();
// Sprites by code; an unknown code shows "???". The window's list leaves out Banon and
// ends with Kefka.
std::shared_ptr<const NameTable> sprites();
QStringList spriteList();
// Battle commands by code; an unknown code shows "NONE!" and a text that is no command
// is stored as 255.
std::shared_ptr<const NameTable> commands();

} // namespace ff3
