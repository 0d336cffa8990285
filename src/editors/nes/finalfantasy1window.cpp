// Final Fantasy I's window: each character's tab has a "Magic" frame below its stats.
#include "editors/nes/finalfantasy1.h"
#include "toolkit/windowparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// The "Magic" frame of a tab: a spell level box stepped by a scroll bar and three spell
// lists. None of it is read from or written to the file.
void addMagicFrame(WindowContext& w, int c)
{
    auto* frame = new QGroupBox(QStringLiteral("Magic"));
    frame->setObjectName(QStringLiteral("Frame3(%1)").arg(c));
    auto* grid = new QGridLayout(frame);
    auto* level = new QLineEdit(QStringLiteral("1"));
    level->setObjectName(QStringLiteral("Text16(%1)").arg(c));
    level->setEnabled(false);
    auto* scroll = new QScrollBar(Qt::Vertical);
    scroll->setObjectName(QStringLiteral("VScroll1(%1)").arg(c));
    scroll->setRange(1, 8);
    QObject::connect(scroll, &QScrollBar::valueChanged, level, [level](int v) { level->setText(QString::number(v)); });
    grid->addWidget(new QLabel(QStringLiteral("Spell Level")), 0, 0);
    grid->addWidget(level, 0, 1);
    grid->addWidget(scroll, 0, 2, 3, 1);
    for (int i = 0; i < 3; ++i) {
        auto* spells = new QComboBox;
        spells->setObjectName(QStringLiteral("Combo%1").arg(2 + 3 * c + i));
        if (c == 0) // only the first tab's lists are filled
            spells->addItems(ModFFI::spellNames());
        grid->addWidget(new QLabel(QStringLiteral("Spell %1").arg(i + 1)), i + 1, 0);
        grid->addWidget(spells, i + 1, 1);
    }
    w.addBelowRows(c, frame); // below the stats
}

const windowparts::Quirks quirks({QStringLiteral("FFI")}, [](const QString&) {
    WindowQuirks q;
    q.afterBuild = [](WindowContext& w) {
        for (int c = 0; c < w.description().tabs.size(); ++c) // one tab a character
            addMagicFrame(w, c);
    };
    return q;
});

} // namespace
