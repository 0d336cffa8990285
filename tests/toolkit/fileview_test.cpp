// The window and the file it shows: edits are never lost without a question, the boxes
// show what the file holds after every save and after another program's write, and a
// window taller than the screen keeps Save and the status bar in view.
#include "support/editorfixture.h"
#include "support/fixtures.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>
#include "support/testmain.h"

namespace {

const QString kSettings = QStringLiteral("Tamsk-FileView.cfg");

EditorDescription description(int rows = 2)
{
    EditorDescription s;
    s.windowName = QStringLiteral("FileView");
    s.caption = QStringLiteral("File View v1");
    s.settingsFile = kSettings;
    s.filter = {QStringLiteral("Saves"), QStringLiteral("*.sav")};
    s.savedCaption = QStringLiteral("File View");
    for (int i = 0; i < rows; ++i)
        s.fields.append({QStringLiteral("Text%1").arg(i + 1), QStringLiteral("Value %1").arg(i + 1), {0x10 + i},
                         codec::byte(), std::nullopt});
    return s;
}

QByteArray sample()
{
    QByteArray b(0x20, '\0');
    b[0x10] = char(11);
    b[0x11] = char(22);
    return b;
}

enum class Leave { CloseBox, Exit };

} // namespace

class FileViewTest : public QObject {
    Q_OBJECT
    EditorFixture f_{kSettings};

private slots:
    void init() { f_.init(); }
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        f_.cleanup();
    }

    // Leaving a window (its close box, or Exit) with a box that differs from the file asks
    // Save / Discard / Cancel; with nothing changed it asks nothing. Afterwards the file
    // and the window are as the user chose.
    void leavingWithEditsAsks_data()
    {
        QTest::addColumn<int>("leave");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("gone");
        const struct {
            const char* name;
            Leave leave;
        } ways[] = {{"close box", Leave::CloseBox}, {"Exit", Leave::Exit}};
        for (const auto& way : ways) {
            const int l = int(way.leave);
            QTest::newRow(qPrintable(QStringLiteral("%1, unchanged").arg(QLatin1String(way.name))))
                << l << false << int(MessageAnswer::Cancel) << false << false << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, changed, Save").arg(QLatin1String(way.name))))
                << l << true << int(MessageAnswer::Save) << true << true << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, changed, Discard").arg(QLatin1String(way.name))))
                << l << true << int(MessageAnswer::Discard) << true << false << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, changed, Cancel").arg(QLatin1String(way.name))))
                << l << true << int(MessageAnswer::Cancel) << true << false << false;
        }
    }
    void leavingWithEditsAsks()
    {
        QFETCH(int, leave);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        QFETCH(bool, gone);
        auto w = f_.open(description(), sample(), QStringLiteral("game.sav"));
        w->show();
        if (edited)
            EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("99"));
        f_.platform().unsavedAnswers.enqueue(MessageAnswer(answer));
        bool left = false;
        if (Leave(leave) == Leave::CloseBox) {
            left = w->close();
        } else {
            w->exitProgram();
            left = f_.platform().endProgramCalls == 1;
        }
        const bool questionAsked = std::any_of(f_.platform().messages.begin(), f_.platform().messages.end(),
                                               [](const RecordedMessage& m) { return m.buttons == MessageButtons::SaveDiscardCancel; });
        QCOMPARE(questionAsked, asked);
        QCOMPARE(left, gone);
        QCOMPARE(quint8(fixtures::readFile(f_.file)[0x10]), quint8(written ? 99 : 11));
        if (!gone) {
            // Cancel keeps the window and the edit.
            QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("99"));
            QVERIFY(w->showsModified());
        }
    }

    // Exit asks every open window that holds edits, whatever its kind (PaintBrawl's window
    // is not an editor window), and Cancel in any of them keeps the program running.
    void exitAsksEveryWindowThatHoldsEdits_data()
    {
        QTest::addColumn<bool>("otherStays");
        QTest::newRow("the other window discards") << false;
        QTest::newRow("the other window cancels") << true;
    }
    void exitAsksEveryWindowThatHoldsEdits()
    {
        QFETCH(bool, otherStays);
        struct Other : QWidget, HoldsEdits {
            int asked = 0;
            bool stays = false;
            bool settleUnsavedEdits() override
            {
                ++asked;
                return !stays;
            }
        };
        Other other;
        other.stays = otherStays;
        other.show();
        auto w = f_.open(description(), sample(), QStringLiteral("game.sav"));
        w->show();
        EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("99"));
        f_.platform().unsavedAnswers.enqueue(MessageAnswer::Discard);
        w->exitProgram();
        QCOMPARE(other.asked, 1);
        QCOMPARE(f_.platform().endProgramCalls, otherStays ? 0 : 1);
    }

    // A save that fails keeps the window open with its edits.
    void aFailedSaveOnLeavingKeepsTheWindow()
    {
        auto w = f_.open(description(), sample(), QStringLiteral("game.sav"));
        w->show();
        EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("300")); // no byte holds it
        f_.platform().unsavedAnswers.enqueue(MessageAnswer::Save);
        QVERIFY(!w->close());
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("300"));
        QCOMPARE(fixtures::readFile(f_.file), sample());
    }

    // Another program changed the file; the user applies the edit over it. Every box then
    // shows what the file holds (the other program's value, not the one read before), and
    // the marks compare with that: typing the old value again is a change.
    void afterApplyingOverAnotherProgramsChangeTheBoxesShowTheFile()
    {
        auto w = f_.open(description(), sample(), QStringLiteral("game.sav"));
        QByteArray changed = sample();
        changed[0x11] = char(77);
        fixtures::writeFile(f_.dir(), QStringLiteral("game.sav"), changed);
        EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("5"));
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes);
        QVERIFY(w->save());
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("5"));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("77"));
        QVERIFY(!w->showsModified());
        EditorFixture::typeInto(*w, QStringLiteral("Text2"), QStringLiteral("22"));
        QVERIFY(w->showsModified());
        QVERIFY(w->save());
        QCOMPARE(quint8(fixtures::readFile(f_.file)[0x11]), quint8(22));
    }

    // Cancel shows what the file holds now, and the marks compare with that: a box typed
    // into goes back, a box whose typed value another program has since written keeps it
    // unmarked, a box left alone shows the other program's value.
    void cancelShowsTheFileAsItIsNow_data()
    {
        QTest::addColumn<QString>("typed");       // into Text1; empty: left alone
        QTest::addColumn<int>("onDisk");          // the byte another program left at 0x10; -1: none
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed, file as read") << "5" << -1 << "11";
        QTest::newRow("typed, then written by another program") << "5" << 5 << "5";
        QTest::newRow("typed, another value written") << "5" << 6 << "6";
        QTest::newRow("left alone, another value written") << "" << 6 << "6";
        QTest::newRow("left alone, file as read") << "" << -1 << "11";
    }

    void cancelShowsTheFileAsItIsNow()
    {
        QFETCH(QString, typed);
        QFETCH(int, onDisk);
        QFETCH(QString, shown);
        auto w = f_.open(description(), sample(), QStringLiteral("game.sav"));
        if (!typed.isEmpty())
            EditorFixture::typeInto(*w, QStringLiteral("Text1"), typed);
        QByteArray bytes = sample();
        if (onDisk >= 0) {
            bytes[0x10] = char(onDisk);
            QTest::qWait(20); // a modification time of its own
            fixtures::writeFile(f_.dir(), QStringLiteral("game.sav"), bytes);
        }
        w->cancel();
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), shown);
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("22"));
        QVERIFY(!w->showsModified());
        QVERIFY(!w->differsFromFile());
        // Typing the value read before is now a change, and saves.
        EditorFixture::typeInto(*w, QStringLiteral("Text1"), shown == u"11" ? QStringLiteral("12") : QStringLiteral("11"));
        QVERIFY(w->showsModified());
        QVERIFY(w->save());
        bytes[0x10] = char(shown == u"11" ? 12 : 11);
        QCOMPARE(fixtures::readFile(f_.file), bytes);
    }

    // Another program writes the file while the window is open: without edits the window
    // reads it again by itself; with edits pending it keeps them and says so.
    void anotherProgramsWriteIsShown()
    {
        auto w = f_.open(description(), sample(), QStringLiteral("game.sav"));
        w->show();
        QByteArray changed = sample();
        changed[0x10] = char(33);
        QTest::qWait(20); // a modification time of its own
        fixtures::writeFile(f_.dir(), QStringLiteral("game.sav"), changed);
        QTRY_COMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("33"));
        QVERIFY(!w->showsModified());

        EditorFixture::typeInto(*w, QStringLiteral("Text2"), QStringLiteral("44"));
        changed[0x10] = char(55);
        QTest::qWait(20);
        fixtures::writeFile(f_.dir(), QStringLiteral("game.sav"), changed);
        QTRY_VERIFY(w->statusNotice().contains(QStringLiteral("changed on disk")));
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("33"));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("44"));
        QVERIFY(f_.platform().messages.isEmpty());
    }

    // A window taller than the screen opens no larger than the screen; its pages scroll and
    // Save and the status bar stay inside the window.
    void aTallWindowFitsTheScreen()
    {
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        auto w = f_.open(description(int(screen.height() / 12)), QByteArray(0x200, '\x01'), QStringLiteral("game.sav"));
        QVERIFY(w->sizeHint().height() > screen.height());
        w->show();
        QVERIFY(w->height() <= screen.height());
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("ScrollArea")));
        auto* save = w->controlAs<QPushButton>(QStringLiteral("Command1"));
        QVERIFY(save && save->isVisible());
        QVERIFY(w->rect().contains(QRect(save->mapTo(w.get(), QPoint()), save->size())));
        QVERIFY(w->rect().contains(w->statusBar()->geometry()));
        // A window that fits is left as it was built.
        auto small = f_.open(description(), sample(), QStringLiteral("small.sav"));
        small->show();
        QVERIFY(!small->findChild<QWidget*>(QStringLiteral("ScrollArea")));
    }
};

QB_TEST(FileViewTest)
#include "fileview_test.moc"
