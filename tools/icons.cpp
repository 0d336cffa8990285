// Draws the program's icon in the standard hicolor sizes: <folder>/hicolor/<n>x<n>/apps/
// quillbyte.png. Run at build time; the install step copies the folder into share/icons.
//
// The picture: a quill writing into a grid of bytes, one of them (the edited value) lit.
// Each size is drawn for itself rather than scaled down from a large one: the grid's cells
// and gaps fall on whole pixels, and the small sizes keep three cells a side and a quill
// drawn in strokes at least a pixel wide, so the picture survives at 16 px.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

const QColor kGround(0x1b, 0x2f, 0x4e);    // deep blue tile
const QColor kCell(0x4f, 0x7d, 0xb3);      // a byte
const QColor kLit(0xf6, 0xa8, 0x23);       // the byte being written
const QColor kVane(0xfa, 0xfa, 0xf5);      // the feather
const QColor kOutline(0x0c, 0x16, 0x26);   // around the quill, apart from the cells
const QColor kShaft(0x9a, 0x6a, 0x2a);     // the quill's shaft and nib

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The tile: a rounded square filling the icon (small sizes have no room for a margin).
    const double inset = size >= 48 ? size / 16.0 : 0;
    const double radius = size / 6.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kGround);
    p.drawRoundedRect(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), radius, radius);

    // The byte grid in the lower left, on whole pixels.
    const int cells = size < 32 ? 3 : 4;
    const int margin = qRound(inset + size / 8.0);
    const int gap = qMax(1, size / 32);
    const int span = qRound(size * (size < 32 ? 0.66 : 0.6));
    const int cell = (span - (cells - 1) * gap) / cells;
    const int gridTop = size - margin - (cells * cell + (cells - 1) * gap);
    p.setRenderHint(QPainter::Antialiasing, false);
    QRect lit;
    for (int row = 0; row < cells; ++row)
        for (int col = 0; col < cells; ++col) {
            const QRect r(margin + col * (cell + gap), gridTop + row * (cell + gap), cell, cell);
            // The cell under the nib: one in from the grid's right, one up from its bottom.
            const bool isLit = row == cells - 2 && col == cells - 2;
            if (isLit)
                lit = r;
            p.fillRect(r, isLit ? kLit : kCell);
        }
    p.setRenderHint(QPainter::Antialiasing);

    // The quill: its nib at the lit cell's upper right corner, the feather rising to the
    // tile's upper right corner.
    const QPointF nib = QRectF(lit).topRight() + QPointF(-0.15 * cell, 0.15 * cell);
    const QPointF top(size - inset - size * 0.09, inset + size * 0.09);
    const QPointF along = top - nib;
    const double length = std::hypot(along.x(), along.y());
    const QPointF dir = along / length;
    const QPointF normal(-dir.y(), dir.x());
    const double outline = qMax(1.0, size / 28.0);
    const double shaft = qMax(1.0, size / 14.0);
    // The bare shaft below the feather, outlined so that it stands out from the cells.
    const QPointF start = nib + dir * (length * 0.22);
    p.setPen(QPen(kOutline, shaft + 2 * outline, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(nib, start);
    p.setPen(QPen(kShaft, shaft, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(nib + dir * outline, start);
    // The vane: a leaf from the shaft's end to the top, fuller on the upper side.
    const double width = size * 0.4;
    const QPointF middle = start + (top - start) * 0.45;
    QPainterPath vane;
    vane.moveTo(start);
    vane.quadTo(middle - normal * width * 0.75, top);
    vane.quadTo(middle + normal * width * 0.45, start);
    p.setPen(QPen(kOutline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kVane);
    p.drawPath(vane);
    if (size >= 32) {
        // The shaft through the vane, and a few barbs.
        p.setPen(QPen(kShaft, qMax(1.0, size / 48.0), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(start, start + (top - start) * 0.85);
        p.setPen(QPen(QColor(0xb8, 0xc4, 0xd4), qMax(1.0, size / 96.0)));
        for (double t : {0.3, 0.5, 0.7}) {
            const QPointF at = start + (top - start) * t;
            p.drawLine(at, at - normal * width * 0.28 + dir * width * 0.2);
        }
    }
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillbyte_icons FOLDER\n");
        return 64;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
        const QString path = dir + QStringLiteral("/quillbyte.png");
        if (!QDir().mkpath(dir) || !drawIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "quillbyte_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
