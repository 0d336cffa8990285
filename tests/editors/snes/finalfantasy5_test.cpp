// Final Fantasy V: the main window's cheats (exact bytes, the Back Up copy of the file they
// write, no file open), the path box the character windows follow, the four character
// windows' offsets and Max HP/MP, and the about window.
#include "editors/snes/finalfantasy5.h"
#include "cli/commandline.h"
#include "core/bytes.h"
#include "support/editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QtTest>
#include "support/testmain.h"

namespace {
const QString kSettings = QStringLiteral("Tamsk-FFVSaveGameEditor.cfg");
constexpr qsizetype kSize = 0x2E00;
// Eighteen bytes that each All Abilities cheat writes. The four characters' blocks start 0x14
// apart (0x150A, 0x151E, 0x1532, 0x1546), so the blocks never overlap. Faris's block ends at
// 0x1546 + 18 = 0x1558, just before the money bytes at 0x155A.
const QByteArray kAbilities = QByteArray::fromHex("FFFFFFFBE9E0FCFCFCFCF8E0C0FFFFFFFF80");

// Returns the first visible top-level widget with that object name, or nullptr. Because hidden
// widgets are skipped, a window that was opened earlier and is now hidden cannot be matched.
QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}
} // namespace

class FinalFantasyVTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Opens the editor through the fixture on the existing file that init wrote; the cheats in the
    // tests below then change f_.file on disk.
    std::unique_ptr<EditorWindow> open() { return f_.openExisting(finalFantasyVDescription()); }

    // The main window is shown first, so the tests can check that opening a character window hides
    // it and closing that window shows it again. The result is null if no visible window has that
    // name or the window is not an EditorWindow.
    EditorWindow* character(EditorWindow& main, const QString& menuItem, const QString& window)
    {
        main.show();
        main.action(menuItem)->trigger();
        return qobject_cast<EditorWindow*>(topLevel(window));
    }

private slots:
    void init()
    {
        f_.init();
        // Each test starts from a fresh patterned file of kSize bytes, so every expected image is
        // built from fixtures::patterned(kSize) plus the bytes the test changes.
        f_.file = fixtures::writeFile(f_.dir(), QStringLiteral("ffv.zst"), fixtures::patterned(kSize));
    }
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                w->deleteLater();
        // Flushes the queued deletions now, so no window from this test is still around when the
        // next test calls topLevel().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f_.cleanup();
    }

    void theMainWindowCarriesItsDesignerNames()
    {
        f_.remember(f_.file);
        std::unique_ptr<QWidget> widget(registry::create(QStringLiteral("FFV")));
        auto* w = qobject_cast<EditorWindow*>(widget.get());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Final Fantasy V v1.0"));
        const QList<std::pair<const char*, const char*>> buttons = {
            {"Command6", "Load"}, {"Command2", "Max Out Money"}, {"Command1", "All Abilities-Hero"},
            {"Command3", "All Abilities-Lenna"}, {"Command4", "All Abilities-Galuf/Cara"}, {"Command5", "All Abilities-Faris"}};
        for (const auto& [name, caption] : buttons) {
            auto* b = w->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY2(b, name);
            QCOMPARE(b->text(), QLatin1String(caption));
        }
        // Only the six buttons above exist; there is no Command7.
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("Command7")));
        QCOMPARE(w->controlAs<QLineEdit>(QStringLiteral("Text1"))->text(), f_.file); // the path, in view
        const QList<std::pair<const char*, const char*>> items = {
            {"MenuFile", "&File"}, {"menufilebackup", "&Back Up"}, {"MenuFileLimit", "L&imit"}, {"menufileexit", "E&xit"},
            {"menucharacters", "&Characters"}, {"menucharactershero", "&Hero"}, {"menucharacterslenna", "&Lenna"},
            {"menufilegalufcara", "&Galuf/Cara"}, {"menucharactersfaris", "&Faris"}, {"MenuHelp", "&Help"},
            {"menufileabout", "A&bout/Note"}};
        for (const auto& [name, caption] : items) {
            QAction* a = w->findChild<QAction*>(QLatin1String(name));
            QVERIFY2(a, name);
            QCOMPARE(a->text(), QLatin1String(caption));
        }
        // Both checkable menu items start checked; backUpToggles relies on Back Up starting on.
        QVERIFY(w->backUpOn());
        QVERIFY(w->limitOn());
        // Scheme 4: black at the top.
        QCOMPARE(w->centralWidget()->grab().toImage().pixelColor(0, 0), QColor(0, 0, 0));
    }

    // Each cheat writes exactly its bytes, twice gives the same file, and with Back Up
    // checked the ".bak" copy is the file as it was before that cheat.
    void cheatsWriteExactlyTheirBytes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QByteArray>("written");
        // The money cheat writes three bytes at 0x155A. Each character's cheat writes kAbilities
        // at that character's own block.
        QTest::newRow("money") << "Command2" << qint64(0x155A) << QByteArray::fromHex("7F9698");
        QTest::newRow("Hero") << "Command1" << qint64(0x150A) << kAbilities;
        QTest::newRow("Lenna") << "Command3" << qint64(0x151E) << kAbilities;
        QTest::newRow("Galuf/Cara") << "Command4" << qint64(0x1532) << kAbilities;
        QTest::newRow("Faris") << "Command5" << qint64(0x1546) << kAbilities;
    }
    void cheatsWriteExactlyTheirBytes()
    {
        QFETCH(QString, button);
        QFETCH(qint64, offset);
        QFETCH(QByteArray, written);
        auto w = open();
        w->controlAs<QPushButton>(button)->click();
        // Expected image: the untouched pattern with only this row's bytes written, so any stray
        // write shows up as a first difference.
        QByteArray expected = fixtures::patterned(kSize);
        bytes::writeBytes(expected, offset, written);
        QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        // The backup holds the file as it was before the click, which is the plain pattern.
        QCOMPARE(fixtures::readFile(f_.file + QStringLiteral(".bak")), fixtures::patterned(kSize));
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Cheated!"));
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Quillbyte!"));
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::None);
        // A second click writes the same bytes, so the file does not change. The backup is taken
        // before the write, so it now equals the already cheated file.
        w->controlAs<QPushButton>(button)->click();
        QCOMPARE(fixtures::readFile(f_.file), expected);
        QCOMPARE(fixtures::readFile(f_.file + QStringLiteral(".bak")), expected);
    }

    void backUpToggles()
    {
        auto w = open();
        const QString bak = f_.file + QStringLiteral(".bak");
        // The first trigger turns Back Up off, because it starts checked.
        w->action(QStringLiteral("menufilebackup"))->trigger();
        QVERIFY(!w->backUpOn());
        w->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        // With Back Up off, a cheat writes the file without making any ".bak".
        QVERIFY(!QFile::exists(bak));
        w->action(QStringLiteral("menufilebackup"))->trigger();
        QVERIFY(w->backUpOn());
        const QByteArray before = fixtures::readFile(f_.file);
        w->controlAs<QPushButton>(QStringLiteral("Command1"))->click();
        // Back Up is on again, so the next cheat copies the file as it was just before that cheat.
        QCOMPARE(fixtures::readFile(bak), before);
    }

    void withoutAFileTheCheatsOnlySayLoadAFileFirst()
    {
        // A window made straight from the description has no file, so every cheat can only report
        // an error.
        auto w = std::make_unique<EditorWindow>(finalFantasyVDescription());
        for (const char* button : {"Command1", "Command2", "Command3", "Command4", "Command5"})
            w->controlAs<QPushButton>(QLatin1String(button))->click();
        // One message per click, five in all, each asking for a file.
        QCOMPARE(f_.platform().messages.size(), 5);
        for (const RecordedMessage& m : f_.platform().messages)
            QCOMPARE(m.text, QStringLiteral("Load a file first!"));
        // The directory still holds only the fixture file: no ".bak" and no other file was made.
        QCOMPARE(QDir(f_.dir().path()).entryList(QDir::Files), QStringList{QStringLiteral("ffv.zst")});
    }

    // The character windows follow the path box; the cheats write the open file, and the
    // backup copy is always of the file about to be written.
    void thePathBoxLeadsTheCharacterWindowsAndTheCheatsKeepTheOpenFile()
    {
        QByteArray otherBytes = fixtures::patterned(kSize);
        // The second file differs from the pattern only at 0x1115, Hero's Level byte (Text4 in the
        // Hero window), which is set to 42.
        bytes::writeByte(otherBytes, 0x1115, 42);
        const QString other = f_.write(QStringLiteral("other.zst"), otherBytes);
        auto w = open();
        // The typed path is used by the character windows, but the cheats keep writing the file
        // that was opened.
        w->controlAs<QLineEdit>(QStringLiteral("Text1"))->setText(other);

        w->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        // The money bytes land in the opened file, which gets the backup; the typed file stays
        // byte for byte the same and gets no ".bak".
        QCOMPARE(fixtures::readFile(f_.file).mid(0x155A, 3), QByteArray::fromHex("7F9698"));
        QCOMPARE(fixtures::readFile(f_.file + QStringLiteral(".bak")), fixtures::patterned(kSize));
        QCOMPARE(fixtures::readFile(other), otherBytes);
        QVERIFY(!QFile::exists(other + QStringLiteral(".bak")));

        EditorWindow* hero = character(*w, QStringLiteral("menucharactershero"), QStringLiteral("FFVhero"));
        // The Hero window reads the typed file, so its Level box shows that file's 42.
        QCOMPARE(hero->fieldText(QStringLiteral("Text4")), QStringLiteral("42"));
        hero->setFieldText(QStringLiteral("Text4"), QStringLiteral("43"));
        // Saving from the character window backs up and writes the typed file: the ".bak" holds
        // its old bytes, and 0x1115 becomes 43.
        QVERIFY(hero->save());
        QCOMPARE(fixtures::readFile(other + QStringLiteral(".bak")), otherBytes);
        QCOMPARE(quint8(fixtures::readFile(other)[0x1115]), quint8(43));
        hero->close();
        QVERIFY(w->isVisible());
        // Closing remembers the open file, not the typed path.
        w->close();
        // After release the unique_ptr no longer deletes the window; cleanup deletes any
        // parentless top-level widget still around.
        w.release();
        // The saved path is f_.file even though Text1 holds the other path.
        QCOMPARE(settings::readLine(kSettings), std::optional<QString>(f_.file));
    }

    void characterWindowsEditTheirSlot_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        // Slot 0 to 3 selects the character, and with it the character's offsets below.
        QTest::addColumn<int>("slot");
        QTest::newRow("Hero") << "menucharactershero" << "FFVhero" << "Hero" << "Hero" << 0;
        QTest::newRow("Lenna") << "menucharacterslenna" << "FFVlenna" << "Lenna" << "Lenna" << 1;
        QTest::newRow("Galuf/Cara") << "menufilegalufcara" << "FFVcara" << "Galuf/Cara" << "Cara" << 2;
        QTest::newRow("Faris") << "menucharactersfaris" << "FFVfaris" << "Faris" << "Faris" << 3;
    }
    void characterWindowsEditTheirSlot()
    {
        QFETCH(QString, menuItem);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(int, slot);
        auto main = open();
        // Back Up starts checked, so this trigger turns it off.
        main->action(QStringLiteral("menufilebackup"))->trigger(); // no copies for this check
        EditorWindow* c = character(*main, menuItem, window);
        QVERIFY(c);
        QVERIFY(!main->isVisible());
        QCOMPARE(c->windowTitle(), caption);
        QVERIFY(c->findChild<QWidget*>(QStringLiteral("Label12")));
        // The Hero window orders its first four boxes differently: Level is in Text4 and the three
        // HP boxes are in Text1 to Text3. The other windows use Text1 to Text4 in the order Level,
        // HP, Available HP, HP(In Battle).
        const bool hero = slot == 0;
        // Each character's stat block is 0x50 bytes apart. For Lenna (slot 1), Level is at 0x1115
        // + 0x50 = 0x1165. In-battle HP uses its own stride of 0x80: Lenna's is at 0x2C19 + 0x80 =
        // 0x2C99. Ability Points is one byte per character, at 0x1506 + slot.
        const qint64 r = 0x50 * slot;
        f_.expectBoxesLandAtOffsets(*c,
                                    {{hero ? "Text4" : "Text1", name + " Level", -1, 0x1115 + r, 1, 99},
                                     {hero ? "Text1" : "Text2", name + " HP", -1, 0x1119 + r, 2, 9999},
                                     {hero ? "Text2" : "Text3", name + " Available HP", -1, 0x111B + r, 2, 9998},
                                     {hero ? "Text3" : "Text4", name + " HP(In Battle)", -1, 0x2C19 + 0x80 * slot, 2, 9997},
                                     {"Text5", name + " MP", -1, 0x111D + r, 2, 999},
                                     {"Text6", name + " Available MP", -1, 0x111F + r, 2, 998},
                                     {"Text7", name + " Strength", -1, 0x1137 + r, 1, 251},
                                     {"Text8", name + " Agility", -1, 0x1138 + r, 1, 252},
                                     {"Text9", name + " Vitality", -1, 0x1139 + r, 1, 253},
                                     {"Text10", name + " Magic Power", -1, 0x113A + r, 1, 254},
                                     {"Text11", name + " Ability Points", -1, 0x1506 + slot, 1, 255}},
                                    fixtures::patterned(kSize));
        // Saving from a character window reports the same "Cheated!" text as the main window's
        // cheats.
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Cheated!"));
        c->close();
        QVERIFY(main->isVisible());
    }

    void maxHpMpFillsHpFromTheMaximumAndMpTo999()
    {
        QByteArray start = fixtures::patterned(kSize);
        // Lenna's Available HP is at 0x111B + 0x50 = 0x116B. Setting it to 500 makes that the
        // maximum the button copies from.
        bytes::writeWord(start, 0x116B, 500); // Lenna's available HP
        f_.file = f_.write(QStringLiteral("ffv.zst"), start);
        auto main = open();
        EditorWindow* lenna = character(*main, QStringLiteral("menucharacterslenna"), QStringLiteral("FFVlenna"));
        // The button copies the 500 into HP at 0x1169 (0x1119 + 0x50) and into in-battle HP at
        // 0x2C99 (0x2C19 + 0x80). It writes 999 into both MP words, at 0x116D and 0x116F.
        // Available HP itself keeps its 500, and no other byte changes.
        lenna->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        QByteArray expected = start;
        bytes::writeWord(expected, 0x1169, 500);
        bytes::writeWord(expected, 0x2C99, 500);
        bytes::writeWord(expected, 0x116D, 999);
        bytes::writeWord(expected, 0x116F, 999);
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        // The backup is the file before the button was pressed.
        QCOMPARE(fixtures::readFile(f_.file + QStringLiteral(".bak")), start);
        // For Lenna, Text2 is HP and Text4 is in-battle HP, so both show the copied value; Text5
        // and Text6 are the two MP boxes.
        for (const char* box : {"Text2", "Text4"})
            QCOMPARE(lenna->fieldText(QLatin1String(box)), QStringLiteral("500"));
        for (const char* box : {"Text5", "Text6"})
            QCOMPARE(lenna->fieldText(QLatin1String(box)), QStringLiteral("999"));
        lenna->close();
    }

    void theAboutWindowShowsTheNoteAndReturns()
    {
        auto main = open();
        main->show();
        main->action(QStringLiteral("menufileabout"))->trigger();
        QVERIFY(!main->isVisible());
        QWidget* about = topLevel(QStringLiteral("FFVabout"));
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("Note/About"));
        const auto labels = about->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
            return l->text().startsWith(QStringLiteral("This Savegame Editor works best")) && l->text().endsWith(QStringLiteral("the \\ at the end."));
        }));
        // The bottom-left pixel has no green, which the existing comment reads as red.
        QCOMPARE(about->grab().toImage().pixelColor(0, about->height() - 1).green(), 0); // scheme 1: red
        about->close();
        QVERIFY(main->isVisible());
    }

    void theCommandLineSetsSlotFieldsAndAppliesCheats()
    {
        QString out, err;
        QTextStream o(&out), e(&err);
        // Arguments: the program name, the set command, the editor id, the file, one field
        // assignment, then --arm before the cheat name. Cara is slot 2, so her in-battle HP lands
        // at 0x2C19 + 0x80 * 2 = 0x2D19.
        const int status = cli::run({QStringLiteral("quillbyte"), QStringLiteral("set"), QStringLiteral("final-fantasy-5"), f_.file,
                                     QStringLiteral("cara.hp-in-battle=1234"), QStringLiteral("--arm"), QStringLiteral("max-out-money")},
                                    o, e);
        // Flushes the error stream into err, so a failing status prints whatever the command wrote
        // there.
        e.flush();
        QVERIFY2(status == cli::kOk, qPrintable(err));
        QByteArray expected = fixtures::patterned(kSize);
        bytes::writeWord(expected, 0x2D19, 1234);
        bytes::writeBytes(expected, 0x155A, QByteArray::fromHex("7F9698"));
        const QByteArray after = fixtures::readFile(f_.file);
        // Only the word at 0x2D19 and the three money bytes differ from the pattern.
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
    }
};

QB_TEST(FinalFantasyVTest)
#include "finalfantasy5_test.moc"
