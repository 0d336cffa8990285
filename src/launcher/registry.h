// Every window the program can open, by designer name, and every file editor the command
// line knows. The launcher's menu, the editors' return paths, the command line and the
// tests create windows and field tables only through here.
#pragma once

#include "core/fieldtable.h"
#include "toolkit/editorentry.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace registry {

// What each row of the catalogue (catalogue.h) gives, in its order.
const QList<EditorEntry>& editors();

// Creates a fresh, unshown window; nullptr when the name is unknown or not built yet.
QWidget* create(const QString& name);
bool has(const QString& name);
QStringList names();
// Makes windows::open() use this registry.
void install();

// An editor of one kind of file, as the command line lists it.
struct FileEditor {
    QString id;        // short and stable: "chrono-trigger"
    QString game;      // "Chrono Trigger"
    QString console;   // "Super Nintendo"
    QString window;    // the window "quillbyte open" shows
    QString fileKinds; // the Open dialog's patterns: "*.zs*"
    // Every field and arming command the editor's windows have on that file, with ids.
    std::function<FieldTable()> fields;
};

// Grouped by console.
const QList<FileEditor>& fileEditors();
const FileEditor* findFileEditor(const QString& id);

} // namespace registry
