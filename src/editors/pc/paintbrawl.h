// PaintBrawl: the player file at the game's fixed installation path (inside the Wine
// prefix here). Three skills and the salary of each of eight players, and the money set
// to its maximum. Every field is one byte.
#pragma once

#include "core/editorspec.h"

#include <QList>
#include <QString>

namespace paintbrawl {

// As the game's installer writes it.
QString windowsPath();
// windowsPath() inside the Wine prefix.
QString playerFilePath();

// Player p (1 to 8): salary at the record's start, skills 1 to 3 at +4, +8, +0x0C.
constexpr qint64 recordOffset(int player) { return 0xB9 + 0x50 * qint64(player - 1); }
constexpr qint64 salaryOffset(int player) { return recordOffset(player); }
constexpr qint64 skillOffset(int player, int skill) { return recordOffset(player) + 4 * skill; }
// The money: 9999999 as three bytes, low byte first.
constexpr qint64 moneyOffset = 0x51;
// Bytes the window reads: up to player 8's third skill.
constexpr qint64 bytesRead = 0xB9 + 0x50 * 7 + 0x0C + 1;

// The player file's fields (Text1 to Text32) and the money command, for the editing
// session and the command line.
FieldTable fieldTable();
// The editor: the PaintBrawl window on Player.dat (paintbrawlwindow.h) and its fields.
EditorSpec editor();

// The window's boxes in the order they are written: per player, the three skills, then
// the salary.
struct Field {
    int player; // 1 to 8
    int column; // 0 to 2: skills, 3: salary
    int box;    // the Text box number, 1 to 32
    qint64 offset;
};
QList<Field> fields();
QString boxName(int box);          // "Text7"
QString columnName(int column);    // "Skill #1" ... "Salary"
QString kMaxOutMoney();            // the money command's control, "Command1"

} // namespace paintbrawl
