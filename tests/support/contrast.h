// Whether a text widget's words stand out from what is drawn behind them, judged from a
// picture of the window as drawn: row by row, the colour filling most of the row across
// the words is their background there.
#pragma once

#include "toolkit/painters.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace fixtures {

// The colour filling most of a row of image between x0 and x1, leaving out the text's own
// colour (a row through a letter's stroke may hold more of it than of the background);
// the text's colour when nothing else is there.
inline QColor rowBackground(const QImage& image, int y, int x0, int x1, const QColor& text)
{
    QHash<QRgb, int> counts;
    for (int x = qMax(0, x0); x < qMin(image.width(), x1); ++x)
        if (const QRgb p = image.pixel(x, y); (p & 0xFFFFFF) != (text.rgb() & 0xFFFFFF))
            ++counts[p];
    QRgb best = text.rgb();
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    return QColor(best);
}

// Empty when text (a widget under shot's widget, shot taken of `of`) stands out: its text
// colour has a contrast of 4.5 with every row behind it, or, where a ramp passes through
// the middle tones under it and neither black nor white reaches 4.5 on every row, at least
// 4 and as much as the better of the two. Otherwise why not.
inline QString standsOut(const QWidget& text, const QWidget& of, const QImage& shot)
{
    const QColor colour = text.palette().color(QPalette::WindowText);
    QRect r(text.mapTo(&of, QPoint(0, 0)), text.size());
    // A label's words only: a label stretched across a grid's column may reach under the
    // box beside it.
    if (auto* label = qobject_cast<const QLabel*>(&text); label && !label->wordWrap()) {
        const int words = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 4;
        if (words < r.width()) {
            if (label->alignment() & Qt::AlignRight)
                r.setLeft(r.right() - words);
            else if (label->alignment() & Qt::AlignHCenter)
                r.adjust((r.width() - words) / 2, 0, -(r.width() - words) / 2, 0);
            else
                r.setWidth(words);
        }
    }
    double least = 21, black = 21, white = 21;
    QColor worst;
    for (int y = qMax(0, r.top()); y <= r.bottom() && y < shot.height(); ++y) {
        const QColor behind = rowBackground(shot, y, r.left(), r.right(), colour);
        const double c = contrastRatio(colour, behind);
        if (c < least) {
            least = c;
            worst = behind;
        }
        black = qMin(black, contrastRatio(Qt::black, behind));
        white = qMin(white, contrastRatio(Qt::white, behind));
    }
    const double wanted = qMax(black, white) >= 4.5 ? 4.5 : qMax(4.0, qMax(black, white) - 0.01);
    if (least >= wanted)
        return {};
    return QStringLiteral("%1 %2: %3 on %4, contrast %5 (wanted %6)")
        .arg(QString::fromLatin1(text.metaObject()->className()), text.objectName(), colour.name(), worst.name())
        .arg(least, 0, 'f', 2)
        .arg(wanted, 0, 'f', 2);
}

} // namespace fixtures
