// The background ramps: band colours and their placement, and a picture kept at the
// size it was painted.
#include "toolkit/painters.h"

#include <QMainWindow>
#include <QtTest>
#include "support/testmain.h"

class PaintersTest : public QObject {
    Q_OBJECT

private slots:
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
        const QList<QColor> bands = twoColorBands(1, 0, 0, 255, 0, 255, 255);
        QCOMPARE(bands.size(), 256);
        QCOMPARE(bands[band], colour);
    }

    void equalChannelsStayExactAndOtherDirectionsPaintNothing()
    {
        const QList<QColor> bands = twoColorBands(1, 255, 255, 200, 0, 220, 0);
        for (const QColor& c : bands)
            QCOMPARE(c.red(), 255);
        QCOMPARE(bands.last(), QColor(255, 0, 0));
        QVERIFY(twoColorBands(0, 0, 255, 0, 255, 0, 255).isEmpty());
        QVERIFY(twoColorBands(2, 0, 255, 0, 255, 0, 255).isEmpty());
    }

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
        QVERIFY(plain.centralWidget()->children().isEmpty());
    }
};

QB_TEST(PaintersTest)
#include "painters_test.moc"
