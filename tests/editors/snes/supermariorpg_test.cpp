// Super Mario RPG: the main window's fields and spell grants, the five character windows
// (offsets, Max HP/FP, the Backup copy of the Mario and Mallow windows), the windows'
// return paths and the command line over all of them.
#include "editors/snes/supermariorpg.h"
#include "cli/commandline.h"
#include "core/bytes.h"
#include "support/editorfixture.h"
#include "toolkit/windows.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextStream>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file name this editor's fixture uses.
const QString kSettings = QStringLiteral("Tamsk-SMRPGSaveGameEditor.cfg");
// Length of the patterned save written in init. Cookies at 0x44E0C is its highest field.
constexpr qsizetype kSize = 0x44E20;

// Returns the visible top-level window with this objectName, or null if none is visible or it is
// not an EditorWindow. Character and launcher windows are made by menu actions, not by the test,
// so this is how tests reach them.
EditorWindow* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<EditorWindow*>(w);
    return nullptr;
}

// Bytes of the spell sets (record + 0x10 to + 0x13) of all five records.
QList<qint64> spellBytes()
{
    QList<qint64> out;
    // Five records 0x14 apart, which the character rows below map to Mario, ToadStool, Bowser,
    // Geneo and Mallow. Four bytes each makes 20 offsets.
    for (qint64 record : {0x20413, 0x20427, 0x2043B, 0x2044F, 0x20463})
        for (int i = 0x10; i <= 0x13; ++i)
            out << record + i;
    return out;
}
} // namespace

class SuperMarioRpgTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Opens the save that init already wrote, rather than writing one the way the other editors'
    // open does.
    std::unique_ptr<EditorWindow> open() { return f_.openExisting(superMarioRpgDescription()); }

    // Opens a character window from the main window's Characters menu.
    EditorWindow* character(EditorWindow& main, const QString& menuItem, const QString& window)
    {
        // The main window is shown first so the tests can see the character window hide it and
        // closing bring it back. topLevel finds only visible windows.
        main.show();
        main.action(menuItem)->trigger();
        return topLevel(window);
    }

private slots:
    void init()
    {
        f_.init();
        // Each test starts with this patterned save on disk; f_.file is set here, not by open.
        f_.file = fixtures::writeFile(f_.dir(), QStringLiteral("mario.zst"), fixtures::patterned(kSize));
    }
    void cleanup()
    {
        // Windows opened by menu actions belong to no test variable. Scheduling every parentless
        // top-level for deletion and flushing DeferredDelete right away keeps them out of the next
        // test's topLevel lookups.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f_.cleanup();
    }

    // The launcher opens each button-layout editor and gets it back when it closes; a
    // character window in between returns to its editor.
    void theLauncherOpensTheButtonEditorsAndGetsThemBack_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("settingsFile");
        QTest::addColumn<QString>("characterItem");
        QTest::addColumn<QString>("characterWindow");
        QTest::newRow("Super Mario RPG") << "MenuEditorsSuperNintendoSMRPG" << "SMRPG" << "Tamsk-SMRPGSaveGameEditor.cfg"
                                         << "menucharactersmario" << "SMRPGmario";
        QTest::newRow("Final Fantasy V") << "MenuEditorsSuperNintendoFF5" << "FFV" << "Tamsk-FFVSaveGameEditor.cfg"
                                         << "menufilegalufcara" << "FFVcara";
        QTest::newRow("Secret of Mana II") << "MenuEditorsSuperNintendoSOM2" << "SOMII" << "Tamsk-SOMIISaveGameEditor.cfg"
                                           << "MenuFileCharacter3" << "SOMIICharacter3";
    }
    void theLauncherOpensTheButtonEditorsAndGetsThemBack()
    {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(QString, settingsFile);
        QFETCH(QString, characterItem);
        QFETCH(QString, characterWindow);
        // The launcher's top-level window is named form1.
        const auto launcherShown = [] {
            const auto tops = QApplication::topLevelWidgets();
            return std::any_of(tops.begin(), tops.end(), [](QWidget* w) { return w->objectName() == u"form1" && w->isVisible(); });
        };
        // Runs pending events, then deferred deletes, so a closed window has finished hiding or
        // returning before visibility is checked.
        const auto settle = [] {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        // Registers the editors and points this row's settings file at the fixture save, which the
        // editor then opens.
        registry::install();
        settings::writeLine(settingsFile, f_.file);
        QWidget* launcher = windows::showLauncher();
        auto* item = launcher->findChild<QAction*>(entry);
        // The entry must exist and be enabled before it is triggered.
        QVERIFY(item && item->isEnabled());
        item->trigger();
        settle();
        EditorWindow* editor = topLevel(window);
        QVERIFY(editor);
        // The launcher hides while its editor is open.
        QVERIFY(!launcherShown());
        editor->action(characterItem)->trigger();
        EditorWindow* c = topLevel(characterWindow);
        QVERIFY(c);
        // Opening the character window hides its editor.
        QVERIFY(!editor->isVisible());
        c->close();
        settle();
        QVERIFY(editor->isVisible());
        editor->close();
        settle();
        QVERIFY(launcherShown());
        // After the round trip the settings file still names the same save.
        QCOMPARE(settings::readLine(settingsFile), std::optional<QString>(f_.file));
        // Resets the window opener so the next test starts without it.
        windows::setOpener({});
    }

    void theMainWindowCarriesItsDesignerNames()
    {
        auto w = open();
        for (const char* name : {"Text1", "Text2", "Text4", "Command1", "Command2", "Command3", "Command4", "OpenThisFile"})
            QVERIFY2(w->findChild<QWidget*>(QLatin1String(name)), name);
        QCOMPARE(w->controlAs<QPushButton>(QStringLiteral("Command3"))->text(), QStringLiteral("All people have all of their magic!"));
        QCOMPARE(w->controlAs<QPushButton>(QStringLiteral("Command4"))->text(), QStringLiteral("All people have all magic-RISKY"));
        QCOMPARE(w->controlAs<QLineEdit>(QStringLiteral("OpenThisFile"))->text(), f_.file);
        const QList<std::pair<const char*, const char*>> items = {
            {"MenuFile", "&File"}, {"menufilebackup", "&Backup"}, {"MenuFileLimit", "L&imit"}, {"menufileexit", "E&xit"},
            {"menufilecharacters", "&Characters"}, {"menucharactersmario", "&Mario"}, {"MenuCharactersMallow", "M&allow"},
            {"MenuCharactersGeneo", "&Geneo"}, {"MenuCharactersBowser", "&Bowser"}, {"MenuCharactersToadStool", "&ToadStool"},
            {"MenuHelp", "&Help"}, {"menufileAbout", "&About"}};
        for (const auto& [name, caption] : items) {
            QAction* a = w->findChild<QAction*>(QLatin1String(name));
            QVERIFY2(a, name);
            QCOMPARE(a->text(), QLatin1String(caption));
        }
        // Backup starts unchecked and Limit checked; later tests toggle both from these states.
        QVERIFY(!w->backUpOn());
        QVERIFY(w->limitOn());
        // The ramp behind the window: (0, 255, 255) at the top, one step in at band 0.
        QCOMPARE(w->centralWidget()->grab().toImage().pixelColor(0, 0), QColor(0, 254, 255));
    }

    void theLauncherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        // The save already exists from init. f_.remember takes the place of the open call the
        // other editors' tests make here.
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(QStringLiteral("SMRPG"), QStringLiteral("Super Mario RPG v1.02"),
                                          EditorFixture::shows(QStringLiteral("Text1")), f_.file, fixtures::patterned(kSize),
                                          QStringLiteral("Super Mario RPG"));
    }

    void mainFieldsLandAtTheirOffsets()
    {
        auto w = open();
        // Coins 999 and Frog Coins 321 are words; Cookies, one byte at 0x44E0C, sits near the end
        // of the 0x44E20-byte file.
        f_.expectBoxesLandAtOffsets(*w,
                                    {{"Text1", "Coins", -1, 0x204C2, 2, 999},
                                     {"Text2", "Frog Coins", -1, 0x204C6, 2, 321},
                                     {"Text4", "Cookies Stored (Yoshi's Island)", -1, 0x44E0C, 1, 99}},
                                    fixtures::patterned(kSize));
    }

    void withoutASettingsFileTheFieldsShowZero()
    {
        // Built directly, with no file and no fixture open. All three boxes must show 0, and
        // opening raises no message.
        auto w = std::make_unique<EditorWindow>(superMarioRpgDescription());
        for (const char* box : {"Text1", "Text2", "Text4"})
            QCOMPARE(w->fieldText(QLatin1String(box)), QStringLiteral("0"));
        QVERIFY(f_.platform().messages.isEmpty());
    }

    // Command3 grants each member's own spells (seven whole bytes); Command4 every spell.
    void spellGrantsWriteExactlyTheirBytes()
    {
        auto w = open();
        // Command3 is saved alone first, so the expected file is the pattern plus its seven bytes.
        w->controlAs<QPushButton>(QStringLiteral("Command3"))->click();
        QVERIFY(w->save());
        QByteArray own = fixtures::patterned(kSize);
        // All seven bytes lie inside the spell range. For example, 0x2044C = 0x2043B + 0x11, in
        // Bowser's record.
        for (const auto& [offset, value] : QList<std::pair<qint64, quint8>>{
                 {0x2044C, 0xF0}, {0x20475, 0xE0}, {0x20476, 0x07}, {0x20461, 0x1F}, {0x20423, 0x3F}, {0x20437, 0xC0}, {0x20438, 0x0F}})
            bytes::writeByte(own, offset, value);
        QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == own, fixtures::firstDifference(after, own));

        // Arming Command4 leaves Command3's caption unchanged.
        w->controlAs<QPushButton>(QStringLiteral("Command4"))->click();
        QCOMPARE(w->controlAs<QPushButton>(QStringLiteral("Command3"))->text(), QStringLiteral("All people have all of their magic!"));
        QVERIFY(w->isArmed(QStringLiteral("Command4")));
        QVERIFY(w->save());
        // This starts from the pattern rather than from own: each of Command3's seven bytes is one
        // of the 20 spell bytes and gets 0xFF anyway.
        QByteArray every = fixtures::patterned(kSize);
        for (qint64 offset : spellBytes())
            bytes::writeByte(every, offset, 0xFF);
        after = fixtures::readFile(f_.file);
        QVERIFY2(after == every, fixtures::firstDifference(after, every));
        // Still armed after the save; arming the other disarms it; a second click disarms.
        QVERIFY(w->isArmed(QStringLiteral("Command4")));
        w->controlAs<QPushButton>(QStringLiteral("Command3"))->click();
        QVERIFY(!w->isArmed(QStringLiteral("Command4")));
        w->controlAs<QPushButton>(QStringLiteral("Command3"))->click();
        QVERIFY(!w->isArmed(QStringLiteral("Command3")));
    }

    void withoutAFileSaveAndCharactersOnlySayLoadAFileFirst()
    {
        // The window has no file loaded.
        auto w = std::make_unique<EditorWindow>(superMarioRpgDescription());
        w->show();
        w->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        w->action(QStringLiteral("MenuCharactersBowser"))->trigger();
        // Command2 and the Bowser menu item raise one message each.
        QCOMPARE(f_.platform().messages.size(), 2);
        for (const RecordedMessage& m : f_.platform().messages) {
            QCOMPARE(m.text, QStringLiteral("Load a file first!"));
            QCOMPARE(m.caption, QStringLiteral("Quillbyte!"));
        }
        // The main window stays visible and no Bowser window opens.
        QVERIFY(w->isVisible());
        QVERIFY(!topLevel(QStringLiteral("SMRPGbowser")));
        // The file on disk is still the pattern.
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
    }

    void characterWindowsEditTheirRecord_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("record");
        QTest::addColumn<QString>("available");
        QTest::newRow("Mario") << "menucharactersmario" << "SMRPGmario" << "Mario" << qint64(0x20413) << "Available";
        QTest::newRow("Mallow") << "MenuCharactersMallow" << "SMRPGmallow" << "Mallow" << qint64(0x20463) << "Available";
        // Geneo, Bowser and ToadStool labels use "Aval" where Mario and Mallow use "Available".
        QTest::newRow("Geneo") << "MenuCharactersGeneo" << "SMRPGgeneo" << "Geneo" << qint64(0x2044F) << "Aval";
        QTest::newRow("Bowser") << "MenuCharactersBowser" << "SMRPGbowser" << "Bowser" << qint64(0x2043B) << "Aval";
        QTest::newRow("ToadStool") << "MenuCharactersToadStool" << "SMRPGtoadstool" << "ToadStool" << qint64(0x20427) << "Aval";
    }
    void characterWindowsEditTheirRecord()
    {
        QFETCH(QString, menuItem);
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(qint64, record);
        QFETCH(QString, available);
        auto main = open();
        EditorWindow* c = character(*main, menuItem, window);
        QVERIFY(c);
        QVERIFY(!main->isVisible());
        QCOMPARE(c->windowTitle(), name);
        // Character windows carry no menu items.
        QVERIFY(c->menuBar()->actions().isEmpty());
        QCOMPARE(c->controlAs<QPushButton>(QStringLiteral("Command1"))->text(), QStringLiteral("Edit It!"));
        QCOMPARE(c->controlAs<QPushButton>(QStringLiteral("Command2"))->text(), QStringLiteral("Max HP/FP"));
        // Offsets relative to the record. The FP boxes Text5 and Text6 use the fixed offsets
        // 0x204C4 and 0x204C5, which are the same for every character.
        const auto at = [&](qint64 i) { return record + i; };
        // Experience has no maximum in the window; a signed word holds up to 32767.
        f_.expectBoxesLandAtOffsets(*c,
                                    {{"Text1", name + " Experience", -1, at(0x0A), 2, 32000},
                                     {"Text2", name + " Level", -1, at(0x00), 1, 98},
                                     {"Text3", name + " HP", -1, at(0x01), 2, 900},
                                     {"Text4", name + " " + available + " HP", -1, at(0x03), 2, 950},
                                     {"Text5", name + " FP", -1, 0x204C4, 1, 44},
                                     {"Text6", name + " " + available + " FP", -1, 0x204C5, 1, 55},
                                     {"Text7", name + " Agility", -1, at(0x05), 1, 201},
                                     {"Text8", name + " Attack", -1, at(0x06), 1, 202},
                                     {"Text9", name + " Defense", -1, at(0x07), 1, 203},
                                     {"Text10", name + " Magic Defense", -1, at(0x08), 1, 204},
                                     {"Text11", name + " Magic Power", -1, at(0x09), 1, 205}},
                                    fixtures::patterned(kSize));
        // The save behind the offset check ends with a "Cheated!" message with no icon.
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Cheated!"));
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Quillbyte!"));
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::None);
        c->close();
        // Closing the character window brings the main window back.
        QVERIFY(main->isVisible());
        // The flower points are the party's: another window shows the same value.
        EditorWindow* toad = character(*main, QStringLiteral("MenuCharactersToadStool"), QStringLiteral("SMRPGtoadstool"));
        QCOMPARE(toad->fieldText(QStringLiteral("Text5")), QStringLiteral("44"));
        toad->close();
    }

    void maxHpFpFillsHpAndFlowerPointsOnly()
    {
        QByteArray start = fixtures::patterned(kSize);
        // 640 goes at record + 3, the word the window shows in its "Aval HP" box.
        bytes::writeWord(start, 0x2044F + 3, 640); // Geneo's maximum HP
        f_.file = f_.write(QStringLiteral("mario.zst"), start);
        auto main = open();
        EditorWindow* geneo = character(*main, QStringLiteral("MenuCharactersGeneo"), QStringLiteral("SMRPGgeneo"));
        geneo->setFieldText(QStringLiteral("Text7"), QStringLiteral("7")); // an edit not yet saved
        // Max HP/FP writes the file at once, without Edit It!.
        geneo->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        QByteArray expected = start;
        // HP at record + 1 takes the maximum, 640, and both FP bytes become 99.
        bytes::writeWord(expected, 0x2044F + 1, 640);
        bytes::writeByte(expected, 0x204C4, 99);
        bytes::writeByte(expected, 0x204C5, 99);
        QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected)); // Frog Coins at 0x204C6 untouched
        QCOMPARE(geneo->fieldText(QStringLiteral("Text3")), QStringLiteral("640"));
        QCOMPARE(geneo->fieldText(QStringLiteral("Text5")), QStringLiteral("99"));
        QCOMPARE(geneo->fieldText(QStringLiteral("Text6")), QStringLiteral("99"));
        // The unsaved Agility still shows 7 in its box, although it was not written.
        QCOMPARE(geneo->fieldText(QStringLiteral("Text7")), QStringLiteral("7"));
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Cheated!"));
        // The pending edit is still written by Edit It!; HP typed back to its old value is too.
        geneo->setFieldText(QStringLiteral("Text3"), QString::number(*bytes::readWord(start, 0x2044F + 1)));
        // Edit It! writes Agility (record + 5) as 7 and HP back to the word start held before Max
        // HP/FP.
        QVERIFY(geneo->save());
        bytes::writeByte(expected, 0x2044F + 5, 7);
        bytes::writeWord(expected, 0x2044F + 1, quint16(*bytes::readWord(start, 0x2044F + 1)));
        after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        geneo->close();
    }

    // A character window's write is the program's own: the main window's next save asks
    // nothing and keeps both windows' edits, whether the character window saved its
    // fields or ran Max HP/FP.
    void aCharacterWindowsWriteIsNoQuestionForTheMainWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Edit It!") << "Command1";
        QTest::newRow("Max HP/FP") << "Command2";
    }
    void aCharacterWindowsWriteIsNoQuestionForTheMainWindow()
    {
        QFETCH(QString, button);
        auto main = open();
        // Coins is edited in the main window before the character window opens and is still
        // pending when the main window saves.
        main->setFieldText(QStringLiteral("Text1"), QStringLiteral("321")); // Coins, not yet saved
        EditorWindow* mario = character(*main, QStringLiteral("menucharactersmario"), QStringLiteral("SMRPGmario"));
        QVERIFY(mario);
        mario->setFieldText(QStringLiteral("Text7"), QStringLiteral("77")); // Agility
        mario->controlAs<QPushButton>(button)->click();
        mario->close();
        QVERIFY(main->isVisible());
        QCOMPARE(main->fieldText(QStringLiteral("Text1")), QStringLiteral("321"));

        // Cleared so that only messages raised by the save below are checked.
        f_.platform().messages.clear();
        QVERIFY(main->save());
        for (const RecordedMessage& m : f_.platform().messages)
            QVERIFY2(!m.text.contains(QStringLiteral("has changed since it was read")), qPrintable(m.text));
        QByteArray expected = fixtures::patterned(kSize);
        bytes::writeWord(expected, 0x204C2, 321);
        if (button == u"Command1") {
            bytes::writeByte(expected, 0x20413 + 0x05, 77);
        } else {
            // Max HP/FP writes its own bytes only; the Agility typed beside it stays unsaved.
            bytes::writeWord(expected, 0x20413 + 0x01, quint16(*bytes::readWord(expected, 0x20413 + 0x03)));
            bytes::writeByte(expected, 0x204C4, 99);
            bytes::writeByte(expected, 0x204C5, 99);
        }
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
    }

    // Backup starts clear and toggles; while it is checked the Mario and Mallow windows
    // copy the file before writing, the other windows and the main window's Save do not.
    void backupCopiesOnlyWhereTheMarioAndMallowWindowsWrite()
    {
        auto main = open();
        // The backup copy's name is the save's path plus .bak.
        const QString bak = f_.file + QStringLiteral(".bak");
        // Triggering the item toggles Backup on.
        main->action(QStringLiteral("menufilebackup"))->trigger();
        QVERIFY(main->backUpOn());

        main->setFieldText(QStringLiteral("Text1"), QStringLiteral("5"));
        QVERIFY(main->save());
        // The main window's save makes no copy.
        QVERIFY(!QFile::exists(bak));
        EditorWindow* bowser = character(*main, QStringLiteral("MenuCharactersBowser"), QStringLiteral("SMRPGbowser"));
        bowser->setFieldText(QStringLiteral("Text2"), QStringLiteral("9"));
        QVERIFY(bowser->save());
        bowser->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        // Neither Bowser's Edit It! nor his Max HP/FP makes a copy.
        QVERIFY(!QFile::exists(bak));
        bowser->close();

        EditorWindow* mallow = character(*main, QStringLiteral("MenuCharactersMallow"), QStringLiteral("SMRPGmallow"));
        QByteArray before = fixtures::readFile(f_.file);
        mallow->setFieldText(QStringLiteral("Text2"), QStringLiteral("10"));
        QVERIFY(mallow->save());
        // The copy holds the file as it was just before Mallow's write.
        QCOMPARE(fixtures::readFile(bak), before);
        before = fixtures::readFile(f_.file);
        mallow->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        // Max HP/FP copies again, replacing the copy with the file as it was before this write.
        QCOMPARE(fixtures::readFile(bak), before);
        mallow->close();

        main->action(QStringLiteral("menufilebackup"))->trigger();
        QVERIFY(!main->backUpOn());
        // Removed so the check below can only see a new copy.
        QFile::remove(bak);
        EditorWindow* mario = character(*main, QStringLiteral("menucharactersmario"), QStringLiteral("SMRPGmario"));
        mario->setFieldText(QStringLiteral("Text2"), QStringLiteral("11"));
        QVERIFY(mario->save());
        QVERIFY(!QFile::exists(bak));
        mario->close();
    }

    void aValueItsFieldCannotHoldIsRefused()
    {
        auto main = open();
        // Turns Limit off; it starts on.
        main->action(QStringLiteral("MenuFileLimit"))->trigger();
        EditorWindow* mario = character(*main, QStringLiteral("menucharactersmario"), QStringLiteral("SMRPGmario"));
        // With Limit off, 40000 stays in Experience, though a signed word holds at most 32767.
        QCOMPARE(EditorFixture::typeInto(*mario, QStringLiteral("Text1"), QStringLiteral("40000")), QStringLiteral("40000"));
        mario->setFieldText(QStringLiteral("Text2"), QStringLiteral("50"));
        // The valid Level edit of 50 is not written either: the whole file is unchanged.
        QVERIFY(!mario->save());
        QVERIFY2(f_.platform().lastMessage().contains(QStringLiteral("Mario Experience")), qPrintable(f_.platform().lastMessage()));
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        mario->close();
    }

    void theLimitOfTheMainWindowClampsTheCharacterWindows()
    {
        auto main = open();
        EditorWindow* mario = character(*main, QStringLiteral("menucharactersmario"), QStringLiteral("SMRPGmario"));
        // With Limit on, HP 1500 is clamped to 999.
        QCOMPARE(EditorFixture::typeInto(*mario, QStringLiteral("Text3"), QStringLiteral("1500")), QStringLiteral("999"));
        mario->close();
        main->action(QStringLiteral("MenuFileLimit"))->trigger();
        // After Limit is toggled off, the window is opened again, and 1500 stays.
        mario = character(*main, QStringLiteral("menucharactersmario"), QStringLiteral("SMRPGmario"));
        QCOMPARE(EditorFixture::typeInto(*mario, QStringLiteral("Text3"), QStringLiteral("1500")), QStringLiteral("1500"));
        mario->close();
    }

    void theAboutWindowHidesTheMainWindowAndReturns()
    {
        auto main = open();
        main->show();
        main->action(QStringLiteral("menufileAbout"))->trigger();
        QVERIFY(!main->isVisible());
        // Searched as plain QWidget, because topLevel returns only EditorWindows.
        QWidget* about = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"SMRPGabout" && w->isVisible())
                about = w;
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("Note/About"));
        about->close();
        QVERIFY(main->isVisible());
    }

    void theCommandLineEditsEveryWindowsFields()
    {
        QString out, err;
        QTextStream o(&out), e(&err);
        // Edits the main window's coins and two character fields, and arms Command4's grant, all
        // in one run.
        const int status = cli::run({QStringLiteral("quillbyte"), QStringLiteral("set"), QStringLiteral("super-mario-rpg"), f_.file,
                                     QStringLiteral("coins=500"), QStringLiteral("mallow.hp=321"), QStringLiteral("mario.fp=12"),
                                     QStringLiteral("--arm"), QStringLiteral("all-people-have-all-magic-risky")},
                                    o, e);
        // Flushed so err holds any error text for the failure message.
        e.flush();
        QVERIFY2(status == cli::kOk, qPrintable(err));
        QByteArray expected = fixtures::patterned(kSize);
        bytes::writeWord(expected, 0x204C2, 500);
        // mallow.hp lands at Mallow's record 0x20463 + 1.
        bytes::writeWord(expected, 0x20463 + 1, 321);
        // mario.fp lands at 0x204C4, the shared FP byte, not inside Mario's record.
        bytes::writeByte(expected, 0x204C4, 12);
        // The armed grant sets all 20 spell bytes to 0xFF.
        for (qint64 offset : spellBytes())
            bytes::writeByte(expected, offset, 0xFF);
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
    }
};

QB_TEST(SuperMarioRpgTest)
#include "supermariorpg_test.moc"
