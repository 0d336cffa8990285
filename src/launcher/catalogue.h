// The catalogue: every editor the program has, one row each. The launcher's Editors menu,
// the window registry (registry.h) and the command line's list of file editors all come
// from these rows, so an editor is added by its game's file and one row here.
#pragma once

#include "toolkit/editorentry.h"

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
    std::function<EditorEntry()> editor;
};

// In the order of the launcher's menus.
const QList<Row>& rows();

} // namespace catalogue
