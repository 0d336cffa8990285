// The catalogue: every editor the program has, one row each. The launcher's Editors menu,
// the window registry (launcher/registry.h) and the command line's list of file editors
// all come from these rows, so an editor is added by its game's file and one row here.
// It needs no widget library: the command line links it alone.
#pragma once

#include "core/editorspec.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace catalogue {

inline const QString kSuperNintendo = QStringLiteral("Super Nintendo");
inline const QString kGenesis = QStringLiteral("Genesis");
inline const QString kGameBoy = QStringLiteral("Game Boy");
inline const QString kNes = QStringLiteral("NES");
inline const QString kComputer = QStringLiteral("Computer");

// The launcher's submenus of Editors that hold game entries.
enum class Menu { Computer, GameBoy, Genesis, Nintendo, SuperNintendoPart1, SuperNintendoPart2 };

// A game's entry in the launcher's Editors menu.
struct MenuEntry {
    Menu menu;
    QString name;    // designer name: "MenuEditorsSuperNintendoChronoTrigger"
    QString caption; // "&Chrono Trigger"
};

struct Row {
    QString id;      // the command line's name: "chrono-trigger"; empty for an editor of no file
    QString game;    // "Chrono Trigger"
    QString console; // one of the k* names above
    // Its launcher entry; none for an editor opened only from another editor's window.
    std::optional<MenuEntry> menu;
    std::function<EditorSpec()> spec;
};

// In the order of the launcher's menus.
const QList<Row>& rows();

// What each row's spec gives, in the same order (built once).
const QList<EditorSpec>& specs();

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
// The editors whose Open dialog offers a file of that name (their own kind, or another
// emulator's state of their console), in the order of fileEditors().
QList<const FileEditor*> editorsFor(const QString& fileName);

} // namespace catalogue
