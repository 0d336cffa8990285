#include "toolkit/elidedlabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent)
    , mode_(mode)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setKept(int keepChars)
{
    keepChars_ = keepChars;
    updateGeometry();
}

void ElidedLabel::setWidening(bool widening)
{
    widening_ = widening;
    updateGeometry();
}

QString ElidedLabel::kept() const
{
    const QString all = text();
    if (keepChars_ <= 0)
        return QString();
    if (mode_ != Qt::ElideMiddle && mode_ != Qt::ElideLeft)
        return all.left(keepChars_);
    // A path keeps its file's name; any other text its last characters.
    const QString name = all.mid(all.lastIndexOf(u'/') + 1);
    return !name.isEmpty() && name.size() <= keepChars_ ? name : all.right(keepChars_);
}

QRect ElidedLabel::textRect() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString ElidedLabel::shownText() const
{
    const QString all = text();
    const QFontMetrics fm = fontMetrics();
    const int width = textRect().width();
    if (mode_ != Qt::ElideMiddle || fm.horizontalAdvance(all) <= width)
        return fm.elidedText(all, mode_, width);
    // The kept end (a path's file name) whole, and as much of the start as fits before it;
    // where not even that fits, the end of what is kept.
    const QString tail = kept();
    if (tail.isEmpty())
        return fm.elidedText(all, mode_, width);
    const int tailWidth = fm.horizontalAdvance(tail);
    if (fm.horizontalAdvance(QStringLiteral("\u2026")) + tailWidth > width)
        return fm.elidedText(tail, Qt::ElideLeft, width);
    return fm.elidedText(all.left(all.size() - tail.size()), Qt::ElideRight, width - tailWidth) + tail;
}

QSize ElidedLabel::sizeHint() const
{
    if (!widening_)
        return minimumSizeHint();
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * margin(),
                 QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const QMargins m = contentsMargins();
    const int whole = fm.horizontalAdvance(text());
    // A few pixels over the measured width: elidedText() rounds against us.
    const int least = text().isEmpty() ? 0 : qMin(whole, fm.horizontalAdvance(QStringLiteral("\u2026") + kept()) + 4);
    return QSize(least + m.left() + m.right() + 2 * margin(), QLabel::minimumSizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    style()->drawItemText(&p, textRect(), int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), shownText(),
                          foregroundRole());
}

bool ElidedLabel::event(QEvent* event)
{
    // A shortened text without a tooltip of its own shows itself whole.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}
