// Draws the program's icon from the launcher's title picture in the standard hicolor
// sizes: <folder>/hicolor/<n>x<n>/apps/quillbyte.png. Run at build time; the install step
// copies the folder into share/icons.
#include "launcher/launcherwindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillbyte_icons FOLDER\n");
        return 64;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QImage picture = drawTitlePicture().toImage().convertToFormat(QImage::Format_ARGB32);
    // The picture is a little wider than high: centred on a black square it keeps its shape.
    const int side = qMax(picture.width(), picture.height());
    QImage square(side, side, QImage::Format_ARGB32);
    square.fill(Qt::black);
    {
        QPainter p(&square);
        p.drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    }
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
        const QString path = dir + QStringLiteral("/quillbyte.png");
        if (!QDir().mkpath(dir)
            || !square.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(path, "PNG")) {
            std::fprintf(stderr, "quillbyte_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
