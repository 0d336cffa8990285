#include "toolkit/painters.h"

#include "core/editordescription.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace {

// Draws the kept picture under a widget's children, and gives the text drawn on it a
// colour that stands out from the bands behind that text.
class RampBackdrop : public QObject {
public:
    RampBackdrop(QWidget* target, QImage image)
        : QObject(target)
        , target_(target)
        , image_(std::move(image))
    {
        setObjectName(QStringLiteral("RampBackdrop"));
        target->installEventFilter(this);
        target->update();
        // Places are known once the layout has run; it runs now for a window not yet shown.
        if (QLayout* layout = target->layout())
            layout->activate();
        recolourText();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != target_)
            return false;
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter p(target_);
            p.drawImage(0, 0, image_);
            break;
        }
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::ChildAdded:
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
            // After the layout has placed the children.
            if (!pending_) {
                pending_ = true;
                QTimer::singleShot(0, this, [this] {
                    pending_ = false;
                    recolourText();
                });
            }
            break;
        default: break;
        }
        return false;
    }

private:
    // Whether widget draws its text straight onto the ramp: nothing between it and the
    // ramp's widget paints a background of its own.
    bool onRamp(const QWidget* widget) const
    {
        if (!qobject_cast<const QLabel*>(widget) && !qobject_cast<const QCheckBox*>(widget)
            && !qobject_cast<const QRadioButton*>(widget) && !qobject_cast<const QGroupBox*>(widget))
            return false;
        for (const QWidget* w = widget; w && w != target_; w = w->parentWidget()) {
            if (w->autoFillBackground() || w->testAttribute(Qt::WA_OpaquePaintEvent) || qobject_cast<const QTabWidget*>(w)
                || qobject_cast<const QAbstractScrollArea*>(w) || w->isWindow())
                return false;
        }
        return true;
    }

    // The colours behind rows top to top + height of the ramp's widget: the bands, and the
    // window's own background below the painted picture.
    QList<QColor> behind(int top, int height) const
    {
        QList<QColor> colours;
        const QColor window = target_->palette().color(QPalette::Window);
        for (int y = qMax(0, top); y < top + height; ++y) {
            const QColor c = y < image_.height() && image_.width() > 0 ? image_.pixelColor(0, y) : window;
            if (colours.isEmpty() || colours.last() != c)
                colours.append(c);
        }
        return colours;
    }

    void recolourText()
    {
        for (QWidget* w : target_->findChildren<QWidget*>()) {
            if (!onRamp(w))
                continue;
            const int top = w->mapTo(target_, QPoint(0, 0)).y();
            // A group box's text is its title, at its top.
            const int height = qobject_cast<QGroupBox*>(w) ? w->fontMetrics().height() : w->height();
            const QList<QColor> colours = behind(top, qMax(1, height));
            if (colours.isEmpty())
                continue;
            // The colour the window's text has without a ramp.
            const QColor text = contrastingText(colours, target_->palette().color(QPalette::Active, QPalette::WindowText));
            QPalette palette = w->palette();
            if (palette.color(QPalette::Active, QPalette::WindowText) == text
                && palette.color(QPalette::Active, QPalette::ButtonText) == text)
                continue;
            // Disabled text: halfway between the text and the middle of what lies behind.
            const QColor middle = colours[colours.size() / 2];
            const QColor dim((text.red() + middle.red()) / 2, (text.green() + middle.green()) / 2,
                             (text.blue() + middle.blue()) / 2);
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
                palette.setColor(QPalette::Active, role, text);
                palette.setColor(QPalette::Inactive, role, text);
                palette.setColor(QPalette::Disabled, role, dim);
            }
            w->setPalette(palette);
        }
    }

    QWidget* target_;
    QImage image_;
    bool pending_ = false;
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

double contrastRatio(const QColor& a, const QColor& b)
{
    // Relative luminance of sRGB colours.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor contrastingText(const QList<QColor>& behind, const QColor& preferred)
{
    const auto worst = [&](const QColor& text) {
        double least = 21;
        for (const QColor& c : behind)
            least = qMin(least, contrastRatio(text, c));
        return least;
    };
    if (worst(preferred) >= 4.5)
        return preferred;
    const QColor black(Qt::black), white(Qt::white);
    return worst(black) >= worst(white) ? black : white;
}

bool paintsRamp(const QWidget& window)
{
    const QWidget* target = &window;
    if (auto* main = qobject_cast<const QMainWindow*>(&window); main && main->centralWidget())
        target = main->centralWidget();
    return target->findChild<QObject*>(QStringLiteral("RampBackdrop"), Qt::FindDirectChildrenOnly) != nullptr;
}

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
