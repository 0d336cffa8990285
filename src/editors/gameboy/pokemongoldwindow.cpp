// Pokémon Gold's window: Exit closes this window, as its close box does, instead of ending
// the program.
#include "toolkit/editorwindow.h"
#include "toolkit/windowparts.h"

#include <QAction>

namespace {

const windowparts::Quirks quirks({QStringLiteral("PokemonGold")}, [](const QString&) {
    WindowQuirks q;
    q.afterBuild = [](EditorWindow& w) {
        QAction* exit = w.action(QStringLiteral("MenuFileExit"));
        exit->disconnect(&w);
        QObject::connect(exit, &QAction::triggered, &w, &QWidget::close);
    };
    return q;
});

} // namespace
