// Terranigma: the three fields at their offsets, the clamps, the Save item that waits for
// a file, and the question on closing (values above a maximum ask nothing; a save that
// fails after Yes keeps the window open).
#include "editors/snes/terranigma.h"
#include "support/editorfixture.h"
#include "support/fixtures.h"
#include "core/bytes.h"
#include "core/savefile.h"
#include "core/settings.h"
#include "toolkit/editorwindow.h"

#include <QAction>
#include <QPointer>
#include <QtTest>
#include "support/testmain.h"
#include <cerrno>

namespace {
// Settings file name for the fixture; closeQuestion reads the remembered path back from it.
const QString kSettings = QStringLiteral("Tamsk-Terranigma.cfg");
// Size of the save; all three fields lie between 0x1269 and 0x1271.
constexpr qsizetype kSize = 0x1400;

// Builds a patterned save with known values in the three fields, so tests can check them as shown
// text: Level 42 at 0x1269, HP 350 at 0x1270 and Max HP 400 at 0x126A, which lies before HP.
QByteArray savestate()
{
    QByteArray b = fixtures::patterned(kSize);
    bytes::writeByte(b, 0x1269, 42);
    bytes::writeWord(b, 0x1270, 350);
    bytes::writeWord(b, 0x126A, 400);
    return b;
}

// Counts only the close question, matched by its buttons, text and caption, so "Saved!" and error
// messages in the same log are not counted.
int questionsAsked(const ScriptedPlatform& p)
{
    int n = 0;
    for (const RecordedMessage& m : p.messages)
        if (m.buttons == MessageButtons::YesNoCancel && m.text == u"Do you want to save changes?" && m.caption == u"Save?")
            ++n;
    return n;
}
} // namespace

class TerranigmaTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Writes the save and remembers its path, then returns a raw pointer; tests that close the
    // window keep it in a QPointer because the close deletes it, and the others keep it in a
    // unique_ptr.
    EditorWindow* openRaw(const QByteArray& bytes = savestate())
    {
        f_.file = f_.write(QStringLiteral("terra.zst"), bytes);
        f_.remember(f_.file);
        return new EditorWindow(terranigmaDescription());
    }

private slots:
    void init() { f_.init(); }
    void cleanup()
    {
        // The injected write fault is cleared here as well, so a test that fails midway cannot
        // leave the next test with a full disk.
        savefile::testing::injectFault(savefile::testing::Fault::None, 0);
        f_.cleanup();
    }

    void launcherOpensIt()
    {
        f_.file = f_.write(QStringLiteral("terra.zst"), savestate());
        f_.remember(f_.file);
        // Besides leaving the file byte-identical, the lambda checks that the three boxes show the
        // values savestate wrote.
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("Terranigma"), QStringLiteral("Terranigma v1.0"),
            [](EditorWindow& w) {
                QCOMPARE(w.fieldText(QStringLiteral("Text1")), QStringLiteral("42"));
                QCOMPARE(w.fieldText(QStringLiteral("Text2")), QStringLiteral("350"));
                QCOMPARE(w.fieldText(QStringLiteral("Text3")), QStringLiteral("400"));
            },
            f_.file, savestate(), QStringLiteral("Terranigma"));
    }

    void fieldsLandAtTheirOffsets()
    {
        std::unique_ptr<EditorWindow> w(openRaw());
        // HP 999 is E7 03 at 0x1270.
        f_.expectBoxesLandAtOffsets(*w,
                                    {{QStringLiteral("Text1"), QStringLiteral("Arc Level"), 0, 0x1269, 1, 99},
                                     {QStringLiteral("Text2"), QStringLiteral("Arc HP"), 0, 0x1270, 2, 999},
                                     {QStringLiteral("Text3"), QStringLiteral("Arc Max HP"), 0, 0x126A, 2, 777}},
                                    savestate());
        const QByteArray after = fixtures::readFile(f_.file);
        // 999 is 0x03E7, stored low byte first as E7 03.
        QCOMPARE(after.mid(0x1270, 2), QByteArray::fromHex("e703"));
    }

    void typingIsClampedWhileLimitIsOn()
    {
        std::unique_ptr<EditorWindow> w(openRaw());
        // The limit starts switched on.
        QVERIFY(w->action(QStringLiteral("MenuFileLimit"))->isChecked());
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("120")), QStringLiteral("99"));
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text2"), QStringLiteral("1500")), QStringLiteral("999"));
        // Letters are refused, so "12a" leaves only "12".
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text3"), QStringLiteral("12a")), QStringLiteral("12"));
        // With the limit switched off, the same box takes 1500, and the save writes it as an
        // unsigned word.
        w->toggleLimit();
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text2"), QStringLiteral("1500")), QStringLiteral("1500"));
        QVERIFY(w->save());
        QCOMPARE(*bytes::readUWord(fixtures::readFile(f_.file), 0x1270), quint16(1500));
    }

    void saveItemWaitsForAFile()
    {
        // A window built with no file: Save stays disabled until a file is picked, and no Command1
        // button exists.
        std::unique_ptr<EditorWindow> w(new EditorWindow(terranigmaDescription()));
        QAction* save = w->action(QStringLiteral("MenuFileSave"));
        QVERIFY(save && !save->isEnabled());
        QCOMPARE(save->text(), QStringLiteral("&Save"));
        QVERIFY(!w->control(QStringLiteral("Command1")));
        f_.file = f_.write(QStringLiteral("terra.zst"), savestate());
        // The open dialog's answer is queued before pickFile asks for it.
        f_.platform().openAnswers.enqueue(f_.file);
        w->pickFile();
        QVERIFY(save->isEnabled());
        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("50"));
        save->trigger();
        // Text1 is the Level byte at 0x1269.
        QCOMPARE(quint8(fixtures::readFile(f_.file)[0x1269]), quint8(50));
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Saved!"));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed"); // empty: no edit
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("written");
        // With no edit there is nothing to ask about; the queued Yes is never used and the file is
        // not written.
        QTest::newRow("unchanged") << "Text3" << QString() << int(MessageAnswer::Yes) << 0 << false;
        QTest::newRow("Max HP changed, No") << "Text3" << "500" << int(MessageAnswer::No) << 1 << false;
        QTest::newRow("Max HP changed, Yes") << "Text3" << "500" << int(MessageAnswer::Yes) << 1 << true;
        // Typing the stored Level 42 back in counts as no change, so no question is asked and
        // nothing is written.
        QTest::newRow("changed back") << "Text1" << "42" << int(MessageAnswer::Yes) << 0 << false;
    }
    void closeQuestion()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(bool, written);
        // A QPointer, because a successful close deletes the window later and the pointer must
        // turn null rather than dangle.
        QPointer<EditorWindow> w = openRaw();
        if (!typed.isEmpty())
            w->setFieldText(box, typed);
        // The answer is queued whether or not the question comes, and questionsAsked tells the two
        // cases apart.
        f_.platform().yesNoAnswers.enqueue(MessageAnswer(answer));
        QVERIFY(w->close());
        QCOMPARE(questionsAsked(f_.platform()), questions);
        // The file differs from savestate only when the Yes row saved the edit.
        QCOMPARE(fixtures::readFile(f_.file) != savestate(), written);
        // After the close, the settings file still names the save.
        QCOMPARE(settings::readLine(kSettings), std::optional<QString>(f_.file));
        // Running the pending deferred deletes is what destroys the window, so the QPointer is
        // null only after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    // A stored value above a field's maximum is shown as it stands, saved back unchanged
    // and is no change to ask about.
    void storedValuesAboveTheMaximumAreNoChange()
    {
        QByteArray b = savestate();
        bytes::writeByte(b, 0x1269, 200);
        bytes::writeWord(b, 0x1270, 5000);
        // 0xFFFF in the signed Max HP word shows as -1; the Level of 200 and HP of 5000 are above
        // their clamps but are shown unchanged.
        bytes::writeWord(b, 0x126A, 0xFFFF);
        QPointer<EditorWindow> w = openRaw(b);
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("200"));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("5000"));
        QCOMPARE(w->fieldText(QStringLiteral("Text3")), QStringLiteral("-1"));
        // Values shown as stored match the file, so closing asks nothing and saving would change
        // no byte.
        QVERIFY(!w->differsFromFile());
        QVERIFY(w->close());
        QCOMPARE(questionsAsked(f_.platform()), 0);
        QCOMPARE(fixtures::readFile(f_.file), b);
    }

    // Yes, and the save fails: the window stays open with the edit and says why; the
    // file is as it was. Answering No on the next close lets it go.
    void aFailedSaveOnClosingKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("says");
        // The empty HP box fails before anything is written, and the message names the field; in
        // the disk-full row, ENOSPC is injected into the write and the message names the file.
        QTest::newRow("empty box") << QString() << false << "Arc HP";
        QTest::newRow("disk full") << "500" << true << "terra.zst";
    }
    void aFailedSaveOnClosingKeepsTheWindowOpen()
    {
        QFETCH(QString, typed);
        QFETCH(bool, diskFull);
        QFETCH(QString, says);
        QPointer<EditorWindow> w = openRaw();
        // The window is shown so that isVisible can prove it stayed open.
        w->show();
        w->setFieldText(QStringLiteral("Text2"), typed);
        if (diskFull)
            savefile::testing::injectFault(savefile::testing::Fault::Write, ENOSPC);
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes);
        // close returns false when the save after Yes fails.
        QVERIFY(!w->close());
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), typed);
        QVERIFY2(f_.platform().lastMessage().contains(says), qPrintable(f_.platform().lastMessage()));
        QVERIFY(f_.platform().lastMessage() != u"Saved!");
        QCOMPARE(fixtures::readFile(f_.file), savestate());

        // The fault is cleared so only the No answer decides the second close.
        savefile::testing::injectFault(savefile::testing::Fault::None, 0);
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::No);
        QVERIFY(w->close());
        // One question for each close.
        QCOMPARE(questionsAsked(f_.platform()), 2);
        QCOMPARE(fixtures::readFile(f_.file), savestate());
        // The second close succeeded, so this runs the window's deferred delete before the next
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aboutBox()
    {
        std::unique_ptr<EditorWindow> w(openRaw());
        w->showAbout();
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Terranigma Hacker"));
        QVERIFY(f_.platform().lastMessage().endsWith(QStringLiteral("how to fight in this game!\r\n\r\n")));
        // The About text has exactly five CRLF pairs, two of them at its end.
        QCOMPARE(f_.platform().lastMessage().count(QStringLiteral("\r\n")), 5);
    }
};

QB_TEST(TerranigmaTest)
#include "terranigma_test.moc"
