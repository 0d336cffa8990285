// The launcher's title picture, drawn at start: "Quillbyte!" in three lines of flame
// lettering (white core, yellow, red edges and tongues) on black, reduced to 256 colours.
#include "launcher/launcherwindow.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRandomGenerator>
#include <QtMath>

namespace {

// Places the three words one per line, each centred in its own third of area. addText puts the
// baseline at y 0, so the bounding box's left and top are subtracted to centre the glyphs
// themselves. For example, with area 258 high each third is 86, and a line box 60 high starts 13
// below its third's top.
QPainterPath lettering(const QRectF& area)
{
    const QStringList lines = {QStringLiteral("Quill"), QStringLiteral("byte"), QStringLiteral("!")};
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setBold(true);
    font.setItalic(true);
    font.setPixelSize(78);
    QPainterPath path;
    const qreal lineHeight = area.height() / lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        QPainterPath line;
        line.addText(0, 0, font, lines[i]);
        const QRectF box = line.boundingRect();
        const qreal x = area.left() + (area.width() - box.width()) / 2 - box.left();
        const qreal y = area.top() + lineHeight * i + (lineHeight - box.height()) / 2 - box.top();
        path.addPath(line.translated(x, y));
    }
    return path;
}

} // namespace

QPixmap drawTitlePicture()
{
    // The picture is drawn at 312 x 277 on black.
    QImage image(312, 277, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The lettering area leaves margins of 6 on each side, 14 at the top and 5 at the bottom (277
    // - 14 - 258).
    const QPainterPath text = lettering(QRectF(6, 14, 300, 258));

    // Flame tongues licking up from the letters, drawn first so the letters sit on them.
    QRandomGenerator rng(1999);
    const QRectF bounds = text.boundingRect();
    for (int i = 0; i < 160; ++i) {
        const qreal x = bounds.left() + rng.bounded(bounds.width());
        qreal y = bounds.top() + rng.bounded(bounds.height());
        // Points outside the letters are dropped, so fewer than 160 tongues are drawn. A dropped
        // point uses only two rng draws.
        if (!text.contains(QPointF(x, y)))
            continue;
        // Heights range from 8 up to just under 30 px, and half-widths from 3 up to just under 8.
        const qreal height = 8 + rng.bounded(22.0);
        const qreal width = 3 + rng.bounded(5.0);
        QPainterPath tongue;
        tongue.moveTo(x - width, y);
        tongue.cubicTo(x - width, y - height * 0.5, x + width * 0.8, y - height * 0.6, x + rng.bounded(4.0) - 2, y - height);
        tongue.cubicTo(x + width * 0.2, y - height * 0.5, x + width, y - height * 0.3, x + width, y);
        tongue.closeSubpath();
        // The gradient runs up the tongue, from orange at the base to fully transparent dark red
        // at the tip.
        QLinearGradient g(x, y, x, y - height);
        g.setColorAt(0, QColor(255, 140, 0, 220));
        g.setColorAt(0.6, QColor(220, 30, 0, 160));
        g.setColorAt(1, QColor(120, 0, 0, 0));
        p.fillPath(tongue, g);
    }

    // The letters: red at the edges through yellow to a white-hot core, with a flickering
    // texture of darker streaks.
    p.setPen(QPen(QColor(200, 20, 0), 3));
    // The 3 px outline is drawn before the fill, so the fill covers its inner half and only the
    // outer 1.5 px shows as the red edge.
    p.drawPath(text);
    QLinearGradient body(0, bounds.top(), 0, bounds.bottom());
    // The four stops repeat for each text line at offsets 0, 1/3 and 2/3 of the text's height,
    // giving each line its own band from red through yellow and white. For example, the second
    // band's white stop lies at 0.333 + 0.22, about 0.553.
    for (int line = 0; line < 3; ++line) {
        const qreal base = line / 3.0;
        body.setColorAt(base + 0.00, QColor(255, 60, 0));
        body.setColorAt(base + 0.12, QColor(255, 230, 40));
        body.setColorAt(base + 0.22, QColor(255, 255, 235));
        body.setColorAt(base + 0.32, QColor(255, 200, 20));
    }
    p.fillPath(text, body);
    // Clipping to the letters keeps every streak inside the glyphs.
    p.setClipPath(text);
    for (int i = 0; i < 220; ++i) {
        const qreal x = bounds.left() + rng.bounded(bounds.width());
        const qreal y = bounds.top() + rng.bounded(bounds.height());
        const qreal len = 4 + rng.bounded(14.0);
        QPen streak(rng.bounded(2) ? QColor(230, 40, 0, 110) : QColor(255, 255, 255, 90), 1 + rng.bounded(2.0));
        p.setPen(streak);
        p.drawLine(QPointF(x, y), QPointF(x + rng.bounded(4.0) - 2, y - len));
    }
    p.end();
    // Threshold dithering reduces the image to an 8-bit palette without adding dither noise.
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither));
}
