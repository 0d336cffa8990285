// Final Fantasy I: four character records on four tabs; names through the letter table,
// classes by name, levels stored one lower, signed words, unknown bytes kept, and the
// inert Magic frame.
#include "editors/nes/finalfantasy1.h"
#include "support/editorfixture.h"
#include "support/fixtures.h"

#include <QComboBox>
#include <QScreen>
#include <QStatusBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file name the fixture is built with.
const QString kSettings = QStringLiteral("Tamsk-FinalFantasyISaveGameEditor.cfg");
// 0x2000 bytes, holding the four 0x40-byte records from 0x100 to 0x1FF.
constexpr qsizetype kSize = 0x2000;

qint64 record(int c)
{
    // Records lie 0x40 bytes apart from 0x100: character 0 at 0x100, character 3 at 0x100 + 0xC0 =
    // 0x1C0.
    return 0x100 + 0x40 * c;
}

QString at(const char* base, int c)
{
    // Each tab's controls share a base name with the tab index in parentheses: at("Text5", 3)
    // gives "Text5(3)", the fourth character's level box.
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(c);
}

// A savestate whose four members have readable names, known classes and levels.
QByteArray savestate()
{
    // Starts from the pattern and overwrites only the class byte, the four name bytes at + 0x02 to
    // + 0x05 and the level at + 0x26; every other record byte keeps its pattern value.
    QByteArray b = fixtures::patterned(kSize);
    for (int c = 0; c < 4; ++c) {
        // The class codes c * 3 give 0, 3, 6 and 9.
        bytes::writeByte(b, record(c), quint8(c * 3));               // Fighter, Red Sorceror, Knight, Red Mage
        bytes::writeByte(b, record(c) + 0x02, quint8(0x8A + c));     // "A", "B", ...
        bytes::writeByte(b, record(c) + 0x03, 0xA4);                 // "a"
        bytes::writeByte(b, record(c) + 0x04, 0x81);                 // "1"
        bytes::writeByte(b, record(c) + 0x05, 0xFF);                 // a space
        bytes::writeByte(b, record(c) + 0x26, quint8(9 + c));        // level 10 + c
    }
    return b;
}
} // namespace

// One EditorFixture serves every test; open() builds each window on savestate() unless given other
// bytes.
class FinalFantasyITest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    std::unique_ptr<EditorWindow> open(const QByteArray& bytes = savestate())
    {
        // Opens on the bytes under the name ff1.sta; f_.file then names the written file the saves
        // below are read back from.
        return f_.open(finalFantasyIDescription(), bytes, QStringLiteral("ff1.sta"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void launcherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        // The bare pattern: unknown class codes and name bytes throughout.
        f_.file = f_.write(QStringLiteral("ff1.sta"), fixtures::patterned(kSize));
        // Remembered so the launcher's entry opens this file.
        f_.remember(f_.file);
        // Text5(3) is the last tab's level box, so its presence shows all four tabs were built.
        f_.expectLauncherOpensItUnchanged(QStringLiteral("FFI"), QStringLiteral("Final Fantasy I v1.0"),
                                          EditorFixture::shows(QStringLiteral("Text5(3)")), f_.file,
                                          fixtures::patterned(kSize), QStringLiteral("Final Fantasy I"));
    }

    void recordsShowOnTheirTabs()
    {
        auto w = open();
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("TabStrip1"));
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 4);
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(tabs->tabText(c), QStringLiteral("Character %1").arg(c + 1));
            // Each tab's page holds that character's own controls, not another's.
            QVERIFY(w->page(c)->isAncestorOf(w->control(at("Text1", c))));
            // Character c's first letter is A + c, so tab 0 reads "Aa1 " and tab 1 "Ba1 ", the
            // stored space included.
            QCOMPARE(w->fieldText(at("Text1", c)), QString(QChar(u'A' + c)) + QStringLiteral("a1 "));
            // The stored 9 + c shows as 10 + c.
            QCOMPARE(w->fieldText(at("Text5", c)), QString::number(10 + c));
            // Every class combo lists the same 12 classes; Fighter is code 0 and Red Mage code 9.
            QCOMPARE(w->controlAs<QComboBox>(at("Combo1", c))->count(), 12);
        }
        QCOMPARE(w->fieldText(at("Combo1", 0)), QStringLiteral("Fighter"));
        QCOMPARE(w->fieldText(at("Combo1", 3)), QStringLiteral("Red Mage"));
    }

    // Every number box of every tab gets its own value; the file changes at exactly
    // those bytes, words low byte first and signed.
    void everyNumberLandsAtItsOffset()
    {
        auto w = open();
        const struct {
            const char* box;
            const char* label;
            // Offset from the record's start, not from the file's.
            qint64 offset;
            // Byte count: 2 for the word boxes HP, Max HP and EXP, 1 for the rest.
            int width;
        } numbers[] = {
            {"Text2", "HP", 0x0A, 2},        {"Text3", "Max HP", 0x0C, 2},   {"Text4", "EXP", 0x07, 2},
            {"Text6", "Next Level", 0x16, 1}, {"Text7", "Strength", 0x10, 1}, {"Text8", "Speed", 0x11, 1},
            {"Text9", "Intelligence", 0x12, 1}, {"Text10", "Stamina", 0x13, 1}, {"Text11", "Luck", 0x14, 1},
            {"Text12", "Damage", 0x20, 1},   {"Text13", "Hit %", 0x21, 1},   {"Text14", "Absorb", 0x22, 1},
            {"Text15", "Evade %", 0x23, 1},
        };
        QList<BoxAt> boxes;
        // One running value across all 52 boxes (4 tabs of 13), so every byte box gets a different
        // value.
        int value = 1;
        for (int c = 0; c < 4; ++c)
            for (const auto& n : numbers) {
                // Bytes take the running value (1 to 52); words take 30000 + value when it is odd
                // and -value when even, so both signs reach the file: character 0's HP gets 30001,
                // Max HP -2, EXP 30003, and character 1's HP (value 14) gets -14.
                boxes.append({at(n.box, c), QLatin1String(n.label), c, record(c) + n.offset, n.width,
                              n.width == 1 ? value : (value % 2 ? 30000 + value : -value)});
                ++value;
            }
        // The baseline is savestate(), so the name, class and level bytes must stay as built.
        f_.expectBoxesLandAtOffsets(*w, boxes, savestate());
    }

    void levelIsStoredOneLower_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("written"); // -1: refused
        // The rows trace the offset of one: stored 0 shows 1 and typed 50 writes 49; stored 255
        // shows 256 and typed 256 writes 255; typed 1 writes 0; 0 and 257 lie outside 1 to 256 and
        // are refused.
        QTest::newRow("0 shows 1, 50 writes 49") << 0 << "1" << "50" << 49;
        QTest::newRow("255 shows 256") << 255 << "256" << "256" << 255;
        QTest::newRow("level 1") << 7 << "8" << "1" << 0;
        QTest::newRow("level 0 is refused") << 7 << "8" << "0" << -1;
        QTest::newRow("level 257 is refused") << 7 << "8" << "257" << -1;
    }
    void levelIsStoredOneLower()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(int, written);
        QByteArray b = savestate();
        // The third character's level byte is replaced so each row starts from its own stored
        // value.
        bytes::writeByte(b, record(2) + 0x26, quint8(stored));
        auto w = open(b);
        QCOMPARE(w->fieldText(at("Text5", 2)), shown);
        w->setFieldText(at("Text5", 2), typed);
        QByteArray expected = b;
        // On refusal the file must still equal b, and the message must quote the Level box.
        if (written < 0) {
            QVERIFY(!w->save());
            QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("\"Level\"")));
        } else {
            QVERIFY(w->save());
            bytes::writeByte(expected, record(2) + 0x26, quint8(written));
        }
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void names_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("written"); // empty: refused
        // Each row holds four stored name bytes, the text they show, the text typed and the four
        // bytes expected back; "Aab" typed over "Aab " writes the same bytes, padded with 0xFF to
        // four.
        QTest::newRow("Aab and a space") << QByteArray::fromHex("8AA4A5FF") << "Aab " << "Aab" << QByteArray::fromHex("8AA4A5FF");
        QTest::newRow("digits and marks") << QByteArray::fromHex("8AA4A5FF") << "Aab " << "9'-?" << QByteArray::fromHex("89BEC2C5");
        // 0xC3 shows as two characters, so four bytes show as five, "**A  ", and "B**" typed takes
        // only two bytes, the rest padded with 0xFF.
        QTest::newRow("the two-letter code") << QByteArray::fromHex("C38AFFFF") << "**A  " << "B**" << QByteArray::fromHex("8BC3FFFF");
        // A letter with no byte in the table becomes 0xFF in its place while the other letters are
        // written as usual.
        QTest::newRow("a letter the game lacks") << QByteArray::fromHex("8AA4A5FF") << "Aab " << "A\u00e9b" << QByteArray::fromHex("8AFFA5FF");
        // Byte 0x00 shows as a space and is written back as 0x00, not 0xFF, when the typed text
        // keeps a space in that place.
        QTest::newRow("unknown byte kept in an edited name") << QByteArray::fromHex("8A00A5FF") << "A b " << "B b" << QByteArray::fromHex("8B00A5FF");
        // Five letters need five bytes but the name holds four, so the save is refused.
        QTest::newRow("too long") << QByteArray::fromHex("8AA4A5FF") << "Aab " << "Abcde" << QByteArray();
    }
    void names()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QByteArray, written);
        QByteArray b = savestate();
        // Character 1's name at record(1) + 2 is replaced with the row's four bytes.
        b.replace(record(1) + 2, 4, stored);
        auto w = open(b);
        QCOMPARE(w->fieldText(at("Text1", 1)), shown);
        w->setFieldText(at("Text1", 1), typed);
        QByteArray expected = b;
        if (written.isEmpty()) {
            QVERIFY(!w->save());
            QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("\"Name\"")));
        } else {
            QVERIFY(w->save());
            expected.replace(record(1) + 2, 4, written);
        }
        const QByteArray after = fixtures::readFile(f_.file);
        // On mismatch the failure message reports where after and expected first differ.
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
    }

    // A name byte outside the letter table and a class code without a name are kept by
    // a save that changes other fields.
    void unknownCodesAreKeptUntilChanged()
    {
        QByteArray b = savestate();
        // Class code 12 has no name, so the combo shows empty; name byte 0x00 at + 0x03 shows as a
        // space.
        bytes::writeByte(b, record(0), 12);
        bytes::writeByte(b, record(0) + 0x03, 0x00);
        auto w = open(b);
        QCOMPARE(w->fieldText(at("Combo1", 0)), QString());
        QCOMPARE(w->fieldText(at("Text1", 0)), QStringLiteral("A 1 "));
        // Strength is at + 0x10; the save must write only this byte, keeping class 12 and name
        // byte 0x00.
        w->setFieldText(at("Text7", 0), QStringLiteral("77"));
        QVERIFY(w->save());
        QByteArray expected = b;
        bytes::writeByte(expected, record(0) + 0x10, 77);
        QCOMPARE(fixtures::readFile(f_.file), expected);

        // Picking a named class does write: Ninja is stored as 7 over the unknown 12.
        w->setFieldText(at("Combo1", 0), QStringLiteral("Ninja"));
        w->setFieldText(at("Combo1", 1), QStringLiteral("Wizard")); // no class: stored as 0
        QVERIFY(w->save());
        bytes::writeByte(expected, record(0), 7);
        bytes::writeByte(expected, record(1), 0);
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void wordsAreSignedAndKept()
    {
        QByteArray b = savestate();
        // 40000 is above a signed word's 32767; it is stored low byte first as an unsigned 16-bit
        // value.
        bytes::writeWord(b, record(3) + 0x07, 40000);
        auto w = open(b);
        // 40000 - 65536 = -25536; an unchanged save must write the same two bytes back.
        QCOMPARE(w->fieldText(at("Text4", 3)), QStringLiteral("-25536"));
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), b);
    }

    // Limit toggles its mark only: nothing is clamped or filtered, and what a field
    // cannot hold is refused.
    void noClampAndRefusalNamesTheField()
    {
        auto w = open();
        // Limit is on, yet 999 comes back as typed: neither clamp nor filter acts.
        QVERIFY(w->limitOn());
        QCOMPARE(EditorFixture::typeInto(*w, at("Text7", 1), QStringLiteral("999")), QStringLiteral("999"));
        // 999 does not fit Strength's byte, so the save is refused and names it; "x" is refused
        // the same way.
        QVERIFY(!w->save());
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("\"Strength\"")));
        QCOMPARE(EditorFixture::typeInto(*w, at("Text7", 1), QStringLiteral("x")), QStringLiteral("x"));
        QVERIFY(!w->save());
        // After both refusals the file is still savestate().
        QCOMPARE(fixtures::readFile(f_.file), savestate());
    }

    void magicFrameNeverReachesTheFile()
    {
        auto w = open();
        for (int c = 0; c < 4; ++c) {
            // Each tab has a disabled level box Text16(c) tied to a scroll bar VScroll1(c); it
            // starts at 1 and follows the bar.
            auto* level = w->findChild<QLineEdit*>(at("Text16", c));
            auto* scroll = w->findChild<QScrollBar*>(at("VScroll1", c));
            QVERIFY(level && scroll);
            QCOMPARE(level->text(), QStringLiteral("1"));
            QVERIFY(!level->isEnabled());
            scroll->setValue(5);
            QCOMPARE(level->text(), QStringLiteral("5"));
            for (int i = 0; i < 3; ++i) {
                // The spell combos carry no tab index: tab c has Combo(2 + 3c) to Combo(4 + 3c),
                // so Combo2 to Combo4 belong to tab 0 and are the only ones filled, 9 entries
                // each.
                auto* spells = w->findChild<QComboBox*>(QStringLiteral("Combo%1").arg(2 + 3 * c + i));
                QVERIFY(spells);
                QCOMPARE(spells->count(), c == 0 ? 9 : 0);
            }
        }
        // Combo4, tab 0's third spell list, has Thunder at index 8.
        QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("Combo4"))->itemText(8), QStringLiteral("Thunder"));
        QCOMPARE(w->findChild<QLineEdit*>(at("Text16", 0))->text(), QStringLiteral("5"));
        // The scroll and level changes are not saved: the file equals savestate().
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), savestate());
    }

    // The tallest window: on a screen smaller than it (the offscreen screen is 800x600; run
    // with QT_SCALE_FACTOR=2 for a smaller one still) its tabs scroll, and Save and the
    // status bar stay in the window. With QB_SCREENSHOT_DIR set, the window is saved there.
    void fitsAScreenSmallerThanIt()
    {
        auto w = open();
        const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        // The window's preferred height must exceed the available screen height, or the test shows
        // nothing about fitting.
        QVERIFY(w->sizeHint().height() > screen.height());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Once shown, the window fits the screen in both directions.
        QVERIFY(w->height() <= screen.height() && w->width() <= screen.width());
        QVERIFY(w->findChild<QWidget*>(QStringLiteral("ScrollArea")));
        auto* save = w->control(QStringLiteral("Command1"));
        QVERIFY(save && save->isVisible());
        // Save's rectangle, mapped into window coordinates, lies wholly inside the window, so the
        // scroll area has not pushed it out.
        QVERIFY(w->rect().contains(QRect(save->mapTo(w.get(), QPoint()), save->size())));
        QVERIFY(w->rect().contains(w->statusBar()->geometry()));
        // The file name carries the device pixel ratio, so runs at scale 1 and 2 save separate
        // images.
        if (const QString dir = qEnvironmentVariable("QB_SCREENSHOT_DIR"); !dir.isEmpty())
            w->grab().save(dir + QStringLiteral("/FFI-scale%1.png").arg(w->devicePixelRatio()));
    }

    void aboutBox()
    {
        auto w = open();
        w->action(QStringLiteral("MenuHelpAbout"))->trigger();
        // Checks the caption and the fixed ending of the about text, two CRLF pairs last.
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Final Fantasy I"));
        QVERIFY(f_.platform().lastMessage().endsWith(QStringLiteral("Maybe Item Editor!\r\n\r\nall my programming needs.\r\n\r\n")));
    }
};

QB_TEST(FinalFantasyITest)
#include "finalfantasy1_test.moc"
