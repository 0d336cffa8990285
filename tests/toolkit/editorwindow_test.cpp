// The generic editor window, driven by a small description of its own: start-up load in
// both styles, Load, Save, Cancel, Limit, arming, Back Up, second-level windows, the save
// question, and every way a save can be refused or fail.
#include "support/fixtures.h"
#include "support/editorfixture.h"
#include "support/emulatorstates.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"
#include "toolkit/numericlineedit.h"
#include "core/savefile.h"
#include "core/settings.h"
#include "toolkit/windows.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include "support/testmain.h"
#include <cerrno>

using fixtures::child;

namespace {

// The name holds a non-ASCII letter, so every settings read and write in these tests goes through
// a path outside ASCII.
const QString kSettings = QStringLiteral("Tamsk-Test\u00e9.cfg");

std::shared_ptr<const NameTable> colours()
{
    static auto t = std::make_shared<const NameTable>(
        NameTable{{{0, "Red"}, {1, "Green"}, {5, "Blue"}}, QStringLiteral("???"), 1});
    return t;
}

// Gold is a word at 0x10, typed up to 9999, on page 0. Level is one byte kept at both 0x20 and
// 0x30, capped at 99, on page 1. Colour is a name-table byte at 0x22. Command3 arms a fill of 0x40
// through 0x43 with 0xAA; the tests read back four bytes, so the end offset is inclusive.
EditorDescription testDescription(Layout layout = Layout::Menu, StartupErrors style = StartupErrors::Stop)
{
    EditorDescription s;
    s.windowName = QStringLiteral("TestEditor");
    s.caption = QStringLiteral("Test v1");
    s.layout = layout;
    s.startupErrors = style;
    s.settingsFile = kSettings;
    s.filter = {QStringLiteral("Test States (*.tst)"), QStringLiteral("*.ts*")};
    s.savedCaption = QStringLiteral("Test Game");
    s.aboutCaption = QStringLiteral("Test Hacker");
    // The CR LF stays in the text, and aboutBoxShowsTheEditorsText compares it verbatim.
    s.aboutText = QStringLiteral("About text\r\n");
    s.tabs = {QStringLiteral("General"), QStringLiteral("Hero")};
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Gold"), {0x10}, codec::unsignedWord(), 9999},
        {QStringLiteral("Text2"), QStringLiteral("Level"), {0x20, 0x30}, codec::byte(), 99, 1},
        {QStringLiteral("Combo1"), QStringLiteral("Colour"), {0x22}, codec::nameTable(colours()), std::nullopt, 1},
    };
    s.arming = {{QStringLiteral("Command3"), QStringLiteral("Fill!"),
                 [](QByteArray& image) { bytes::fill(image, 0x40, 0x43, 0xAA); }}};
    return s;
}

// A button-layout window whose Characters menu item "menuhero" opens the second-level
// window "TestHero" (a window of the test description, without a settings file).
EditorDescription withHeroWindow()
{
    // The child is a copy of the menu-layout description under another window name and with no
    // settings file. The lambda captures it by value and hands out a fresh copy each time the menu
    // item runs.
    EditorDescription child = testDescription();
    child.windowName = QStringLiteral("TestHero");
    child.settingsFile.clear();
    EditorDescription desc = testDescription(Layout::Button);
    desc.children = {{QStringLiteral("menuhero"), QStringLiteral("&Hero"),
                      [child] { return child; }}};
    return desc;
}

// The rest of the 0x50 bytes come from fixtures::patterned. So byte 0x05 and the fill area
// 0x40–0x43 hold pattern bytes, and a change to them can be seen.
QByteArray sample()
{
    QByteArray b = fixtures::patterned(0x50);
    bytes::writeWord(b, 0x10, 1234);
    bytes::writeByte(b, 0x20, 42);
    bytes::writeByte(b, 0x30, 42);
    bytes::writeByte(b, 0x22, 5);
    return b;
}

} // namespace

class EditorWindowTest : public QObject {
    Q_OBJECT

private:
    EditorFixture f_{kSettings};

    // The path is remembered before construction because the window loads the remembered file
    // while it is being built. The caller gets a raw pointer; most tests wrap it in unique_ptr.
    EditorWindow* openWith(const QString& path, EditorDescription desc = testDescription())
    {
        f_.remember(path);
        return new EditorWindow(std::move(desc));
    }

private slots:
    // game.tst is rewritten with sample() for every test, so a save in one test never leaks into
    // the next. Resetting the opener drops any launcher opener an earlier test set.
    void init()
    {
        f_.init();
        f_.file = fixtures::writeFile(f_.dir(), QStringLiteral("game.tst"), sample());
        windows::setOpener({});
    }
    // Clearing the injected fault keeps a failing write from carrying into later tests' saves.
    void cleanup()
    {
        savefile::testing::injectFault(savefile::testing::Fault::None, 0);
        f_.cleanup();
    }

    void firstStartShowsEmptyOrZeroAndWritesAnEmptySettingsLine_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("shown");
        // Stop leaves the fields empty at a first start, while Continue shows 0.
        QTest::newRow("stop") << int(StartupErrors::Stop) << QString();
        QTest::newRow("continue") << int(StartupErrors::Continue) << QStringLiteral("0");
    }
    void firstStartShowsEmptyOrZeroAndWritesAnEmptySettingsLine()
    {
        QFETCH(int, style);
        QFETCH(QString, shown);
        auto* w = new EditorWindow(testDescription(Layout::Menu, StartupErrors(style)));
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), shown);
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), shown);
        QVERIFY(f_.platform().messages.isEmpty());
        w->close();
        // Closing with no file still writes the settings file, holding only an empty line.
        QCOMPARE(fixtures::readFile(settings::pathOf(kSettings)), QByteArray("\r\n"));
    }

    void startupLoadReadsTheRememberedFile()
    {
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("1234"));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("42"));
        QCOMPARE(w->fieldText(QStringLiteral("Combo1")), QStringLiteral("Blue"));
        QVERIFY(f_.platform().messages.isEmpty());
    }

    // A missing remembered file leaves the fields empty without a message box, and the load does
    // not create the file.
    void aRememberedFileThatIsGoneIsSkippedSilently()
    {
        std::unique_ptr<EditorWindow> w(openWith(f_.dir().filePath(QStringLiteral("gone.tst"))));
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QString());
        QVERIFY(f_.platform().messages.isEmpty());
        QVERIFY(!QFile::exists(f_.dir().filePath(QStringLiteral("gone.tst"))));
    }

    void loadUsesTheDialogAndCancellingChangesNothing()
    {
        auto* w = new EditorWindow(testDescription());
        // A nullopt answer is a cancelled dialog, so no file name is taken.
        f_.platform().openAnswers.enqueue(std::nullopt);
        w->pickFile();
        QCOMPARE(w->fileName(), QString());
        QCOMPARE(f_.platform().opens.size(), 1);
        QCOMPARE(f_.platform().opens[0].title, QStringLiteral("Open"));
        // The filter list is the description's own filter followed by All Files, two entries in
        // all.
        QCOMPARE(f_.platform().opens[0].filters.size(), 2);
        QCOMPARE(f_.platform().opens[0].filters[0].pattern, QStringLiteral("*.ts*"));
        QCOMPARE(f_.platform().opens[0].filters[1].description, QStringLiteral("All Files (*.*)"));
        QCOMPARE(f_.platform().opens[0].filters[1].pattern, QStringLiteral("*.*"));

        // The answer is padded with spaces, and the window's file name still equals f_.file, so
        // the path is trimmed before use.
        f_.platform().openAnswers.enqueue(QStringLiteral("  %1  ").arg(f_.file));
        w->pickFile();
        QCOMPARE(w->fileName(), f_.file);
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("42"));
        w->close();

        // The next opening shows the same file without any dialog.
        std::unique_ptr<EditorWindow> again(new EditorWindow(testDescription()));
        QCOMPARE(again->fieldText(QStringLiteral("Text1")), QStringLiteral("1234"));
        QCOMPARE(f_.platform().opens.size(), 2);
    }

    void loadingAnUnreadableFileSaysWhy()
    {
        std::unique_ptr<EditorWindow> w(new EditorWindow(testDescription()));
        // Answering with the test folder makes the load fail on a directory, and the message says
        // so.
        f_.platform().openAnswers.enqueue(f_.dir().path());
        w->pickFile();
        QCOMPARE(f_.platform().messages.size(), 1);
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("folder")));
    }

    // The failed load must blank the fields. A later save onto the file, once it exists, must then
    // write nothing from game.tst: the blank fields leave the zeros as they are.
    void aFailedLoadLeavesNothingOfThePreviousFile()
    {
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        const QString other = f_.dir().filePath(QStringLiteral("other.tst"));
        f_.platform().openAnswers.enqueue(other);
        w->pickFile();
        QCOMPARE(f_.platform().messages.size(), 1);
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QString());
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QString());
        // Once the file appears, an untouched save must not carry the first file's values.
        const QByteArray zeros(0x50, '\0');
        fixtures::writeFile(f_.dir(), QStringLiteral("other.tst"), zeros);
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(other), zeros);
    }

    // 65535 is above Gold's typing maximum of 9999 but fits the word and is saved. Level's 7
    // reaches both of its offsets, and Red saves as code 0.
    void saveWritesFieldsToEveryOffsetAndConfirms()
    {
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("65535"));
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("7"));
        w->setFieldText(QStringLiteral("Combo1"), QStringLiteral("Red"));
        QVERIFY(w->save());
        QByteArray expected = sample();
        bytes::writeWord(expected, 0x10, 65535);
        bytes::writeByte(expected, 0x20, 7);
        bytes::writeByte(expected, 0x30, 7);
        bytes::writeByte(expected, 0x22, 0);
        QCOMPARE(fixtures::readFile(f_.file), expected);
        QCOMPARE(f_.platform().messages.size(), 1);
        QCOMPARE(f_.platform().messages[0].text, QStringLiteral("Saved!"));
        QCOMPARE(f_.platform().messages[0].caption, QStringLiteral("Test Game"));
        QCOMPARE(f_.platform().messages[0].icon, MessageIcon::Exclamation);
    }

    // Code 31 has no name and 60000 is above the maximum, yet a save with nothing edited rewrites
    // the file byte for byte. Picking Green afterwards writes its code, 1.
    void unchangedSaveIsByteIdenticalAndKeepsUnknownCodes()
    {
        QByteArray b = sample();
        bytes::writeByte(b, 0x22, 31); // no name for 31: shows "???"
        bytes::writeWord(b, 0x10, 60000); // above the typing maximum of 9999
        fixtures::writeFile(f_.dir(), QStringLiteral("game.tst"), b);
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        QCOMPARE(w->fieldText(QStringLiteral("Combo1")), QStringLiteral("???"));
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("60000"));
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), b);
        // Another name picked: its code is written.
        w->setFieldText(QStringLiteral("Combo1"), QStringLiteral("Green"));
        QVERIFY(w->save());
        QCOMPARE(quint8(fixtures::readFile(f_.file)[0x22]), quint8(1));
    }

    void aBadFieldIsNamedAndNothingIsWritten_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("empty") << "Text2" << "" << "Level";
        QTest::newRow("too big for a byte") << "Text2" << "256" << "Level";
        QTest::newRow("too big for a word") << "Text1" << "65536" << "Gold";
        // Fourteen digits is more than any 32-bit value can hold, so the check cannot rely on a
        // wrapped number.
        QTest::newRow("beyond 32 bits") << "Text1" << "99999999999999" << "Gold";
        QTest::newRow("pasted letters") << "Text2" << "12ab" << "Level";
    }
    void aBadFieldIsNamedAndNothingIsWritten()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, named);
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        // Arming first proves that a refused save also skips the armed fill; the file must still
        // equal sample().
        w->controlAs<QPushButton>(QStringLiteral("Command3"))->click(); // armed fills must not run either
        w->setFieldText(control, text);
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), sample());
        QCOMPARE(f_.platform().messages.size(), 1);
        QVERIFY2(f_.platform().lastMessage().contains(named), qPrintable(f_.platform().lastMessage()));
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("Nothing was written")));
    }

    void aFailedWriteIsReportedAndNeverConfirmed()
    {
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("9"));
        // The next write fails as if the disk were full. The file must keep sample()'s bytes, and
        // the message must name the path instead of confirming.
        savefile::testing::injectFault(savefile::testing::Fault::Write, ENOSPC);
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), sample());
        QCOMPARE(f_.platform().messages.size(), 1);
        QVERIFY(f_.platform().lastMessage() != QStringLiteral("Saved!"));
        QVERIFY(f_.platform().lastMessage().contains(f_.file));
    }

    void saveReadsTheFileAsItIsNow()
    {
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        QByteArray changed = sample();
        // Byte 0x05 lies outside every field. The save rereads the file and applies the fields to
        // the bytes as they are now, so 0x77 survives.
        changed[0x05] = char(0x77); // another program changed a byte no field covers
        fixtures::writeFile(f_.dir(), QStringLiteral("game.tst"), changed);
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(quint8(fixtures::readFile(f_.file)[0x05]), quint8(0x77));
    }

    void armingTogglesAndStaysArmedThroughSaves()
    {
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        auto* button = w->controlAs<QPushButton>(QStringLiteral("Command3"));
        QCOMPARE(button->text(), QStringLiteral("Fill!"));
        // A click arms the button and changes its caption to "OK!". The fill is applied at every
        // save while it stays armed, including after game.tst is rewritten behind the window.
        button->click();
        QCOMPARE(button->text(), QStringLiteral("OK!"));
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file).mid(0x40, 4), QByteArray(4, char(0xAA)));
        QCOMPARE(button->text(), QStringLiteral("OK!"));
        fixtures::writeFile(f_.dir(), QStringLiteral("game.tst"), sample());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file).mid(0x40, 4), QByteArray(4, char(0xAA)));
        button->click();
        QCOMPARE(button->text(), QStringLiteral("Fill!"));
        // Once disarmed, a save over a fresh sample() leaves it unchanged; no fill is written.
        fixtures::writeFile(f_.dir(), QStringLiteral("game.tst"), sample());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), sample());
    }

    void cancelRestoresEveryPageAndDoesNothingWithoutAFile()
    {
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("1"));
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("2"));
        w->cancel();
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("1234"));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("42"));

        // Removing the settings file means the next window starts with no remembered file.
        QFile::remove(settings::pathOf(kSettings));
        std::unique_ptr<EditorWindow> empty(new EditorWindow(testDescription()));
        empty->setFieldText(QStringLiteral("Text1"), QStringLiteral("5"));
        // Without a file, Cancel has nothing to reread, so the typed 5 stays. Save returns false
        // and shows no message.
        empty->cancel();
        QVERIFY(!empty->save());
        QCOMPARE(empty->fieldText(QStringLiteral("Text1")), QStringLiteral("5"));
        QVERIFY(f_.platform().messages.isEmpty());
    }

    // Limit starts checked and clamps Level at 99. Unchecked, 1234 stays as typed. Checked again,
    // the next key (12345) clamps back to 99.
    void limitSwitchesTheClamp()
    {
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        auto* level = w->controlAs<NumericLineEdit>(QStringLiteral("Text2"));
        QAction* limit = w->action(QStringLiteral("MenuFileLimit"));
        QVERIFY(limit->isChecked());
        level->clear();
        QTest::keyClicks(level, QStringLiteral("123"));
        QCOMPARE(level->text(), QStringLiteral("99"));
        limit->trigger();
        QVERIFY(!w->limitOn());
        level->clear();
        QTest::keyClicks(level, QStringLiteral("1234"));
        QCOMPARE(level->text(), QStringLiteral("1234"));
        limit->trigger();
        QTest::keyClicks(level, QStringLiteral("5"));
        QCOMPARE(level->text(), QStringLiteral("99"));
    }

    void aShortFileLoadsWhatItHoldsAndSaysSoOnce()
    {
        // 0x21 bytes hold Gold (0x10–0x11) and Level's first copy at 0x20, but not Colour at 0x22
        // or Level's copy at 0x30.
        const QString shortFile = fixtures::writeFile(f_.dir(), QStringLiteral("short.tst"), sample().left(0x21));
        std::unique_ptr<EditorWindow> w(openWith(shortFile));
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("1234"));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("42"));
        QCOMPARE(w->fieldText(QStringLiteral("Combo1")), QStringLiteral("(not in file)"));
        QCOMPARE(f_.platform().messages.size(), 1);
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("shorter")));
        // Level is written at 0x20; its copy at 0x30 lies past the end and a save never
        // makes the file longer. The colour past the end is not in the file.
        QVERIFY(!w->control(QStringLiteral("Combo1"))->isEnabled());
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("3"));
        QVERIFY(w->save());
        const QByteArray after = fixtures::readFile(shortFile);
        // The file stays 0x21 bytes long. Only 0x20 changes, to 3, and the first 0x20 bytes match
        // sample().
        QCOMPARE(after.size(), 0x21);
        QCOMPARE(quint8(after[0x20]), quint8(3));
        QCOMPARE(after.left(0x20), sample().left(0x20));
    }

    void exitEndsTheProgramWithoutWritingSettings()
    {
        std::unique_ptr<EditorWindow> w(new EditorWindow(testDescription()));
        // Exit ends the program through the platform once. Unlike close, it writes no settings
        // file.
        w->action(QStringLiteral("MenuFileExit"))->trigger();
        QCOMPARE(f_.platform().endProgramCalls, 1);
        QVERIFY(!QFile::exists(settings::pathOf(kSettings)));
    }

    void aboutBoxShowsTheEditorsText()
    {
        std::unique_ptr<EditorWindow> w(new EditorWindow(testDescription()));
        w->action(QStringLiteral("MenuHelpAbout"))->trigger();
        QCOMPARE(f_.platform().messages.size(), 1);
        QCOMPARE(f_.platform().messages[0].caption, QStringLiteral("Test Hacker"));
        QCOMPARE(f_.platform().messages[0].icon, MessageIcon::Information);
        QCOMPARE(f_.platform().messages[0].text, QStringLiteral("About text\r\n"));
    }

    void closingReturnsToTheLauncher()
    {
        // Only openings of "form1" are counted. Each call still returns a new top-level QWidget,
        // and the loop below closes those once the test ends.
        int launcherOpenings = 0;
        windows::setOpener([&](const QString& name) -> QWidget* {
            launcherOpenings += name == u"form1";
            return new QWidget;
        });
        auto* w = openWith(f_.file);
        w->show();
        w->close();
        QCOMPARE(launcherOpenings, 1);
        // Closing also stores the open file as the settings line.
        QCOMPARE(settings::readLine(kSettings), std::optional<QString>(f_.file));
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName().isEmpty() && top->isVisible())
                top->close();
    }

    // With the file name box on, the box exists but is hidden. Command2 without a file answers
    // with the "Load a file first!" message and CheckCommonDialog reads "None". After Command1
    // loads a file, the box holds its path and CheckCommonDialog is empty.
    void buttonLayoutNeedsAFileFirst()
    {
        EditorDescription desc = testDescription(Layout::Button, StartupErrors::Continue);
        desc.hasFileNameBox = true;
        std::unique_ptr<EditorWindow> w(new EditorWindow(desc));
        QVERIFY(w->control(QStringLiteral("OpenThisFile")));
        QVERIFY(!w->control(QStringLiteral("OpenThisFile"))->isVisible());
        w->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        QCOMPARE(f_.platform().messages.size(), 1);
        QCOMPARE(f_.platform().messages[0].text, QStringLiteral("Load a file first!"));
        QCOMPARE(f_.platform().messages[0].caption, QStringLiteral("Quillbyte!"));
        QCOMPARE(f_.platform().messages[0].icon, MessageIcon::None);
        QCOMPARE(w->CheckCommonDialog(), QStringLiteral("None"));

        f_.platform().openAnswers.enqueue(f_.file);
        w->controlAs<QPushButton>(QStringLiteral("Command1"))->click();
        QCOMPARE(qobject_cast<QLineEdit*>(w->control(QStringLiteral("OpenThisFile")))->text(), f_.file);
        QCOMPARE(w->CheckCommonDialog(), QString());
    }

    // With Back Up checked, each save first copies the file's bytes before that save to .bak,
    // replacing the stale backup. The second save's .bak therefore holds the first save's result.
    void backUpKeepsThePreviousBytesAndItsItemToggles()
    {
        EditorDescription desc = testDescription(Layout::Button);
        desc.hasBackUp = true;
        desc.backUpCheckedAtStart = true;
        std::unique_ptr<EditorWindow> w(openWith(f_.file, desc));
        QAction* backUp = w->action(QStringLiteral("menufilebackup"));
        QVERIFY(backUp->isChecked());
        fixtures::writeFile(f_.dir(), QStringLiteral("game.tst.bak"), "old backup");
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("1"));
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file + QStringLiteral(".bak")), sample());
        const QByteArray afterFirst = fixtures::readFile(f_.file);
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("2"));
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file + QStringLiteral(".bak")), afterFirst);

        // Unchecked, a save makes no .bak; checking it again turns it back on.
        backUp->trigger();
        QVERIFY(!w->backUpOn());
        QFile::remove(f_.file + QStringLiteral(".bak"));
        QVERIFY(w->save());
        QVERIFY(!QFile::exists(f_.file + QStringLiteral(".bak")));
        backUp->trigger();
        QVERIFY(w->backUpOn());
    }

    // Before a file is loaded, the child menu item only shows a message. After a load, it hides
    // the main window and opens the child on the same file, and closing the child shows the main
    // window again.
    void childWindowsHideTheMainWindowAndReturnToIt()
    {
        const EditorDescription desc = withHeroWindow();
        auto* w = new EditorWindow(desc);
        w->show();
        w->action(QStringLiteral("menuhero"))->trigger();
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Load a file first!"));
        QVERIFY(w->isVisible());

        f_.platform().openAnswers.enqueue(f_.file);
        w->pickFile();
        w->action(QStringLiteral("menuhero"))->trigger();
        QVERIFY(!w->isVisible());
        // Activation may not have reached the child yet, so the top-level widgets are searched by
        // the child's window name as a fallback.
        auto* hero = qobject_cast<EditorWindow*>(QApplication::activeWindow() ? QApplication::activeWindow() : nullptr);
        if (!hero) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == u"TestHero")
                    hero = qobject_cast<EditorWindow*>(top);
        }
        QVERIFY(hero);
        QCOMPARE(hero->fileName(), f_.file);
        QCOMPARE(hero->fieldText(QStringLiteral("Text2")), QStringLiteral("42"));
        hero->close();
        QVERIFY(w->isVisible());
        // The child has no settings file of its own.
        QCOMPARE(QDir(f_.dir().path()).entryList({QStringLiteral("*.cfg")}).size(), 0);
        // w came from new without an owner, so the test deletes it.
        delete w;
    }

    // A main window and its second-level window on one file: a write by one is taken in
    // by the other. Its untouched boxes show what was written, its pending edits stay and
    // its next save asks nothing; only a write by another program still asks.
    void windowsOfOneEditorShareTheirWrites_data()
    {
        QTest::addColumn<QString>("mainField");
        QTest::addColumn<QString>("mainEdit");
        QTest::addColumn<QString>("heroField");
        QTest::addColumn<QString>("heroEdit");
        // gold and level are the values expected in the file after the main window's own save,
        // with Level at both offsets.
        QTest::addColumn<quint16>("gold");
        QTest::addColumn<quint8>("level");
        QTest::newRow("different fields") << "Text2" << "7" << "Text1" << "555" << quint16(555) << quint8(7);
        // Both windows edit Level here. The hero's 9 is written first, then the main window's
        // pending 7 overwrites it, and Gold keeps 1234.
        QTest::newRow("the same field: the main window's pending edit is saved last")
            << "Text2" << "7" << "Text2" << "9" << quint16(1234) << quint8(7);
    }
    void windowsOfOneEditorShareTheirWrites()
    {
        QFETCH(QString, mainField);
        QFETCH(QString, mainEdit);
        QFETCH(QString, heroField);
        QFETCH(QString, heroEdit);
        QFETCH(quint16, gold);
        QFETCH(quint8, level);
        const EditorDescription desc = withHeroWindow();
        std::unique_ptr<EditorWindow> w(openWith(f_.file, desc));
        w->show();
        w->setFieldText(mainField, mainEdit);
        w->action(QStringLiteral("menuhero"))->trigger();
        // findOpen looks the child up by its window name among the open editor windows.
        EditorWindow* hero = EditorWindow::findOpen(QStringLiteral("TestHero"));
        QVERIFY(hero);
        hero->setFieldText(heroField, heroEdit);
        QVERIFY(hero->save());
        hero->close();
        QVERIFY(w->isVisible());

        // Untouched boxes show the hero window's write; the pending edit is still there.
        const QString heroShown = heroField == mainField ? mainEdit : heroEdit;
        // When both windows edited the same field, the main window keeps showing its own pending
        // edit, not the hero's write.
        QCOMPARE(w->fieldText(heroField), heroShown);
        QCOMPARE(w->fieldText(mainField), mainEdit);
        QVERIFY(w->control(mainField)->property("changed").toBool());
        // The hero's field is marked only when it is also the field the main window edited itself.
        QCOMPARE(w->control(heroField)->property("changed").toBool(), heroField == mainField);
        QVERIFY(w->showsModified());

        f_.platform().messages.clear();
        QVERIFY(w->save());
        // The file was written by a window of the same editor, so the save asks nothing and only
        // confirms.
        QCOMPARE(f_.platform().messages.size(), 1); // no question, only the confirmation
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Saved!"));
        QByteArray expected = sample();
        bytes::writeWord(expected, 0x10, gold);
        bytes::writeByte(expected, 0x20, level);
        bytes::writeByte(expected, 0x30, level);
        QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));

        // Another program's write is still a question.
        after[0x05] = char(0x77);
        fixtures::writeFile(f_.dir(), QStringLiteral("game.tst"), after);
        // No answer is queued for the question, the save is refused, and the file keeps the other
        // program's change byte for byte.
        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("1"));
        QVERIFY(!w->save()); // answered No
        QVERIFY2(f_.platform().lastMessage().contains(QStringLiteral("has changed since it was read")),
                 qPrintable(f_.platform().lastMessage()));
        QCOMPARE(fixtures::readFile(f_.file), after);
    }

    // The armed state is the window's own: the caption only shows it.
    void armingIsNotReadFromTheCaption()
    {
        std::unique_ptr<EditorWindow> w(openWith(f_.file));
        auto* button = w->controlAs<QPushButton>(QStringLiteral("Command3"));
        button->setText(QStringLiteral("OK!"));
        QVERIFY(!w->isArmed(QStringLiteral("Command3")));
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), sample());
        w->setArmed(QStringLiteral("Command3"), true);
        QCOMPARE(button->text(), QStringLiteral("OK!"));
        button->setText(QStringLiteral("Fill!"));
        QVERIFY(w->isArmed(QStringLiteral("Command3")));
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file).mid(0x40, 4), QByteArray(4, char(0xAA)));
        button->click(); // disarms, whatever the caption said
        QVERIFY(!w->isArmed(QStringLiteral("Command3")));
        QCOMPARE(button->text(), QStringLiteral("Fill!"));
    }

    void buttonLayoutAboutIsAWindowThatReturns()
    {
        auto* w = new EditorWindow(testDescription(Layout::Button));
        w->show();
        // In the button layout, About hides the main window and shows a window named after the
        // editor's window name with "about" appended. Closing it brings the main window back.
        w->action(QStringLiteral("menufileAbout"))->trigger();
        QVERIFY(!w->isVisible());
        QWidget* about = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"TestEditorabout" && top->isVisible())
                about = top;
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("Note/About"));
        about->close();
        QVERIFY(w->isVisible());
        delete w;
    }

    void saveQuestionOnClose_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("written");
        QTest::newRow("unchanged: no question") << false << int(MessageAnswer::Yes) << 0 << false;
        QTest::newRow("changed, No") << true << int(MessageAnswer::No) << 1 << false;
        QTest::newRow("changed, Yes") << true << int(MessageAnswer::Yes) << 1 << true;
    }
    // With askToSaveOnClose, closing after an edit asks one Yes/No/Cancel question, and Yes writes
    // Level 3 so the file differs from sample(). Questions are counted by their buttons. The
    // settings line is written whatever the answer.
    void saveQuestionOnClose()
    {
        QFETCH(bool, edit);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(bool, written);
        EditorDescription desc = testDescription();
        desc.askToSaveOnClose = true;
        auto* w = openWith(f_.file, desc);
        if (edit)
            w->setFieldText(QStringLiteral("Text2"), QStringLiteral("3"));
        f_.platform().yesNoAnswers.enqueue(MessageAnswer(answer));
        w->close();
        int asked = 0;
        for (const RecordedMessage& m : f_.platform().messages)
            if (m.buttons == MessageButtons::YesNoCancel) {
                ++asked;
                QCOMPARE(m.text, QStringLiteral("Do you want to save changes?"));
                QCOMPARE(m.caption, QStringLiteral("Save?"));
            }
        QCOMPARE(asked, questions);
        QCOMPARE(fixtures::readFile(f_.file) != sample(), written);
        QCOMPARE(settings::readLine(kSettings), std::optional<QString>(f_.file)); // written either way
    }

    // With saveInFileMenu there is no Command1 button. The Save item stays disabled until a file
    // is loaded, whether it is picked in the dialog or remembered at start.
    void saveMenuItemWaitsForAFile()
    {
        EditorDescription desc = testDescription();
        desc.saveInFileMenu = true;
        std::unique_ptr<EditorWindow> w(new EditorWindow(desc));
        QAction* save = w->action(QStringLiteral("MenuFileSave"));
        QVERIFY(save && !save->isEnabled());
        QVERIFY(!w->control(QStringLiteral("Command1")));
        f_.platform().openAnswers.enqueue(f_.file);
        w->pickFile();
        QVERIFY(save->isEnabled());
        std::unique_ptr<EditorWindow> remembered(openWith(f_.file, desc));
        QVERIFY(remembered->action(QStringLiteral("MenuFileSave"))->isEnabled());
    }

    // With the tabs cleared, everything lands on page 0. Label1 takes row 0. Text9, which names
    // Text1 as the row it follows, sits right after it with Label9 on the same row, and that
    // pushes Text2 down to row 3.
    void staticRowsStandWhereTheDescriptionPlacesThem()
    {
        EditorDescription desc = testDescription();
        desc.tabs.clear();
        for (FieldRow& f : desc.fields)
            f.page = 0;
        desc.statics = {
            {StaticRow::Kind::Label, QStringLiteral("Label1"), QStringLiteral("Title")},
            {StaticRow::Kind::TextBox, QStringLiteral("Text9"), QStringLiteral("fixed"), 0, false, QStringLiteral("Note"),
             QStringLiteral("Label9"), QStringLiteral("Text1")},
        };
        std::unique_ptr<EditorWindow> w(new EditorWindow(desc));
        auto* grid = qobject_cast<QGridLayout*>(w->page(0)->layout());
        // The row is read back through the grid's getItemPosition for the control's index in the
        // layout.
        const auto rowOf = [&](const QString& name) {
            int row = -1, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(w->control(name)), &row, &column, &rowSpan, &columnSpan);
            return row;
        };
        QCOMPARE(rowOf(QStringLiteral("Label1")), 0);
        QCOMPARE(rowOf(QStringLiteral("Text1")), 1);
        QCOMPARE(rowOf(QStringLiteral("Text9")), 2);
        QCOMPARE(rowOf(QStringLiteral("Label9")), 2);
        QCOMPARE(rowOf(QStringLiteral("Text2")), 3);
        QVERIFY(!w->control(QStringLiteral("Text9"))->isEnabled());
    }

    // The caption beside a control, by the control's name: the label the row was built
    // with (never the field's message name), on the control's row; none where the row has
    // no caption.
    void labelOfGivesTheCaptionBesideAControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption"); // empty: none
        QTest::newRow("number box") << "Text1" << "Gold";
        QTest::newRow("with a message name") << "Text2" << "Level";
        QTest::newRow("list") << "Combo1" << "Colour";
        QTest::newRow("static row with a caption") << "Text9" << "Note";
        QTest::newRow("static row without one") << "Label1" << "";
        QTest::newRow("check box: its caption is its own") << "Check1" << "";
        QTest::newRow("arming button") << "Command3" << "";
        QTest::newRow("no such control") << "Text99" << "";
    }
    void labelOfGivesTheCaptionBesideAControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, caption);
        EditorDescription desc = testDescription();
        desc.tabs.clear();
        for (FieldRow& f : desc.fields)
            f.page = 0;
        // A message name that differs from the caption shows that the label uses the row's
        // caption, "Level".
        desc.fields[1].messageName = QStringLiteral("Hero Level");
        desc.fields.append({QStringLiteral("Check1"), QStringLiteral("Lamp"), {0x23}, codec::checkByte(0x80)});
        desc.statics = {
            {StaticRow::Kind::Label, QStringLiteral("Label1"), QStringLiteral("Title")},
            {StaticRow::Kind::TextBox, QStringLiteral("Text9"), QStringLiteral("fixed"), 0, true, QStringLiteral("Note"),
             QStringLiteral("Label9"), QStringLiteral("Text1")},
        };
        std::unique_ptr<EditorWindow> w(new EditorWindow(desc));
        QLabel* label = w->labelOf(control);
        if (caption.isEmpty()) {
            QVERIFY(!label);
            return;
        }
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->buddy(), w->control(control));
        auto* grid = qobject_cast<QGridLayout*>(w->page(0)->layout());
        const auto place = [&](QWidget* widget) {
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
            return QPoint(column, row);
        };
        // The caption sits in column 0 of the control's row, and the control sits in column 1.
        QCOMPARE(place(label), QPoint(0, place(w->control(control)).y()));
        QCOMPARE(place(w->control(control)).x(), 1);
    }

    // Dropping a file loads it as Load would; anything but a local file is refused.
    void droppingAFileLoadsIt()
    {
        std::unique_ptr<EditorWindow> w(new EditorWindow(testDescription(Layout::Button)));
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("5"));
        QMimeData remote;
        remote.setUrls({QUrl(QStringLiteral("https://example.org/game.tst"))});
        QDragEnterEvent refused(QPoint(1, 1), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &refused);
        QVERIFY(!refused.isAccepted());

        QMimeData local;
        local.setUrls({QUrl::fromLocalFile(f_.file)});
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &local, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &local, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &drop);
        QCOMPARE(w->fileName(), f_.file);
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("42"));
        QCOMPARE(w->fieldText(QStringLiteral("Combo1")), QStringLiteral("Blue"));
        QVERIFY(f_.platform().opens.isEmpty());
    }

    // A console's editor also opens other emulators' states: their filter comes between its
    // own and All Files, and the fields such a state cannot hold are disabled and say why
    // until a file that holds them is loaded.
    void otherEmulatorsStatesShowWhatTheyHold()
    {
        EditorDescription desc = testDescription();
        desc.machine = fileadapters::Machine::SuperNintendo;
        // Gold is written at work-RAM offset 0x10 in the foreign state and is expected to show, so
        // this native offset is read from there. Level and Colour lie below 0xC13 and cannot be
        // held by that state.
        desc.fields[0].offsets = {0xC13 + 0x10}; // Gold, in work RAM; the others lie before it
        std::unique_ptr<EditorWindow> w(new EditorWindow(desc));
        QByteArray ram = emulatorstates::workRam(0x20000);
        bytes::writeWord(ram, 0x10, 4321);
        const QString foreign = f_.write(QStringLiteral("game.000"), emulatorstates::gzip(emulatorstates::snes9x(ram)));
        f_.platform().openAnswers.enqueue(foreign);
        w->pickFile();
        const QList<FileFilter> filters = f_.platform().opens.value(0).filters;
        QCOMPARE(filters.size(), 3);
        QCOMPARE(filters[0].pattern, QStringLiteral("*.ts*"));
        // The middle filter gathers the other states' patterns, between the description's own
        // filter and All Files.
        QVERIFY(filters[1].pattern.contains(QStringLiteral("*.000")) && filters[1].pattern.contains(QStringLiteral("*.state*")));
        QCOMPARE(filters[2].pattern, QStringLiteral("*.*"));

        QVERIFY(f_.platform().messages.isEmpty());
        QCOMPARE(w->statusNotice(), QStringLiteral("snes9x state (gzip)"));
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("4321"));
        QWidget* level = w->control(QStringLiteral("Text2"));
        QVERIFY(w->control(QStringLiteral("Text1"))->isEnabled());
        QVERIFY(!level->isEnabled());
        QVERIFY2(level->toolTip().contains(QStringLiteral("snes9x state")), qPrintable(level->toolTip()));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("(not in file)"));

        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("77"));
        QVERIFY(w->save());
        bytes::writeWord(ram, 0x10, 77);
        // After unwrapping, the saved state must equal the same RAM with 77 at 0x10, so only Gold
        // changed inside the compressed state.
        QCOMPARE(emulatorstates::unwrapAll(fixtures::readFile(foreign)), emulatorstates::snes9x(ram));

        // Loading the native file enables Level again, drops the foreign-state tooltip and shows
        // 42.
        w->openFile(f_.file);
        QVERIFY(level->isEnabled());
        QVERIFY2(!level->toolTip().contains(QStringLiteral("snes9x")), qPrintable(level->toolTip()));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("42"));
    }

    // The window, pages, fields, buttons and menu actions are found by these fixed object names,
    // the names control() and action() lookups rely on.
    void controlsCarryTheirDesignerNames()
    {
        std::unique_ptr<EditorWindow> w(new EditorWindow(testDescription()));
        QCOMPARE(w->objectName(), QStringLiteral("TestEditor"));
        for (const char* name : {"TabStrip1", "Picture1(0)", "Picture1(1)", "Text1", "Text2", "Combo1", "Command1",
                                 "Command2", "Command3"})
            QVERIFY2(w->findChild<QWidget*>(QLatin1String(name)), name);
        for (const char* name : {"MenuFile", "MenuFileLoad", "MenuFileLimit", "MenuFileExit", "MenuHelp", "MenuHelpAbout"})
            QVERIFY2(w->findChild<QAction*>(QLatin1String(name)), name);
    }
};

// The class is registered with widgets set, so it runs under a QApplication; its windows are
// shown, activated and sent drag and drop events.
QB_TEST(EditorWindowTest)
#include "editorwindow_test.moc"
