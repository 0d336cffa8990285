/*
 * Tests the PaintBrawl editor of Player.dat inside a temporary Wine prefix. init points WINEPREFIX
 * at a fresh folder and makes a patterned 0x300-byte `original`; open() writes it as Player.dat
 * and opens the window by name. Each test then drives boxes, buttons and menu actions with QTest
 * and checks the file bytes, any .bak copy and the messages ScriptedPlatform recorded. cleanup
 * closes every window over several rounds, runs deferred deletions and clears any injected save
 * fault before the prefix is removed.
 */
#include "editors/pc/paintbrawl.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/scriptedplatform.h"
#include "core/savefile.h"
#include "toolkit/windows.h"
#include "core/winepath.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"
#include <cerrno>

using fixtures::child;

namespace {

// The install folder relative to the prefix, in its exact spelling. writePlayerFile and the
// folder-in-the-way row create it.
const char* const installFolder = "drive_c/Program Files/HeadGames/PaintBrawl/current";

// Returns the first visible top-level widget with this objectName, or nullptr. The launcher test
// uses it to wait for the editor and check whether the launcher is shown.
QWidget* shown(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

// Byte positions where two images differ.
QList<qsizetype> differences(const QByteArray& a, const QByteArray& b)
{
    // Scans up to the longer length, so every index past the end of the shorter array counts.
    // Example: a 3-byte and a 5-byte array that share their first 3 bytes give {3, 4}.
    QList<qsizetype> out;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            out << i;
    return out;
}

} // namespace

class PaintBrawlTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registry::install(); }
    void init()
    {
        // Each test gets its own prefix. Because WINEPREFIX points there, playerFilePath()
        // resolves inside it.
        prefix = std::make_unique<QTemporaryDir>();
        qputenv("WINEPREFIX", prefix->path().toLocal8Bit());
        platform = std::make_unique<ScriptedPlatform>();
        original = fixtures::patterned(0x300);
    }
    void cleanup()
    {
        // Closing the editor shows a launcher, which is closed in the next round.
        for (int round = 0; round < 3; ++round)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->close();
        // Delivers pending deferred deletions now, so windows closed above are destroyed before
        // the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Clears the write fault failedWriteIsNotCheated injects, so it cannot carry into later
        // tests.
        savefile::testing::injectFault(savefile::testing::Fault::None, 0);
        platform.reset();
        prefix.reset();
    }

    void playerFileLivesInTheWinePrefix()
    {
        // With nothing on disk, the path uses the install folder's exact spelling.
        QCOMPARE(paintbrawl::playerFilePath(),
                 prefix->path() + "/drive_c/Program Files/HeadGames/PaintBrawl/current/Player.dat");
        // Windows ignores case; an install whose folders are spelled otherwise is found.
        QVERIFY(QDir(prefix->path()).mkpath("drive_c/program files/HEADGAMES/paintbrawl/Current"));
        fixtures::writeFile(*prefix, "drive_c/program files/HEADGAMES/paintbrawl/Current/player.DAT", original);
        // Once a differently cased file exists, the same call returns the spelling found on disk.
        QCOMPARE(paintbrawl::playerFilePath(),
                 prefix->path() + "/drive_c/program files/HEADGAMES/paintbrawl/Current/player.DAT");
        // A drive other than C: maps through dosdevices with the drive letter in lower case.
        QCOMPARE(wineHostPath("D:\\Games\\x.dat"), prefix->path() + "/dosdevices/d:/Games/x.dat");
        // With WINEPREFIX empty, the prefix falls back to ~/.wine.
        qputenv("WINEPREFIX", "");
        QCOMPARE(wineHostPath("C:\\x.dat"), QDir::homePath() + "/.wine/drive_c/x.dat");
    }

    // Each player's salary is followed by three skills 4 bytes apart, and players are 0x50 apart.
    // Player 8's salary is 0xB9 + 7 × 0x50 = 0x2E9, and its skill 3 is at 0x2E9 + 0xC = 0x2F5.
    void boxesShowTheirBytes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("offset");
        QTest::newRow("player 1 salary") << "Text25" << 0xB9;
        QTest::newRow("player 1 skill 1") << "Text1" << 0xBD;
        QTest::newRow("player 1 skill 3") << "Text3" << 0xC5;
        QTest::newRow("player 3 salary") << "Text27" << 0x159;
        QTest::newRow("player 3 skill 1") << "Text7" << 0x15D;
        QTest::newRow("player 3 skill 2") << "Text8" << 0x161;
        QTest::newRow("player 3 skill 3") << "Text9" << 0x165;
        QTest::newRow("player 8 salary") << "Text32" << 0x2E9;
        QTest::newRow("player 8 skill 3") << "Text24" << 0x2F5;
    }
    void boxesShowTheirBytes()
    {
        QFETCH(QString, box);
        QFETCH(int, offset);
        // The byte is changed before open(), so the window loads the altered file.
        original[offset] = char(200); // above a skill's 10: shown as stored
        QWidget* w = open();
        QCOMPARE(child<QLineEdit>(w, box)->text(), QStringLiteral("200"));
        QVERIFY(child<QPushButton>(w, "Command2")->isEnabled());
        // A file of full size shows no load hint, and the status line shows the path that was
        // read.
        QVERIFY(!child<QLabel>(w, "LoadHint")->isVisibleTo(w));
        QCOMPARE(child<QLabel>(w, "StatusFile")->text(), path());
        QCOMPARE(platform->messages.size(), 0);
    }

    void editWritesTheBoxesAndOnlyThem()
    {
        QWidget* w = open();
        setBox(w, "Text8", "7");    // player 3 skill 2
        setBox(w, "Text27", "200"); // player 3 salary
        setBox(w, "Text32", "0");   // player 8 salary
        QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);

        const QByteArray now = fixtures::readFile(path());
        // Only the three edited boxes change bytes, and each holds the typed value.
        QCOMPARE(differences(original, now), (QList<qsizetype>{0x159, 0x161, 0x2E9}));
        QCOMPARE(quint8(now[0x161]), quint8(7));
        QCOMPARE(quint8(now[0x159]), quint8(200));
        QCOMPARE(quint8(now[0x2E9]), quint8(0));
        expectCheated();
        // Back Up is checked at start: the file as it was before the command.
        QCOMPARE(fixtures::readFile(path() + ".bak"), original);
    }

    void editUnchangedLeavesTheFileIdentical()
    {
        QWidget* w = open();
        // Saving with no edit writes the loaded values back, so the file stays byte-for-byte
        // identical and the command still reports success.
        QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
        QCOMPARE(fixtures::readFile(path()), original);
        expectCheated();
    }

    void maxOutMoneyChangesExactlyThreeBytes()
    {
        QWidget* w = open();
        setBox(w, "Text25", "1"); // not written by this command
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        const QByteArray now = fixtures::readFile(path());
        // Command1 writes only 0x51 to 0x53; the salary typed into Text25 is not written.
        QCOMPARE(differences(original, now), (QList<qsizetype>{0x51, 0x52, 0x53}));
        QCOMPARE(now.mid(0x51, 3), QByteArray("\x7F\x96\x98", 3));
        expectCheated();
    }

    void backUpToggles()
    {
        QWidget* w = open();
        QAction* backup = w->findChild<QAction*>("menufilebackup");
        QVERIFY(backup->isChecked());
        backup->trigger();
        QVERIFY(!backup->isChecked());
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        // With Back Up unchecked no .bak appears.
        QVERIFY(!QFile::exists(path() + ".bak"));
        backup->trigger();
        QVERIFY(backup->isChecked());
        const QByteArray beforeSecond = fixtures::readFile(path());
        setBox(w, "Text1", "3");
        QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
        // Once Back Up is checked again, the .bak holds the file as the first command left it, not
        // `original`.
        QCOMPARE(fixtures::readFile(path() + ".bak"), beforeSecond);
    }

    void skillBoxesAreHeldAtTen_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownText");
        // A leading number above 10 is held at 10 and the rest of the text is kept. Example:
        // typing "0011" gives "0", "00", "001", then "0011", whose value 11 becomes "10". "12ab"
        // becomes "10ab", text with no leading number is left alone, and salary boxes are not
        // held.
        QTest::newRow("skill 15") << "Text1" << "15" << "10";
        QTest::newRow("skill 10 stays") << "Text14" << "10" << "10";
        QTest::newRow("skill long number") << "Text24" << "99999999999999999999" << "10";
        QTest::newRow("skill leading zeros") << "Text2" << "0011" << "10";
        QTest::newRow("skill number then text") << "Text3" << "12ab" << "10ab";
        QTest::newRow("skill text stays") << "Text5" << "abc" << "abc";
        QTest::newRow("salary 200 stays") << "Text25" << "200" << "200";
    }
    void skillBoxesAreHeldAtTen()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shownText);
        QWidget* w = open();
        auto* edit = child<QLineEdit>(w, box);
        // The box holds the loaded value, so it is emptied before typing.
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shownText);
        // The cursor must end after the shown text, so further typing appends.
        QCOMPARE(edit->cursorPosition(), int(shownText.size()));
    }

    void badBoxWritesNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        // Each row names the player, the field and the box, which the error message must contain.
        QTest::newRow("salary above a byte") << "Text27" << "300" << "Player 3, Salary (Text27)";
        QTest::newRow("empty skill") << "Text1" << "" << "Player 1, Skill #1 (Text1)";
        QTest::newRow("letters") << "Text24" << "abc" << "Player 8, Skill #3 (Text24)";
        QTest::newRow("negative") << "Text30" << "-1" << "Player 6, Salary (Text30)";
    }
    void badBoxWritesNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, named);
        QWidget* w = open();
        // Every box is checked before anything is written, so the earlier good change, the file
        // and any .bak all stay as they were.
        setBox(w, "Text2", "5"); // a good change before the bad box: not written either
        setBox(w, box, text);
        QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
        QCOMPARE(fixtures::readFile(path()), original);
        QVERIFY(!QFile::exists(path() + ".bak"));
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY2(platform->lastMessage().contains(named), qPrintable(platform->lastMessage()));
        QVERIFY(platform->lastMessage().contains("Nothing was written"));
    }

    void failedWriteIsNotCheated()
    {
        QWidget* w = open();
        // The next save fails as if the disk were full (ENOSPC). The file stays as it was, and the
        // one message names Player.dat rather than reporting success.
        savefile::testing::injectFault(savefile::testing::Fault::Write, ENOSPC);
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
        QCOMPARE(fixtures::readFile(path()), original);
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY2(platform->lastMessage().contains("Player.dat"), qPrintable(platform->lastMessage()));
        QVERIFY(platform->lastMessage() != "Cheated!");
    }

    void unreadableFileDisablesBothButtons_data()
    {
        QTest::addColumn<bool>("folderInstead");
        QTest::newRow("not installed") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void unreadableFileDisablesBothButtons()
    {
        QFETCH(bool, folderInstead);
        if (folderInstead)
            QVERIFY(QDir(prefix->path()).mkpath(QString::fromLatin1(installFolder) + "/Player.dat"));
        // Opens without writePlayerFile, so no file is written first.
        QWidget* w = windows::open("PaintBrawl");
        QVERIFY(!child<QPushButton>(w, "Command1")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Command2")->isEnabled());
        auto* hint = child<QLabel>(w, "LoadHint");
        QVERIFY(hint->isVisibleTo(w));
        QVERIFY2(hint->text().contains("Player.dat"), qPrintable(hint->text()));
        QCOMPARE(child<QLineEdit>(w, "Text1")->text(), QString());
        QCOMPARE(platform->messages.size(), 0);
        // Opening the editor must not create a file: the path is either missing or the folder the
        // row made.
        QVERIFY(!QFile::exists(path()) || QFileInfo(path()).isDir()); // reading created nothing
    }

    void shortFileLoadsWhatItHolds()
    {
        // A 0x100-byte file covers 0xBD (Text1) but not 0x15D (Text7), which stays empty. Command1
        // stays enabled, and the hint reports the 256 bytes read.
        original = fixtures::patterned(0x100);
        QWidget* w = open();
        QCOMPARE(child<QLineEdit>(w, "Text1")->text(), QString::number(quint8(original[0xBD])));
        QCOMPARE(child<QLineEdit>(w, "Text7")->text(), QString()); // 0x15D lies past the end
        QVERIFY(child<QPushButton>(w, "Command1")->isEnabled());
        auto* hint = child<QLabel>(w, "LoadHint");
        QVERIFY(hint->isVisibleTo(w));
        QVERIFY2(hint->text().contains("256 bytes"), qPrintable(hint->text()));
    }

    void opensFromTheLauncherAndReturnsToIt()
    {
        writePlayerFile();
        QWidget* launcher = windows::showLauncher();
        QAction* entry = launcher->findChild<QAction*>("MenuEditorsComputerPaintBrawl");
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        // Waits until the editor is shown and the launcher ("form1") is hidden.
        QTRY_VERIFY(shown("PaintBrawl") && !shown("form1"));
        QWidget* w = shown("PaintBrawl");
        QCOMPARE(w->windowTitle(), QStringLiteral("PaintBrawl v1.0"));
        // Exit with nothing edited ends the program once without asking; closing the window brings
        // the launcher back.
        w->findChild<QAction*>("menufileexit")->trigger();
        QCOMPARE(platform->endProgramCalls, 1);
        w->close();
        QVERIFY(shown("form1"));
        QCOMPARE(platform->messages.size(), 0); // nothing asked, nothing saved
        QCOMPARE(fixtures::readFile(path()), original);
    }

    // Closing the window or Exit with an edited box asks Save / Discard / Cancel; with no
    // edit nothing is asked.
    void unsavedEditsAreNeverLostWithoutAQuestion_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer");
        for (const bool exit : {false, true}) {
            const char* way = exit ? "Exit" : "close box";
            QTest::addRow("%s, nothing edited", way) << exit << false << int(MessageAnswer::Discard);
            QTest::addRow("%s, Save", way) << exit << true << int(MessageAnswer::Save);
            QTest::addRow("%s, Discard", way) << exit << true << int(MessageAnswer::Discard);
            QTest::addRow("%s, Cancel", way) << exit << true << int(MessageAnswer::Cancel);
        }
    }
    // An edit stores 200 at 0x159 and one answer is queued. Example "Exit, Cancel": the question
    // is asked, endProgram is not called, the box still reads 200 and the file keeps its old byte.
    // For Save, the byte becomes 200 and the last message is "Cheated!".
    void unsavedEditsAreNeverLostWithoutAQuestion()
    {
        QFETCH(bool, exit);
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QWidget* w = open();
        // Shows the window so the close-box rows can check afterwards whether it stayed visible.
        w->show();
        if (edited)
            setBox(w, "Text27", "200"); // player 3 salary
        platform->unsavedAnswers.enqueue(MessageAnswer(answer));
        if (exit)
            w->findChild<QAction*>("menufileexit")->trigger();
        else
            w->close();

        const bool asked = !platform->messages.isEmpty() && platform->messages[0].buttons == MessageButtons::SaveDiscardCancel;
        QCOMPARE(asked, edited);
        if (asked)
            QCOMPARE(platform->messages[0].text,
                     QStringLiteral("Save your changes to \"Player.dat\"?\n\nIf you do not save them, they are lost."));
        const bool stays = edited && answer == int(MessageAnswer::Cancel);
        // For Exit, staying means endProgram was never called; for the close box, it means the
        // window is still visible.
        QCOMPARE(exit ? platform->endProgramCalls == 0 : w->isVisible(), stays);
        const bool saved = edited && answer == int(MessageAnswer::Save);
        QCOMPARE(quint8(fixtures::readFile(path())[0x159]), saved ? quint8(200) : quint8(original[0x159]));
        if (saved)
            QCOMPARE(platform->messages.last().text, QStringLiteral("Cheated!"));
        if (stays)
            QCOMPARE(child<QLineEdit>(w, "Text27")->text(), QStringLiteral("200"));
    }

private:
    // Resolved anew on each call, so it follows the current WINEPREFIX.
    QString path() const { return paintbrawl::playerFilePath(); }
    void writePlayerFile()
    {
        QVERIFY(QDir(prefix->path()).mkpath(QString::fromLatin1(installFolder)));
        fixtures::writeFile(*prefix, QString::fromLatin1(installFolder) + "/Player.dat", original);
    }
    QWidget* open()
    {
        writePlayerFile();
        return windows::open("PaintBrawl");
    }
    // Types through keyClicks after clearing, so the box's own key handling, such as the skill
    // limit, applies.
    void setBox(QWidget* w, const QString& name, const QString& text)
    {
        auto* box = child<QLineEdit>(w, name);
        box->clear();
        QTest::keyClicks(box, text);
    }
    // Exactly one message: "Cheated!" with no icon and the program title as its caption.
    void expectCheated()
    {
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].text, QStringLiteral("Cheated!"));
        QCOMPARE(platform->messages[0].icon, MessageIcon::None);
        QCOMPARE(platform->messages[0].caption, programTitle());
    }

    std::unique_ptr<QTemporaryDir> prefix;
    std::unique_ptr<ScriptedPlatform> platform;
    // The bytes each test writes as Player.dat and compares the file against afterwards.
    QByteArray original;
};

QB_TEST(PaintBrawlTest)
#include "paintbrawl_test.moc"
