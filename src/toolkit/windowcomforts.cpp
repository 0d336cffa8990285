#include "toolkit/windowcomforts.h"

#include <QScreen>
#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>

namespace comforts {

QString rangeTip(const FieldRow& field)
{
    const qint64 lo = field.codec.lo;
    const qint64 hi = field.max ? qMin<qint64>(*field.max, field.codec.hi) : field.codec.hi;
    if (hi <= lo)
        return {};
    return QStringLiteral("From %1 to %2.").arg(lo).arg(hi);
}

QString aboveMaximumTip(const FieldRow& field, const QString& shown)
{
    return QStringLiteral("The file holds %1, above what this box takes (%2 to %3). It is kept as stored "
                          "unless you type another value.")
        .arg(shown)
        .arg(field.codec.lo)
        .arg(field.max ? *field.max : field.codec.hi);
}

void markChanged(QWidget* control, bool changed)
{
    if (!control || control->property("changed").toBool() == changed)
        return;
    control->setProperty("changed", changed);
    QFont font = control->font();
    font.setBold(changed);
    font.setItalic(changed);
    control->setFont(font);
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) {
        // A tint of the theme's own colours: the base moved a fifth of the way to the
        // highlight, readable in light and dark themes alike.
        QPalette palette = control->palette();
        if (changed) {
            const QColor base = palette.color(QPalette::Base);
            const QColor highlight = palette.color(QPalette::Highlight);
            const auto mix = [](int a, int b) { return a + (b - a) / 5; };
            palette.setColor(QPalette::Base, QColor(mix(base.red(), highlight.red()), mix(base.green(), highlight.green()),
                                                    mix(base.blue(), highlight.blue())));
            control->setPalette(palette);
        } else {
            control->setPalette(QPalette());
        }
    }
}

void addTabKeys(QWidget* window, QTabWidget* tabs)
{
    if (!tabs)
        return;
    const auto step = [tabs](int by) {
        const int count = tabs->count();
        if (count > 0)
            tabs->setCurrentIndex((tabs->currentIndex() + by + count) % count);
    };
    const QList<QKeySequence> forward = {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)};
    const QList<QKeySequence> back = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                      QKeySequence(Qt::CTRL | Qt::Key_PageUp)};
    for (const QKeySequence& key : forward) {
        auto* s = new QShortcut(key, window);
        QObject::connect(s, &QShortcut::activated, tabs, [step] { step(1); });
    }
    for (const QKeySequence& key : back) {
        auto* s = new QShortcut(key, window);
        QObject::connect(s, &QShortcut::activated, tabs, [step] { step(-1); });
    }
}

void alignLabelColumns(const QList<QWidget*>& pages)
{
    QList<QGridLayout*> grids;
    int widest = 0;
    for (QWidget* page : pages) {
        auto* grid = page ? qobject_cast<QGridLayout*>(page->layout()) : nullptr;
        if (!grid)
            continue;
        grids << grid;
        // Item by item: a look-up by row and column searches the whole grid, which made
        // this quadratic in the number of rows.
        for (int i = 0; i < grid->count(); ++i) {
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(i, &r, &c, &rs, &cs);
            // Only captions set the column's width; a check box or button spanning two
            // columns does not.
            QWidget* w = grid->itemAt(i)->widget();
            if (c == 0 && cs == 1 && qobject_cast<QLabel*>(w))
                widest = qMax(widest, w->sizeHint().width());
        }
    }
    for (QGridLayout* grid : grids)
        grid->setColumnMinimumWidth(0, widest);
}

void lookReadOnly(QWidget* root)
{
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        if (!edit->isReadOnly() || edit->property("lookReadOnly").toBool())
            continue;
        edit->setProperty("lookReadOnly", true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
        // A note longer than its box reads from its start; the whole text is the tooltip.
        edit->setCursorPosition(0);
        if (edit->toolTip().isEmpty())
            edit->setToolTip(edit->text());
    }
}

QWidget* firstField(QWidget* page)
{
    auto* grid = page ? qobject_cast<QGridLayout*>(page->layout()) : nullptr;
    if (!grid)
        return nullptr;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            QWidget* w = item ? item->widget() : nullptr;
            auto* edit = qobject_cast<QLineEdit*>(w);
            if (w && !qobject_cast<QLabel*>(w) && !(edit && edit->isReadOnly()) && w->isEnabled() && !w->isHidden()
                && (w->focusPolicy() & Qt::TabFocus))
                return w;
        }
    }
    return nullptr;
}

void fitToScreen(QWidget& window, QWidget* body)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    // Room for the window manager's title bar and borders.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const QSize room = screen->availableGeometry().size() - QSize(qMax(frame.width(), 16), qMax(frame.height(), 48));
    QSize size = window.size().boundedTo(room);
    if (size == window.size())
        return;
    auto* layout = body && body->parentWidget() ? qobject_cast<QBoxLayout*>(body->parentWidget()->layout()) : nullptr;
    if (layout) {
        const int index = layout->indexOf(body);
        const int stretch = layout->stretch(index);
        layout->removeWidget(body);
        auto* area = new QScrollArea;
        area->setObjectName(QStringLiteral("ScrollArea"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(body);
        // Transparent, so a painted background shows through.
        area->viewport()->setAutoFillBackground(false);
        body->setAutoFillBackground(false);
        layout->insertWidget(index, area, stretch);
        // Room for the vertical scroll bar beside the pages, so they need no horizontal one.
        if (size.height() < window.height())
            size.setWidth(qMin(room.width(), size.width() + area->verticalScrollBar()->sizeHint().width()));
        // Moved while the window shows: shown again at once, not after the next events.
        body->show();
        area->show();
        // The window's minimum size came from the pages; it comes from the scroll area now.
        layout->activate();
        if (window.layout())
            window.layout()->activate();
    }
    window.resize(size);
}

} // namespace comforts
