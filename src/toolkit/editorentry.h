// What one editor gives the program: its windows by designer name and, for an editor of a
// file, every field and command its windows have on that file. The catalogue
// (launcher/catalogue.cpp) lists one per game; the launcher's Editors menu, the window
// registry and the command line all take what they need from it.
#pragma once

#include "core/fieldtable.h"
#include "toolkit/editordescription.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QWidget;

struct EditorEntry {
    using Factory = std::function<QWidget*()>;
    // Every window of the editor by designer name. The first is the one its launcher entry
    // and "quillbyte open" show; the others (character, part and about windows) are opened
    // from it by name.
    QList<std::pair<QString, Factory>> windows;
    QString fileKinds;                  // the Open dialog's patterns: "*.zs*"
    std::function<FieldTable()> fields; // empty for an editor of no file
};

// An editor that is one described window: its window, Open-dialog patterns and field
// table all come from the description.
EditorEntry describedEditor(EditorDescription (*describe)());
// The same for a main window whose character or part windows add fields of their own:
// fields joins them all (see joinedFieldTable).
EditorEntry describedEditor(EditorDescription (*describe)(), FieldTable (*fields)());
