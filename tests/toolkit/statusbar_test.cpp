// The editor window's status bar in a narrow window: a long path loses its middle and
// keeps the file's name, whatever the notice and "Modified" beside it; the whole path is
// the tooltip, what Copy Path copies and what the window reports; the path never widens
// the window.
#include "support/editorfixture.h"
#include "support/fixtures.h"
#include "core/bytes.h"
#include "toolkit/elidedlabel.h"
#include "toolkit/editorwindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolTip>
#include <QtTest>
#include "support/testmain.h"

namespace {

const QString kSettings = QStringLiteral("Tamsk-StatusBar.cfg");
const QString kFileName = QStringLiteral("secret-of-mana-2.zst");

EditorDescription description()
{
    EditorDescription s;
    s.windowName = QStringLiteral("StatusBar");
    s.caption = QStringLiteral("Status Bar v1");
    s.settingsFile = kSettings;
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.savedCaption = QStringLiteral("Status Game");
    s.fields = {{QStringLiteral("Text1"), QStringLiteral("Gold"), {0x40}, codec::unsignedWord(), 999}};
    return s;
}

QByteArray state(bool zsnes)
{
    QByteArray b = zsnes ? QByteArray("ZSNES Save State File V143") + char(0x1A) + char(0x8F) : QByteArray("GST\x40\xE0");
    b += QByteArray(0x50 - b.size(), '\0');
    bytes::writeWord(b, 0x40, 500);
    return b;
}

} // namespace

class StatusBarTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void theFileNameStaysInSight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("notice");   // a file without the ZSNES header gets one
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("whole");    // the path fits as it is
        QTest::newRow("wide") << 2400 << false << false << true;
        QTest::newRow("narrow") << 420 << false << false << false;
        QTest::newRow("narrow, notice") << 420 << true << false << false;
        QTest::newRow("narrow, notice, modified") << 420 << true << true << false;
        QTest::newRow("very narrow, notice, modified") << 300 << true << true << false;
    }
    void theFileNameStaysInSight()
    {
        QFETCH(int, width);
        QFETCH(bool, notice);
        QFETCH(bool, modified);
        QFETCH(bool, whole);
        QDir dir(f_.dir().path());
        const QString deep = QStringLiteral("emulators/super-nintendo/zsnes/savestates/from-the-old-laptop/backup");
        QVERIFY(dir.mkpath(deep));
        const QString path = f_.write(deep + u'/' + kFileName, state(!notice));
        f_.file = path;
        auto w = f_.openExisting(description());
        w->resize(width, w->height());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (modified) {
            auto* box = qobject_cast<QLineEdit*>(w->control(QStringLiteral("Text1")));
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("77"));
        }
        QCOMPARE(w->showsModified(), modified);
        QCOMPARE(!w->statusNotice().isEmpty(), notice);
        QCoreApplication::processEvents();

        auto* file = w->findChild<ElidedLabel*>(QStringLiteral("StatusFile"));
        QVERIFY(file);
        QCOMPARE(w->statusFileText(), path);
        QCOMPARE(file->toolTip(), path);
        // Copy Path on a right click gives it whole too.
        auto* copy = file->findChild<QAction*>(QStringLiteral("StatusFileCopyPath"));
        QVERIFY(copy && file->actions().contains(copy));
        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), path);
        const QString shown = file->shownText();
        QVERIFY2(file->isVisible() && shown.endsWith(kFileName), qPrintable(shown));
        QCOMPARE(shown == path, whole);
        // What is left out is the middle: with the bar to itself the path's start shows too.
        if (!whole)
            QVERIFY2(shown.contains(QChar(0x2026)) && (notice || shown.startsWith(path.left(8))), qPrintable(shown));
        // Nothing beside it covers it, and it stays inside the bar.
        const QStatusBar* bar = w->statusBar();
        QVERIFY(bar->rect().contains(QRect(file->mapTo(bar, QPoint(0, 0)), file->size())));
        for (const char* other : {"StatusNotice", "StatusModified"}) {
            const QWidget* o = w->findChild<QWidget*>(QLatin1String(other));
            if (o->isVisible())
                QVERIFY2(!o->geometry().translated(o->parentWidget()->mapTo(bar, QPoint(0, 0)))
                              .intersects(QRect(file->mapTo(bar, QPoint(0, 0)), file->size())),
                         other);
        }
        // A notice that does not fit gives way with an ellipsis, and shows itself whole on
        // hover.
        if (notice) {
            auto* n = w->findChild<ElidedLabel*>(QStringLiteral("StatusNotice"));
            QCOMPARE(n->text(), w->statusNotice());
            if (n->shownText() != n->text()) {
                QVERIFY(n->shownText().endsWith(QChar(0x2026)));
                QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), n->mapToGlobal(QPoint(2, 2)));
                QCoreApplication::sendEvent(n, &hover);
                QTRY_COMPARE(QToolTip::text(), n->text());
                QToolTip::hideText();
            }
        }
        // The path does not make the window wider.
        const int pathWidth = file->fontMetrics().horizontalAdvance(path);
        QVERIFY2(w->minimumSizeHint().width() < pathWidth / 2, qPrintable(QString::number(w->minimumSizeHint().width())));
        QVERIFY2(w->sizeHint().width() < pathWidth, qPrintable(QString::number(w->sizeHint().width())));
    }
};

QB_TEST(StatusBarTest)
#include "statusbar_test.moc"
