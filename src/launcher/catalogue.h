// The editors, in groups. Each group lives in its own file under launcher/ and lists its
// editors; the registry (registry.h) joins the groups into one table of windows and one
// list of file editors.
#pragma once

#include "launcher/registry.h"
#include "toolkit/editordescription.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

class QWidget;

namespace catalogue {

inline const QString kSuperNintendo = QStringLiteral("Super Nintendo");
inline const QString kGenesis = QStringLiteral("Genesis");
inline const QString kGameBoy = QStringLiteral("Game Boy");
inline const QString kNes = QStringLiteral("NES");
inline const QString kComputer = QStringLiteral("Computer");

// An editor that is one described window: the window, its field table and its
// command-line entry all come from the description.
struct Described {
    QString id;      // the command line's name: "chrono-trigger"
    QString game;    // "Chrono Trigger"
    QString console; // one of the k* names above
    EditorDescription (*describe)();
};

using Factory = std::function<QWidget*()>;

struct Group {
    QList<Described> described;
    // Windows that are not one described editor (second-level windows, part windows,
    // hand-built editors), by designer name.
    QList<std::pair<QString, Factory>> windows;
    // File editors the command line knows that are not a Described entry.
    QList<registry::FileEditor> fileEditors;
};

// The launcher itself, the first editors, and the PC programs.
Group firstEditors();
// Super Nintendo editors with Load/Save buttons and a Characters menu.
Group superNintendoButtonEditors();
// Super Nintendo editors that carry the game's item, equipment and letter tables.
Group superNintendoNameEditors();
// Ogre Battle and the smaller Super Nintendo editors.
Group superNintendoSmallEditors();
// Genesis, Game Boy Color and NES editors.
Group otherConsoleEditors();

} // namespace catalogue
