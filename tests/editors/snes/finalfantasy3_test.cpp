// Final Fantasy III: the letter, sprite and command tables both ways, unknown codes and
// Float bytes kept, the sixteen stepped pages, the two time boxes on one byte, the Edit
// menu's fills, and names shown and set as text on the command line.
#include "editors/snes/finalfantasy3.h"
#include "support/clirun.h"
#include "support/editorfixture.h"
#include "support/fixtures.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"

namespace {
const QString kSettings = QStringLiteral("Tamsk-FinalFantasyIIISaveGameEditor.cfg");
constexpr qsizetype kSize = 0x3000;

// Returns the start of character record c. Records are 37 bytes apart, so record 15 begins at
// 0x243E. Within a record the tests use +1 for the sprite, +2 for a six-byte name, +8 for the
// level, +21 for Float and +22 to +25 for four command bytes.
qint64 record(int c)
{
    return 0x2213 + 37 * c;
}

// Builds a per-page control name: Text1(0) is the name box on the first of the sixteen pages.
QString el(const char* base, int c)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(c);
}

// Record 0: "Terra ", sprite Terra, Float on, commands Fight, Magic, X-Magic and the
// unknown 30. Record 1: a name with a byte the table lacks, Kefka, Float off. Record 2:
// the unknown sprite 18 and a Float byte of 5. Record 3: Banon; HP 40000.
QByteArray savestate()
{
    // Every record gets values the editor must show and later write back unchanged. The three
    // money bytes at 0x2473 are little-endian: 0x98967F = 9999999.
    QByteArray b = fixtures::patterned(kSize);
    bytes::writeBytes(b, record(0) + 2, QByteArray::fromHex("939eabab9aff"));
    bytes::writeByte(b, record(0) + 1, 0);
    bytes::writeByte(b, record(0) + 21, 0xFF);
    bytes::writeBytes(b, record(0) + 22, QByteArray::fromHex("0002171e"));
    bytes::writeBytes(b, record(1) + 2, QByteArray::fromHex("8b50b5beffff"));
    bytes::writeByte(b, record(1) + 1, 21);
    bytes::writeByte(b, record(1) + 21, 0x00);
    bytes::writeByte(b, record(2) + 1, 18);
    bytes::writeByte(b, record(2) + 21, 0x05);
    bytes::writeByte(b, record(3) + 1, 17);
    // 40000 is beyond a signed word, so record 3's Text4 shows it as -25536.
    bytes::writeWord(b, record(3) + 9, 40000);
    bytes::writeBytes(b, 0x2473, QByteArray::fromHex("7f9698")); // 9999999
    return b;
}

} // namespace

class FinalFantasy3Test : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    std::unique_ptr<EditorWindow> open(const QByteArray& bytes = savestate())
    {
        return f_.open(finalFantasy3Description(), bytes, QStringLiteral("ff3.zst"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void lettersShow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Terra and a pad") << QByteArray::fromHex("939eabab9aff") << "Terra ";
        QTest::newRow("ends of the runs") << QByteArray::fromHex("8099 9ab3 b4bd") << "AZaz09";
        QTest::newRow("punctuation") << QByteArray::fromHex("bebfc0c1c2c3") << "!?/:\"'";
        QTest::newRow("dash, dot, blanks") << QByteArray::fromHex("c4c5ffffffff") << "-.    ";
        // Each byte with no letter in the table shows as U+0081, one per byte, so the text keeps
        // the field's length of 6.
        QTest::newRow("bytes the table lacks") << QByteArray::fromHex("5000c6fe7f80") << "\u0081\u0081\u0081\u0081\u0081A";
    }
    void lettersShow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // The codec is built for a six-byte field. show maps each byte through the letter table,
        // and 0xFF becomes a blank.
        QCOMPARE(codec::letters(ff3::letters(), 6).show(bytes), shown);
    }

    void lettersStore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored"); // the bytes before the edit
        QTest::addColumn<QByteArray>("bytes");  // empty: refused
        QTest::addColumn<QString>("why");
        const QByteArray any = QByteArray::fromHex("808080808080");
        // storeOver takes the bytes already stored. Text shorter than 6 is padded with the 0xFF
        // blank, and a letter the table lacks becomes a blank. A U+0081 keeps the stored unknown
        // byte at its position, so 0x50 survives in the fifth row, but over a known letter it
        // becomes a blank.
        QTest::newRow("Terra padded") << "Terra" << any << QByteArray::fromHex("939eabab9aff") << "";
        QTest::newRow("digits and punctuation") << "R2-D2." << any << QByteArray::fromHex("91b6c483b6c5") << "";
        QTest::newRow("quote and apostrophe") << "\"a'\"" << any << QByteArray::fromHex("c29ac3c2ffff") << "";
        QTest::newRow("a letter the game lacks is a blank") << "Zoé" << any << QByteArray::fromHex("99a8ffffffff") << "";
        QTest::newRow("unknown byte kept") << "L\u0081rk" << QByteArray::fromHex("8b50b5beffff")
                                           << QByteArray::fromHex("8b50aba4ffff") << "";
        QTest::newRow("unknown typed over a letter") << "\u0081" << any << QByteArray::fromHex("ffffffffffff") << "";
        // Nine letters do not fit six bytes, so nothing is returned and the reason says why.
        QTest::newRow("too long") << "Terrabyte" << any << QByteArray() << "longer than the 6";
    }
    void lettersStore()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QString reason;
        const std::optional<QByteArray> out = codec::letters(ff3::letters(), 6).storeOver(text, stored, &reason);
        // A refused store returns no value, which is compared here as an empty array.
        QCOMPARE(out.value_or(QByteArray()), bytes);
        QVERIFY2(reason.contains(why), qPrintable(reason));
    }

    void spriteAndCommandTables()
    {
        QCOMPARE(ff3::sprites()->nameOf(21), QStringLiteral("Kefka"));
        QCOMPARE(ff3::sprites()->nameOf(18), QStringLiteral("???"));
        QCOMPARE(ff3::sprites()->nameOf(17), QStringLiteral("Banon"));
        const QStringList list = ff3::spriteList();
        QCOMPARE(list.size(), 18);
        QVERIFY(!list.contains(QStringLiteral("Banon")));
        QCOMPARE(list.last(), QStringLiteral("Kefka"));
        QCOMPARE(list.at(16), QStringLiteral("Leo"));
        // There are thirty named commands. nameOf(30) gives NONE!, and unknownCode 255 is the byte
        // written when a typed command has no name, as unknownCodesSurvive shows.
        QCOMPARE(ff3::commands()->entries.size(), 30);
        QCOMPARE(ff3::commands()->codeOf(QStringLiteral("X-Magic")), std::optional<int>(23));
        QCOMPARE(ff3::commands()->nameOf(29), QStringLiteral("Magitek"));
        QCOMPARE(ff3::commands()->nameOf(30), QStringLiteral("NONE!"));
        QCOMPARE(ff3::commands()->unknownCode, 255);
    }

    void launcherOpensItShowingTheFixture()
    {
        f_.file = f_.write(QStringLiteral("ff3.zst"), savestate());
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("FF3"), QStringLiteral("Final Fantasy III 1.01"),
            [](EditorWindow& w) {
                QCOMPARE(w.fieldText(el("Text1", 0)), QStringLiteral("Terra "));
                QCOMPARE(w.fieldText(el("Combo1", 0)), QStringLiteral("Terra"));
                // A Float byte of 0xFF shows Yes, while 0 and the stored 5 both show No. Record
                // 0's fourth command byte, the unknown 30, shows as NONE!.
                QCOMPARE(w.fieldText(el("Text12", 0)), QStringLiteral("Yes"));
                QCOMPARE(w.fieldText(el("Combo2", 0)), QStringLiteral("Fight"));
                QCOMPARE(w.fieldText(el("Combo4", 0)), QStringLiteral("X-Magic"));
                QCOMPARE(w.fieldText(el("Combo5", 0)), QStringLiteral("NONE!"));
                // The byte the table lacks shows as U+0081 inside the name.
                QCOMPARE(w.fieldText(el("Text1", 1)), QStringLiteral("L\u00811!  "));
                QCOMPARE(w.fieldText(el("Combo1", 1)), QStringLiteral("Kefka"));
                QCOMPARE(w.fieldText(el("Text12", 1)), QStringLiteral("No"));
                QCOMPARE(w.fieldText(el("Combo1", 2)), QStringLiteral("???"));
                QCOMPARE(w.fieldText(el("Text12", 2)), QStringLiteral("No"));
                QCOMPARE(w.fieldText(el("Combo1", 3)), QStringLiteral("Banon"));
                QCOMPARE(w.fieldText(el("Text4", 3)), QStringLiteral("-25536"));
                QCOMPARE(w.fieldText(QStringLiteral("Text13")), QStringLiteral("9999999"));
                // Sprite combo boxes list only the 18 named sprites and command combo boxes all 30
                // commands, on every page up to the sixteenth.
                QCOMPARE(w.controlAs<QComboBox>(el("Combo1", 0))->count(), 18);
                QCOMPARE(w.controlAs<QComboBox>(el("Combo3", 15))->count(), 30);
            },
            f_.file, savestate(), QStringLiteral("Final Fantasy III"));
    }

    // Fields of several pages and kinds edited at once: exactly their bytes change.
    void savesExactlyTheEditedFields()
    {
        auto w = open();
        // Ten edits spread across pages 0, 5, 7, 9 and 15 and the General frame go into one save.
        // The expected file applies exactly those writes to savestate().
        w->setFieldText(el("Text1", 0), QStringLiteral("Tina"));
        w->setFieldText(el("Combo1", 0), QStringLiteral("Celes"));
        w->setFieldText(el("Text2", 0), QStringLiteral("99"));
        // -2 in a signed word is stored as 0xFFFE at record(5) + 17.
        w->setFieldText(el("Text3", 5), QStringLiteral("-2"));
        w->setFieldText(el("Text5", 7), QStringLiteral("9999"));
        w->setFieldText(el("Text11", 15), QStringLiteral("255"));
        // Chosen names are stored as their table codes: Celes 6, GP Rain 24, Magitek 29.
        w->setFieldText(el("Combo3", 9), QStringLiteral("GP Rain"));
        w->setFieldText(el("Combo5", 0), QStringLiteral("Magitek"));
        // 1234567 = 0x12D687 goes into the three bytes at 0x2473 as 87 D6 12. Text14 is a single
        // byte at 0xE2E.
        w->setFieldText(QStringLiteral("Text13"), QStringLiteral("1234567"));
        w->setFieldText(QStringLiteral("Text14"), QStringLiteral("12"));
        QVERIFY(w->save());
        QByteArray expected = savestate();
        bytes::writeBytes(expected, record(0) + 2, QByteArray::fromHex("93a2a79affff"));
        bytes::writeByte(expected, record(0) + 1, 6);
        bytes::writeByte(expected, record(0) + 8, 99);
        bytes::writeWord(expected, record(5) + 17, 0xFFFE);
        bytes::writeWord(expected, record(7) + 11, 9999);
        bytes::writeByte(expected, record(15) + 29, 255);
        bytes::writeByte(expected, record(9) + 23, 24);
        bytes::writeByte(expected, record(0) + 25, 29);
        bytes::writeBytes(expected, 0x2473, QByteArray::fromHex("87d612")); // 1234567, 0x2476 untouched
        bytes::writeByte(expected, 0xE2E, 12);
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        // The last edited byte, record(15) + 29, lies at 0x245B, which confirms that the record
        // arithmetic reaches the sixteenth page.
        QCOMPARE(record(15) + 29, qint64(0x245B));
    }

    // Unknown codes and bytes are kept unless another value is chosen.
    void unknownCodesSurvive_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("chosen"); // empty: left alone
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("written");
        QTest::newRow("sprite ??? left alone") << el("Combo1", 2) << QString() << record(2) + 1 << 18;
        // A sprite name typed with no table entry keeps the stored 18, whereas a command typed
        // with no name writes the unknown code 255.
        QTest::newRow("sprite ??? typed over with no name") << el("Combo1", 2) << "Cloud" << record(2) + 1 << 18;
        QTest::newRow("sprite ??? given a name") << el("Combo1", 2) << "Gau" << record(2) + 1 << 11;
        QTest::newRow("Banon kept") << el("Combo1", 3) << QString() << record(3) + 1 << 17;
        QTest::newRow("command NONE! left alone") << el("Combo5", 0) << QString() << record(0) + 25 << 30;
        QTest::newRow("command typed with no name") << el("Combo2", 0) << "Cure" << record(0) + 22 << 255;
        QTest::newRow("Float 5 left alone") << el("Text12", 2) << QString() << record(2) + 21 << 5;
        // Float keeps its odd byte 5 until Yes or No is chosen, which write 0xFF or 0.
        QTest::newRow("Float 5 set Yes") << el("Text12", 2) << "Yes" << record(2) + 21 << 0xFF;
        QTest::newRow("Float Yes set No") << el("Text12", 0) << "No" << record(0) + 21 << 0;
        QTest::newRow("name byte 0x50 kept") << el("Text1", 1) << "L\u0081rk" << record(1) + 3 << 0x50;
    }
    void unknownCodesSurvive()
    {
        QFETCH(QString, control);
        QFETCH(QString, chosen);
        QFETCH(qint64, offset);
        QFETCH(int, written);
        auto w = open();
        // An empty choice leaves the box alone, so the save must write back exactly what was read.
        if (!chosen.isEmpty())
            w->setFieldText(control, chosen);
        QVERIFY(w->save());
        QCOMPARE(int(quint8(fixtures::readFile(f_.file)[offset])), written);
    }

    void floatBoxTogglesOnClick()
    {
        QByteArray b = savestate();
        auto w = open(b);
        QWidget* box = w->control(el("Text12", 2));
        QVERIFY(qobject_cast<QLineEdit*>(box) && qobject_cast<QLineEdit*>(box)->isReadOnly());
        // Float is a read-only box that steps between Yes and No on each click.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(w->fieldText(el("Text12", 2)), QStringLiteral("Yes"));
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(w->fieldText(el("Text12", 2)), QStringLiteral("No"));
        // Back to what was read: the stored 5 stays.
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), b);
        // Every page's Float box steps on a click; the boxes beside it take typing.
        for (int c = 0; c < 16; ++c) {
            auto* flag = qobject_cast<QLineEdit*>(w->control(el("Text12", c)));
            QVERIFY2(flag && flag->isReadOnly(), qPrintable(el("Text12", c)));
            auto* power = qobject_cast<QLineEdit*>(w->control(el("Text11", c)));
            QVERIFY2(power && !power->isReadOnly(), qPrintable(el("Text11", c)));
        }
    }

    void pagesStepBetweenOneAndSixteen()
    {
        auto w = open();
        auto* number = w->controlAs<QLabel>(QStringLiteral("Label18"));
        // The label is one-based, while pageInView is zero-based.
        QCOMPARE(number->text(), QStringLiteral("1"));
        QCOMPARE(w->pageInView(), 0);
        auto* back = w->controlAs<QPushButton>(QStringLiteral("Command3"));
        auto* forward = w->controlAs<QPushButton>(QStringLiteral("Command4"));
        QCOMPARE(back->text(), QStringLiteral("<<-----"));
        QCOMPARE(forward->text(), QStringLiteral("----->>"));
        back->click();
        // Back on the first page stays at 1, and twenty forward clicks stop at 16.
        QCOMPARE(number->text(), QStringLiteral("1"));
        for (int i = 0; i < 20; ++i)
            forward->click();
        QCOMPARE(number->text(), QStringLiteral("16"));
        QCOMPARE(w->pageInView(), 15);
        back->click();
        QCOMPARE(number->text(), QStringLiteral("15"));
        w->show();
        // Only the page in view is visible: index 14 shows while index 15 is hidden.
        QVERIFY(w->control(el("Text1", 14))->isVisible());
        QVERIFY(!w->control(el("Text1", 15))->isVisible());
        QVERIFY(w->control(QStringLiteral("Text13"))->isVisible()); // the General frame stays in view
        QVERIFY(w->page(14)->isAncestorOf(w->control(el("Combo5", 14))));
    }

    // A refused box brings its page into view.
    void aRefusedBoxShowsItsPage()
    {
        auto w = open();
        // Level 300 on page 12 does not fit its byte. The refusal writes nothing and turns to
        // index 11 so the box can be seen.
        w->setFieldText(el("Text2", 11), QStringLiteral("300"));
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), savestate());
        QCOMPARE(w->pageInView(), 11);
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("Level")));
    }

    void timeBoxesShareAByte_data()
    {
        QTest::addColumn<QString>("middle"); // empty: left alone
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("written");
        QTest::newRow("middle edited") << "33" << QString() << 33;
        QTest::newRow("right edited") << QString() << "44" << 44;
        QTest::newRow("both: the right one is kept") << "33" << "44" << 44;
    }
    void timeBoxesShareAByte()
    {
        QFETCH(QString, middle);
        QFETCH(QString, right);
        QFETCH(int, written);
        auto w = open();
        // Text15 and Text16 both show byte 0xE2F. An edit to either one is saved, and when both
        // change, Text16's value is what gets stored.
        QCOMPARE(w->fieldText(QStringLiteral("Text15")), w->fieldText(QStringLiteral("Text16")));
        if (!middle.isEmpty())
            w->setFieldText(QStringLiteral("Text15"), middle);
        if (!right.isEmpty())
            w->setFieldText(QStringLiteral("Text16"), right);
        QVERIFY(w->save());
        QByteArray expected = savestate();
        bytes::writeByte(expected, 0xE2F, quint8(written));
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void editMenuFills_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::newRow("blitzes") << "MenuEditAllBlitzs" << qint64(0x293B) << qint64(0x293B);
        QTest::newRow("dances") << "MenuEditAllDances" << qint64(0x2960) << qint64(0x2960);
        QTest::newRow("espers") << "MenuEditAllEspers" << qint64(0x267C) << qint64(0x267F);
        QTest::newRow("lores") << "MenuEditAllLores" << qint64(0x293C) << qint64(0x293D);
        QTest::newRow("magic") << "MenuEditAllMagic" << qint64(0x2681) << qint64(0x2907);
        QTest::newRow("rages") << "MenuEditAllRage" << qint64(0x293E) << qint64(0x295F);
        QTest::newRow("sword techs") << "MenuEditAllSwordTechs" << qint64(0x290A) << qint64(0x290A);
    }
    void editMenuFills()
    {
        QFETCH(QString, entry);
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        auto w = open();
        QAction* a = w->action(entry);
        // Each fill is a checkable action that starts unchecked. Triggering it arms the fill, and
        // the save then sets every byte from first to last to 0xFF.
        QVERIFY(a && a->isCheckable() && !a->isChecked());
        a->trigger();
        QVERIFY(w->save());
        QByteArray expected = savestate();
        bytes::fill(expected, first, last, 0xFF);
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void allItemsUntilUnchecked()
    {
        auto w = open();
        QAction* items = w->action(QStringLiteral("MenuEditAllItems"));
        items->trigger();
        QVERIFY(w->save());
        QByteArray expected = savestate();
        // All Items writes the 256 codes 0 to 255 in order from 0x247C, and a quantity of 99 into
        // each of the 256 bytes from 0x257C to 0x267B.
        for (int code = 0; code < 256; ++code)
            bytes::writeByte(expected, 0x247C + code, quint8(code));
        bytes::fill(expected, 0x257C, 0x267B, 99);
        QCOMPARE(fixtures::readFile(f_.file), expected);
        // Triggering again unchecks the action. The file is put back first and Yes answers the
        // changed-on-disk prompt, so the unarmed save must leave savestate() intact.
        items->trigger();
        fixtures::writeFile(f_.dir(), QStringLiteral("ff3.zst"), savestate());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // the file changed on disk: save anyway
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), savestate());
    }

    void editMenuOrderAndCaptions()
    {
        auto w = open();
        auto* menu = w->findChild<QMenu*>(QStringLiteral("MenuEdit"));
        QVERIFY(menu);
        QStringList captions;
        for (QAction* a : menu->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // Separators appear as -, and All Items sits after the only separator, with no button of
        // its own.
        QCOMPARE(captions, QStringList({"All &Blitzs", "All &Dances", "All &Espers", "All &Lores", "All &Magic(1-14)",
                                        "All &Rages", "All &Sword Techs", "-", "All &Items"}));
        QVERIFY(!w->control(QStringLiteral("MenuEditAllItems"))); // no button for it
    }

    void commandLineShowsAndSetsNamesAsText()
    {
        f_.file = f_.write(QStringLiteral("ff3.zst"), savestate());
        // The command line names the game final-fantasy-3 and prints names as text, so the
        // fixture's name Terra appears in the output.
        fixtures::CliResult r = fixtures::runCli({QStringLiteral("show"), QStringLiteral("final-fantasy-3"), f_.file});
        QVERIFY2(r.status == cli::kOk, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Terra")), qPrintable(r.out.left(400)));
        // Characters are numbered from 1 here, so character-2 is record(1) and character-1.float
        // is record(0) + 21. --arm all-espers applies the same 0x267C to 0x267F fill as the Edit
        // menu entry.
        r = fixtures::runCli({QStringLiteral("set"), QStringLiteral("final-fantasy-3"), f_.file, QStringLiteral("character-2.name=Locke"),
                 QStringLiteral("character-1.float=No"), QStringLiteral("--arm"), QStringLiteral("all-espers")});
        QVERIFY2(r.status == cli::kOk, qPrintable(r.err));
        QByteArray expected = savestate();
        bytes::writeBytes(expected, record(1) + 2, QByteArray::fromHex("8ba89ca49eff"));
        bytes::writeByte(expected, record(0) + 21, 0);
        bytes::fill(expected, 0x267C, 0x267F, 0xFF);
        QCOMPARE(fixtures::readFile(f_.file), expected);
        // Celestine is nine letters, longer than the six-byte name, so the set is refused with a
        // message naming Name, and the file keeps only the earlier changes.
        r = fixtures::runCli({QStringLiteral("set"), QStringLiteral("final-fantasy-3"), f_.file, QStringLiteral("character-3.name=Celestine")});
        QCOMPARE(r.status, cli::kRefused);
        QVERIFY2(r.err.contains(QStringLiteral("Name")), qPrintable(r.err));
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void aboutBox()
    {
        auto w = open();
        w->showAbout();
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("FFIII Editor"));
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::Information);
        // These lines end in CR LF, unlike the EarthBound about box, and the box uses the
        // Information icon.
        QVERIFY(f_.platform().lastMessage().endsWith(QStringLiteral("Thanks again!\r\n\r\n")));
    }
};

QB_TEST(FinalFantasy3Test)
#include "finalfantasy3_test.moc"
