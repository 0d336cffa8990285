// The background ramps: band colours and their placement, a picture kept at the size it
// was painted, and text over it in a colour that stands out, in light and dark schemes.
#include "toolkit/painters.h"
#include "support/contrast.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QtTest>
#include "support/testmain.h"

namespace {

// Builds a minimal palette for a light or a dark scheme: only the window, base, text and button
// roles are set, and the rest keep QPalette's defaults. Text and WindowText share one colour, so a
// label's WindowText can be compared with the scheme's own in textOnTheRampStandsOut.
QPalette scheme(bool dark)
{
    QPalette p;
    const QColor window = dark ? QColor(0x2a, 0x2a, 0x2e) : QColor(0xef, 0xef, 0xef);
    const QColor text = dark ? QColor(0xee, 0xee, 0xee) : QColor(0x1a, 0x1a, 0x1a);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, dark ? QColor(0x1d, 0x1d, 0x20) : Qt::white);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    return p;
}

} // namespace

class PaintersTest : public QObject {
    Q_OBJECT

private slots:
    // The rows ramp from cyan to blue: red 0 to 0, green 255 to 0, blue 255 to 255. Band k is
    // expected to carry green 254 − k, so band 0 holds 254, band 127 holds 127 and band 254
    // reaches 0, while band 255, below the client area, keeps the bottom colour.
    void twoColourBands_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("top") << 0 << QColor(0, 254, 255);
        QTest::newRow("middle") << 127 << QColor(0, 127, 255);
        QTest::newRow("last visible") << 254 << QColor(0, 0, 255);
        QTest::newRow("below the client area") << 255 << QColor(0, 0, 255);
    }
    void twoColourBands()
    {
        QFETCH(int, band);
        QFETCH(QColor, colour);
        // The arguments are a direction, then red, green and blue as top and bottom pairs, the
        // same order as the ramp lists in textOnTheRampStandsOut_data; direction 1 gives 256
        // bands.
        const QList<QColor> bands = twoColorBands(1, 0, 0, 255, 0, 255, 255);
        QCOMPARE(bands.size(), 256);
        QCOMPARE(bands[band], colour);
    }

    void equalChannelsStayExactAndOtherDirectionsPaintNothing()
    {
        // Red runs from 255 to 255, so each band must hold exactly 255 with no rounding drift,
        // while green 200→0 and blue 220→0 must both have reached 0 in the last band.
        const QList<QColor> bands = twoColorBands(1, 255, 255, 200, 0, 220, 0);
        for (const QColor& c : bands)
            QCOMPARE(c.red(), 255);
        QCOMPARE(bands.last(), QColor(255, 0, 0));
        // Only direction 1 is expected to paint; directions 0 and 2 give an empty list.
        QVERIFY(twoColorBands(0, 0, 255, 0, 255, 0, 255).isEmpty());
        QVERIFY(twoColorBands(2, 0, 255, 0, 255, 0, 255).isEmpty());
    }

    // Each scheme number lights its own channels, and band k carries k in them and 0 in the rest.
    // So band 0 is black in every scheme and band 200 reads 200 in the lit channels; scheme 255
    // lights all three and gives grey.
    void schemes_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QColor>("band200");
        QTest::newRow("red") << 1 << QColor(200, 0, 0);
        QTest::newRow("green") << 2 << QColor(0, 200, 0);
        QTest::newRow("blue") << 3 << QColor(0, 0, 200);
        QTest::newRow("cyan") << 4 << QColor(0, 200, 200);
        QTest::newRow("grey") << 255 << QColor(200, 200, 200);
    }
    void schemes()
    {
        QFETCH(int, scheme);
        QFETCH(QColor, band200);
        const QList<QColor> bands = schemeBands(qint16(scheme));
        QCOMPARE(bands.size(), 256);
        QCOMPARE(bands[0], QColor(0, 0, 0));
        QCOMPARE(bands[200], band200);
        // Scheme 5 names no scheme and gives no bands.
        QVERIFY(schemeBands(5).isEmpty());
    }

    void bandsCoverTheHeightInScale()
    {
        // 510 units over 255 pixels: each band is one pixel; band k at row k.
        const QImage image = paintBands(twoColorBands(1, 0, 0, 255, 0, 255, 255), QSize(10, 255), 510);
        QCOMPARE(image.pixelColor(5, 0), QColor(0, 254, 255));
        QCOMPARE(image.pixelColor(5, 127), QColor(0, 127, 255));
        QCOMPARE(image.pixelColor(5, 254), QColor(0, 0, 255));
        // 512 units over 512 pixels: two rows a band.
        const QImage scheme = paintBands(schemeBands(1), QSize(4, 512), 512);
        QCOMPARE(scheme.pixelColor(0, 2 * 100), QColor(100, 0, 0));
        QCOMPARE(scheme.pixelColor(0, 2 * 100 + 1), QColor(100, 0, 0));
    }

    void theRampIsKeptAtItsPaintedSize()
    {
        QMainWindow window;
        window.setCentralWidget(new QWidget);
        window.resize(200, 255);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Paints a white-to-yellow ramp (blue 255 to 0) at the central widget's current size,
        // which is recorded before the window grows.
        GradientTwoColor(window, 1, 255, 255, 255, 255, 255, 0);
        const QSize painted = window.centralWidget()->size();
        window.resize(400, 600);
        QCoreApplication::processEvents();
        const QImage shot = window.centralWidget()->grab().toImage();
        // Inside the painted area the ramp stands; below it nothing new was painted.
        QCOMPARE(shot.pixelColor(10, painted.height() - 1).blue() < 10, true);
        QVERIFY(shot.pixelColor(10, painted.height() + 20) != shot.pixelColor(10, painted.height() - 1));
        // Scheme 5 leaves the normal background.
        QMainWindow plain;
        plain.setCentralWidget(new QWidget);
        GradientScheme(plain, 5);
        // With scheme 5 no child widget is added, so the central widget keeps the palette's
        // background.
        QVERIFY(plain.centralWidget()->children().isEmpty());
    }

    void contrastRatios()
    {
        // contrastRatio runs from 1 for identical colours to 21 for black on white; qRound absorbs
        // floating-point error in the first check.
        QCOMPARE(qRound(contrastRatio(Qt::black, Qt::white)), 21);
        QCOMPARE(contrastRatio(QColor(0x80, 0x20, 0x20), QColor(0x80, 0x20, 0x20)), 1.0);
        // #777 on white: just under the 4.5 that body text needs.
        QVERIFY(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) < 4.5);
        QVERIFY(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) > 4.5);
    }

    void textColourAgainstBands_data()
    {
        // contrastingText is expected to keep the preferred colour when it stands out against
        // every colour behind, and otherwise to switch to pure black or white. The two preferred
        // colours are the text colours of scheme(false) and scheme(true).
        QTest::addColumn<QList<QColor>>("behind");
        QTest::addColumn<QColor>("preferred");
        QTest::addColumn<QColor>("expected");
        const QColor light(0xee, 0xee, 0xee), dark(0x1a, 0x1a, 0x1a);
        QTest::newRow("dark text on light cyan stays") << QList<QColor>{QColor(0, 250, 255), QColor(0, 240, 255)} << dark << dark;
        QTest::newRow("light text on light cyan turns black") << QList<QColor>{QColor(0, 250, 255)} << light << QColor(Qt::black);
        QTest::newRow("light text on dark blue stays") << QList<QColor>{QColor(0, 0, 200)} << light << light;
        QTest::newRow("dark text on dark blue turns white") << QList<QColor>{QColor(0, 10, 255)} << dark << QColor(Qt::white);
        QTest::newRow("light text on yellow turns black") << QList<QColor>{QColor(255, 250, 0)} << light << QColor(Qt::black);
        // A text over bands from white to black gets the colour whose worst band is best.
        QTest::newRow("white to mid grey") << QList<QColor>{Qt::white, QColor(0x70, 0x70, 0x70)} << light << QColor(Qt::black);
        QTest::newRow("mid grey to black") << QList<QColor>{QColor(0x60, 0x60, 0x60), Qt::black} << dark << QColor(Qt::white);
    }
    void textColourAgainstBands()
    {
        QFETCH(QList<QColor>, behind);
        QFETCH(QColor, preferred);
        QFETCH(QColor, expected);
        QCOMPARE(contrastingText(behind, preferred), expected);
    }

    // Labels, a check box and a group box stacked down a window: in either scheme, each
    // one's text stands out from the ramp behind it as drawn.
    void textOnTheRampStandsOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QList<int>>("ramp"); // GradientTwoColor's red, green and blue, top and bottom
        QTest::addColumn<int>("keepsOwn");    // a label that keeps the scheme's text colour, or -1
        const QList<int> whiteToBlack = {255, 0, 255, 0, 255, 0};
        const QList<int> cyanToBlue = {0, 0, 255, 0, 255, 255};
        const QList<int> redToYellow = {255, 255, 0, 255, 0, 0};
        const QList<int> pinkToRed = {255, 255, 200, 0, 220, 0};
        // Each ramp runs in both schemes. keepsOwn names a label whose position on the ramp
        // already contrasts with the scheme's text: 0 for the top label, 11 for the last plain
        // label, -1 where the test checks none.
        for (const bool dark : {false, true}) {
            const char* name = dark ? "dark" : "light";
            // Dark text at the light top, light text at a dark bottom.
            QTest::addRow("%s, white to black", name) << dark << whiteToBlack << (dark ? 11 : 0);
            QTest::addRow("%s, cyan to blue", name) << dark << cyanToBlue << (dark ? 11 : 0);
            QTest::addRow("%s, red to yellow", name) << dark << redToYellow << (dark ? -1 : 11);
            QTest::addRow("%s, pink to red", name) << dark << pinkToRed << (dark ? -1 : 0);
        }
    }
    void textOnTheRampStandsOut()
    {
        QFETCH(bool, dark);
        QFETCH(QList<int>, ramp);
        QFETCH(int, keepsOwn);
        QMainWindow window;
        window.setPalette(scheme(dark));
        auto* central = new QWidget;
        auto* column = new QVBoxLayout(central);
        QList<QWidget*> texts;
        // Twelve labels fill the column down the ramp, followed by a check box and a label inside
        // a group box, which gives 14 texts; texts[0] is the top label and texts[11] the last
        // plain label, the indices keepsOwn uses.
        for (int i = 0; i < 12; ++i) {
            auto* label = new QLabel(QStringLiteral("Experience points %1").arg(i));
            column->addWidget(label);
            texts << label;
        }
        auto* check = new QCheckBox(QStringLiteral("Back Up"));
        column->addWidget(check);
        auto* group = new QGroupBox(QStringLiteral("Party"));
        auto* inGroup = new QVBoxLayout(group);
        auto* member = new QLabel(QStringLiteral("Mallow"));
        inGroup->addWidget(member);
        column->addWidget(group);
        texts << check << member;
        window.setCentralWidget(central);
        window.resize(260, 520);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The ramp is painted only after the window is exposed, so it takes the laid-out size, and
        // paintsRamp confirms that one is in place before the shot.
        GradientTwoColor(window, 1, ramp[0], ramp[1], ramp[2], ramp[3], ramp[4], ramp[5]);
        QVERIFY(paintsRamp(window));
        // Processes pending events so any repaint that follows the ramp lands before the grab.
        QCoreApplication::processEvents();
        // RGB32 gives standsOut a single pixel format without alpha to read.
        const QImage shot = central->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (QWidget* w : texts) {
            // standsOut returns an empty string when the widget's text contrasts with the pixels
            // behind it in the shot, and otherwise a reason, which QVERIFY2 prints.
            const QString why = fixtures::standsOut(*w, *central, shot);
            QVERIFY2(why.isEmpty(), qPrintable(why));
        }
        // Where the scheme's own text colour stands out, it is kept.
        if (keepsOwn >= 0)
            QCOMPARE(texts[keepsOwn]->palette().color(QPalette::WindowText), scheme(dark).color(QPalette::WindowText));
    }
};

QB_TEST(PaintersTest)
#include "painters_test.moc"
