// Secret of Mana II's battery save window has a Slot menu.
#include "toolkit/editorwindow.h"
#include "toolkit/windowparts.h"

#include <QMenuBar>

namespace {

// The Slot menu has no action: the window always edits the same offsets.
void addSlotMenu(EditorWindow& w)
{
    QMenu* slot = w.menuBar()->addMenu(QStringLiteral("&Slot"));
    slot->setObjectName(QStringLiteral("MenuSlot"));
    slot->menuAction()->setObjectName(QStringLiteral("MenuSlot"));
    for (int i = 1; i <= 3; ++i)
        slot->addAction(QStringLiteral("Slot&%1").arg(i))->setObjectName(QStringLiteral("MenuSlotSlot%1").arg(i));
}

const windowparts::Quirks quirks({QStringLiteral("SOMIISram")}, [](const QString&) {
    WindowQuirks q;
    q.afterBuild = addSlotMenu;
    return q;
});

} // namespace
