// What one editor is, without a widget: its described windows by designer name and, for an
// editor of a file, every field and command its windows have on that file. The catalogue
// (editors/catalogue.h) lists one per game; the launcher's Editors menu, the window
// registry and the command line all take what they need from it.
#pragma once

#include "core/editordescription.h"
#include "core/fieldtable.h"

#include <QList>
#include <QString>
#include <functional>

struct DescribedWindow {
    QString name; // designer name
    std::function<EditorDescription()> describe;
    // The window it opens over and edits the file of (a character window's main window),
    // when that one is open; empty: a window of its own.
    QString over;
};

struct EditorSpec {
    // The window its launcher entry and "quillbyte open" show: the first described window
    // unless the game's window file builds it (toolkit/windowparts.h).
    QString mainWindow;
    // Windows built from descriptions (main, character, part windows). A game's window
    // file may add windows of its own and quirks to these.
    QList<DescribedWindow> windows;
    QString fileKinds;                  // the Open dialog's patterns: "*.zs*"
    std::function<FieldTable()> fields; // empty for an editor of no file
};

// An editor that is one described window: its window, Open-dialog patterns and field
// table all come from the description. With fields, a main window whose character or part
// windows add fields of their own (see joinedFieldTable).
EditorSpec describedEditor(EditorDescription (*describe)(), FieldTable (*fields)() = nullptr);
