#include "toolkit/painters.h"

#include "core/editordescription.h"

#include <QEvent>
#include <QMainWindow>
#include <QPainter>
#include <QWidget>
#include <cmath>

namespace {

// Draws the kept picture under a widget's children.
class RampBackdrop : public QObject {
public:
    RampBackdrop(QWidget* target, QImage image)
        : QObject(target)
        , target_(target)
        , image_(std::move(image))
    {
        target->installEventFilter(this);
        target->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == target_ && event->type() == QEvent::Paint) {
            QPainter p(target_);
            p.drawImage(0, 0, image_);
        }
        return false;
    }

private:
    QWidget* target_;
    QImage image_;
};

int channel(double v)
{
    return qBound(0, int(std::lround(v)), 255);
}

void install(QWidget& window, const QList<QColor>& bands, int units)
{
    if (bands.isEmpty())
        return;
    QWidget* target = &window;
    if (auto* main = qobject_cast<QMainWindow*>(&window); main && main->centralWidget())
        target = main->centralWidget();
    target->setAutoFillBackground(false);
    const QSize size = target->size().isEmpty() ? target->sizeHint() : target->size();
    new RampBackdrop(target, paintBands(bands, size, units));
}

} // namespace

QList<QColor> twoColorBands(qint16 direction, int redTop, int redBottom, int greenTop, int greenBottom, int blueTop,
                            int blueBottom)
{
    QList<QColor> bands;
    if (direction != 1)
        return bands;
    const double steps[3] = {(redBottom - redTop) / 255.0, (greenBottom - greenTop) / 255.0, (blueBottom - blueTop) / 255.0};
    const int tops[3] = {redTop, greenTop, blueTop};
    const int bottoms[3] = {redBottom, greenBottom, blueBottom};
    double running[3] = {double(redTop), double(greenTop), double(blueTop)};
    for (int k = 0; k < 256; ++k) {
        int c[3];
        for (int i = 0; i < 3; ++i) {
            if (tops[i] == bottoms[i]) {
                c[i] = channel(tops[i]);
                continue;
            }
            running[i] += steps[i];
            c[i] = channel(running[i]);
        }
        bands.append(QColor(c[0], c[1], c[2]));
    }
    return bands;
}

QList<QColor> schemeBands(qint16 scheme)
{
    QList<QColor> bands;
    for (int i = 0; i < 256; ++i) {
        switch (scheme) {
        case 1: bands.append(QColor(i, 0, 0)); break;
        case 2: bands.append(QColor(0, i, 0)); break;
        case 3: bands.append(QColor(0, 0, i)); break;
        case 4: bands.append(QColor(0, i, i)); break;
        case 255: bands.append(QColor(i, i, i)); break;
        default: return {};
        }
    }
    return bands;
}

QImage paintBands(const QList<QColor>& bands, QSize size, int scaleUnits)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    const double perUnit = double(size.height()) / scaleUnits;
    for (int k = 0; k < bands.size(); ++k) {
        const int top = int(std::floor(2 * k * perUnit));
        const int bottom = int(std::floor((2 * k + 2) * perUnit));
        if (top >= size.height())
            break;
        p.fillRect(0, top, size.width(), qMax(1, bottom - top), bands[k]);
    }
    return image;
}

void GradientTwoColor(QWidget& window, qint16 direction, int redTop, int redBottom, int greenTop, int greenBottom,
                      int blueTop, int blueBottom)
{
    install(window, twoColorBands(direction, redTop, redBottom, greenTop, greenBottom, blueTop, blueBottom), 510);
}

void GradientScheme(QWidget& window, qint16 scheme)
{
    install(window, schemeBands(scheme), 512);
}

void paintBackdrop(QWidget& window, const Backdrop& b)
{
    switch (b.kind) {
    case Backdrop::Kind::None: break;
    case Backdrop::Kind::TwoColor:
        GradientTwoColor(window, b.direction, b.redTop, b.redBottom, b.greenTop, b.greenBottom, b.blueTop, b.blueBottom);
        break;
    case Backdrop::Kind::Scheme: GradientScheme(window, b.scheme); break;
    }
}
