// The window on the game running in RetroArch (a stand-in on a loopback port): Connect
// reads the console's memory into the fields and names the game in the status bar, Save
// writes the edited field into the running game and nothing else, Refresh reads again,
// and Load returns to files.
#include "support/editorfixture.h"
#include "support/emulatorstates.h"
#include "support/fakeretroarch.h"
#include "support/fixtures.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest>
#include "support/testmain.h"

namespace {

const QString kSettings = QStringLiteral("Tamsk-Live.cfg");

// Both field offsets are 0xC13 plus the work-RAM offset, the same layout the test builds for its
// state file later. Gold is a word capped at 9999, and Level is a byte capped at 99.
EditorDescription description()
{
    EditorDescription s;
    s.windowName = QStringLiteral("LiveEditor");
    s.caption = QStringLiteral("Live v1");
    s.settingsFile = kSettings;
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("Live Game");
    // Work RAM $7E2603 and $7E0100.
    s.fields = {{QStringLiteral("Text1"), QStringLiteral("Gold"), {0xC13 + 0x2603}, codec::unsignedWord(), 9999},
                {QStringLiteral("Text2"), QStringLiteral("Level"), {0xC13 + 0x100}, codec::byte(), 99}};
    return s;
}

} // namespace

class LiveTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void connectEditSaveRefresh()
    {
        fixtures::FakeRetroArch ra;
        QByteArray ram = emulatorstates::workRam(0x20000);
        // Gold starts at 1234, which Connect must display.
        bytes::writeWord(ram, 0x2603, 1234);
        ra.memory = ram;
        // start returns the port the fake listens on, and the address names that port.
        const QString address = QStringLiteral("retroarch:127.0.0.1:%1").arg(ra.start());

        std::unique_ptr<EditorWindow> w(new EditorWindow(description()));
        QAction* connectItem = w->action(QStringLiteral("MenuFileConnectRetroArch"));
        QVERIFY(connectItem);
        QCOMPARE(connectItem->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
        QVERIFY(w->action(QStringLiteral("MenuFileRefresh")));
        QCOMPARE(w->action(QStringLiteral("MenuFileRefresh"))->shortcut(), QKeySequence(Qt::Key_F5));

        w->connectToRetroArch(address);
        // No message box was shown, so the connection and the read both succeeded.
        QVERIFY2(f_.platform().messages.isEmpty(), qPrintable(f_.platform().lastMessage()));
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("1234"));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QString::number(quint8(ram[0x100])));
        QVERIFY2(w->statusFileText().startsWith(QStringLiteral("RetroArch: Test Game")), qPrintable(w->statusFileText()));

        auto* box = qobject_cast<QLineEdit*>(w->control(QStringLiteral("Text1")));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("999"));
        QVERIFY(w->save());
        // Updates the local copy the way the save should have, so the whole memory can be
        // compared. Only Gold changed, and it is written once as two bytes at 0x7E2603: 999 is
        // 0x03E7, stored low byte first. The unchanged Level is not written.
        bytes::writeWord(ram, 0x2603, 999);
        {
            // The fake's memory and writes are read under its mutex.
            QMutexLocker lock(&ra.mutex);
            QCOMPARE(ra.memory, ram);
            QCOMPARE(ra.writes.size(), 1);
            QCOMPARE(ra.writes[0].first, 0x7E2603u);
            QCOMPARE(ra.writes[0].second, QByteArray("\xE7\x03", 2));
        }

        // The game goes on: Refresh shows what it holds now.
        {
            QMutexLocker lock(&ra.mutex);
            // Only the fake's memory changes here; the window learns of the change only through
            // Refresh.
            ra.memory[0x100] = char(42);
        }
        w->action(QStringLiteral("MenuFileRefresh"))->trigger();
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("42"));

        // Load returns to files.
        QByteArray file = QByteArray("ZSNES Save State File V143") + char(0x1A) + char(0x8F);
        // Pads the file so it holds the whole work RAM after the header, reaching both field
        // offsets.
        file += QByteArray(0xC13 + 0x20000 - file.size(), '\0');
        bytes::writeWord(file, 0xC13 + 0x2603, 4321);
        // The queued path answers the next open-file dialog, so pickFile loads the file with no
        // user involved.
        f_.platform().openAnswers.enqueue(f_.write(QStringLiteral("game.zst"), file));
        w->pickFile();
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("4321"));
        // Loading a file leaves live mode, which the status bar reflects.
        QVERIFY(!w->statusFileText().startsWith(QStringLiteral("RetroArch")));
    }

    // Nothing answering is reported as a failed read, naming the address.
    void nothingAnswers()
    {
        fixtures::FakeRetroArch ra;
        // The fake gives no reply.
        ra.silent = true;
        const QString address = QStringLiteral("retroarch:127.0.0.1:%1").arg(ra.start());
        std::unique_ptr<EditorWindow> w(new EditorWindow(description()));
        w->connectToRetroArch(address);
        // The failed connect shows exactly one message.
        QCOMPARE(f_.platform().messages.size(), 1);
        QVERIFY2(f_.platform().lastMessage().contains(address) && f_.platform().lastMessage().contains("does not answer"),
                 qPrintable(f_.platform().lastMessage()));
    }
};

QB_TEST(LiveTest)
#include "live_test.moc"
