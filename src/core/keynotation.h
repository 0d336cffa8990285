// The text notation key sequences are written in, parsed into key presses.
//
// Notation (the form every key sequence is written in):
//   "+", "^", "%" before a key or a parenthesised group: Shift, Ctrl, Alt held for it
//   "~"                 Enter
//   "{name}"            a named key: enter, tab, f1..f16, left, right, up, down, home, end,
//                       pgup, pgdn, ins(ert), del(ete), bs/bksp/backspace, esc(ape), ...
//   "{name n}"          the named key pressed n times; "{x n}" repeats a character
//   "{+}", "{(}", ...   a special character typed as itself
//   any other character is typed as it stands ("ff" types f, f).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

namespace keys {

struct KeyPress {
    QString text;                  // the character typed; empty for a named key
    Qt::Key key = Qt::Key_unknown; // the named key, when text is empty
    Qt::KeyboardModifiers modifiers;

    static KeyPress character(const QString& c, Qt::KeyboardModifiers m = {});
    static KeyPress named(Qt::Key k, Qt::KeyboardModifiers m = {});
    bool isCharacter() const { return !text.isEmpty(); }
    // "f", "Alt+F5", "Enter", "Shift+a".
    QString toString() const;
    friend bool operator==(const KeyPress& a, const KeyPress& b)
    {
        return a.text == b.text && a.key == b.key && a.modifiers == b.modifiers;
    }
};

struct Parsed {
    QList<KeyPress> keys;
    QString error; // empty when the notation is well formed
    bool ok() const { return error.isEmpty(); }
};

Parsed parse(const QString& notation);
// The notation that types text literally: the characters the notation treats specially
// are braced.
QString escape(const QString& literal);
// notation written times times in a row.
QString repeat(const QString& notation, int times);
QStringList describe(const QList<KeyPress>& keys);

// The X11 keysym name of a named key, or nullptr when the notation has no such key.
const char* keysymOf(Qt::Key key);

} // namespace keys
