// Background ramps painted once behind a window's controls: 256 horizontal bands over
// the client height. The picture is kept by the window and not repainted on resize.
//
// Text drawn straight onto the ramp (labels, check box and radio button captions, group
// box titles) takes a colour that contrasts with the bands behind it: the palette's own
// text colour where it does, else black or white. A ramp runs from light to dark, and a
// dark colour scheme's light text is as unreadable on its light end as dark text is on
// its dark end.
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

// WCAG contrast ratio of two colours, 1 (equal) to 21 (black and white).
double contrastRatio(const QColor& a, const QColor& b);
// The text colour for a text over the given background colours: preferred when its
// contrast with every one of them is at least 4.5, else black or white, whichever has the
// better contrast with the worst of them.
QColor contrastingText(const QList<QColor>& behind, const QColor& preferred);

// Whether a ramp is painted behind widget's children (widget or, for a main window, its
// central widget).
bool paintsRamp(const QWidget& window);

// Paint the ramp behind window's controls at its current size; kept until it closes.
void GradientTwoColor(QWidget& window, qint16 direction, int redTop, int redBottom, int greenTop, int greenBottom,
                      int blueTop, int blueBottom);
void GradientScheme(QWidget& window, qint16 scheme);

struct Backdrop;
// The one a description names (nothing for none).
void paintBackdrop(QWidget& window, const Backdrop& backdrop);
