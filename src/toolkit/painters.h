// Background ramps painted once behind a window's controls: 256 horizontal bands over
// the client height. The picture is kept by the window and not repainted on resize.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>

class QWidget;

// Band colours of the two ramps (index 0 at the top); an empty list paints nothing.
QList<QColor> twoColorBands(qint16 direction, int redTop, int redBottom, int greenTop, int greenBottom, int blueTop,
                            int blueBottom);
QList<QColor> schemeBands(qint16 scheme);

// The bands drawn into an image of the given size: band k covers the rows from
// 2k to 2k + 2 of a scale that makes the height scaleUnits high.
QImage paintBands(const QList<QColor>& bands, QSize size, int scaleUnits);

// Paint the ramp behind window's controls at its current size; kept until it closes.
void GradientTwoColor(QWidget& window, qint16 direction, int redTop, int redBottom, int greenTop, int greenBottom,
                      int blueTop, int blueBottom);
void GradientScheme(QWidget& window, qint16 scheme);

struct Backdrop;
// The one a description names (nothing for none).
void paintBackdrop(QWidget& window, const Backdrop& backdrop);
