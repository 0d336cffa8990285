// Zelda 3: the bottle table both ways, the boxes and the stepped labels at their offsets,
// typing lengths, the three fills, and a save that cannot be done writing nothing.
#include "editors/snes/zelda3.h"
#include "support/editorfixture.h"
#include "support/fixtures.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file name for the fixture.
const QString kSettings = QStringLiteral("Tamsk-Zelda3.cfg");
// A 64 KiB save, so every offset used, up to 0xFF8E, lies inside it.
constexpr qsizetype kSize = 0x10000;

// Builds a patterned save with known values: bottle codes 5, 0, 9 and 8 at 0xFF6F to 0xFF72, where
// 9 is outside the table; a word of 250 at 0xFF73; bytes for the other boxes and the three stepped
// labels at 0xFF6C to 0xFF6E; and 0xFF7F to 0xFF81, which the hearts and magic fills overwrite.
QByteArray savestate()
{
    QByteArray b = fixtures::patterned(kSize);
    const quint8 bottles[4] = {5, 0, 9, 8};
    for (int i = 0; i < 4; ++i)
        bytes::writeByte(b, 0xFF6F + i, bottles[i]);
    bytes::writeWord(b, 0xFF73, 250);
    bytes::writeByte(b, 0xFF82, 3);
    bytes::writeByte(b, 0xFF56, 10);
    bytes::writeByte(b, 0xFF8A, 30);
    bytes::writeByte(b, 0xFF6C, 2);
    bytes::writeByte(b, 0xFF6D, 3);
    bytes::writeByte(b, 0xFF6E, 0);
    bytes::writeByte(b, 0xFF7F, 0x50);
    bytes::writeByte(b, 0xFF80, 0x18);
    bytes::writeByte(b, 0xFF81, 0x10);
    return b;
}

// Clicks at the widget's centre, since QTest uses that when no position is given.
void clickOn(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}
} // namespace

class Zelda3Test : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Writes the given bytes as zelda.zst and opens them with the Zelda 3 description.
    std::unique_ptr<EditorWindow> open(const QByteArray& bytes = savestate())
    {
        return f_.open(zelda3Description(), bytes, QStringLiteral("zelda.zst"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void bottleTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("None") << 0 << "None";
        QTest::newRow("middle dot") << 5 << "Cure\u00b7All Bottle";
        QTest::newRow("last") << 8 << "Good Bee";
        QTest::newRow("unknown") << 9 << "???";
        QTest::newRow("unknown 255") << 255 << "???";
    }
    void bottleTable()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        const auto table = zelda3::bottles();
        // Nine entries, for codes 0 to 8.
        QCOMPARE(table->entries.size(), 9);
        QCOMPARE(table->nameOf(code), name);
        QCOMPARE(table->codeOf(name), code <= 8 ? std::optional<int>(code) : std::nullopt);
        // Code 0, the "None" entry, is the table's unknownCode, which a name with no entry saves
        // as.
        QCOMPARE(table->unknownCode, 0);
        // Exact and case-sensitive: "Cure-All Bottle" and "good bee" are no names.
        QCOMPARE(table->codeOf(QStringLiteral("Cure-All Bottle")), std::nullopt);
        QCOMPARE(table->codeOf(QStringLiteral("good bee")), std::nullopt);
    }

    void launcherOpensItShowingEveryField()
    {
        f_.file = f_.write(QStringLiteral("zelda.zst"), savestate());
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("Zelda3"), QStringLiteral("Zelda 3:  A Link to the Past v1.01"),
            [](EditorWindow& w) {
                // The combos show the names for codes 5, 0, 9 and 8, the last one "Good Bee"; the
                // stepped labels show their bytes 2, 3 and 0 as numbers.
                const QStringList expected = {"Cure\u00b7All Bottle", "None", "???", "Good Bee", "250", "3", "10", "30",
                                              "2", "3", "0"};
                const QStringList controls = {"Combo1", "Combo2", "Combo3", "Combo4", "Text1", "Text2",
                                              "Text3", "Text4", "Label10", "Label12", "Label14"};
                for (int i = 0; i < controls.size(); ++i)
                    QCOMPARE(w.fieldText(controls[i]), expected[i]);
                QVERIFY(w.controlAs<QLabel>(QStringLiteral("Label10")));
                QCOMPARE(w.controlAs<QLabel>(QStringLiteral("Label9"))->text(), QStringLiteral("Sword Level"));
                // Combo2 lists nine items, one for each table entry.
                QCOMPARE(w.controlAs<QComboBox>(QStringLiteral("Combo2"))->count(), 9);
                QCOMPARE(w.control(QStringLiteral("Command5"))->property("text").toString(), QStringLiteral("Save!"));
                QCOMPARE(w.control(QStringLiteral("Command4"))->property("text").toString(), QStringLiteral("Cancel"));
                QVERIFY(!w.action(QStringLiteral("MenuFileLimit")));
            },
            f_.file, savestate(), QStringLiteral("Zelda 3"));
    }

    // Every kind of field changed at once, labels by clicks: exactly their bytes change.
    void savesExactlyTheEditedFields()
    {
        auto w = open();
        w->setFieldText(QStringLiteral("Combo1"), QStringLiteral("Faerie"));
        w->setFieldText(QStringLiteral("Combo2"), QStringLiteral("Bee"));
        // A name not in the table saves as unknownCode, so 0xFF72 becomes 0.
        w->setFieldText(QStringLiteral("Combo4"), QStringLiteral("no such bottle"));
        EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("999"));
        EditorFixture::typeInto(*w, QStringLiteral("Text2"), QStringLiteral("9"));
        EditorFixture::typeInto(*w, QStringLiteral("Text3"), QStringLiteral("50"));
        EditorFixture::typeInto(*w, QStringLiteral("Text4"), QStringLiteral("70"));
        // Each click moves a label one step; the expected bytes below follow these counts.
        clickOn(w->control(QStringLiteral("Label10")));  // 2 -> 3
        clickOn(w->control(QStringLiteral("Label14")));  // 0 -> 1
        clickOn(w->control(QStringLiteral("Label14")));  // 1 -> 2
        QVERIFY(w->save());
        QByteArray expected = savestate();
        // The first two combos save the codes of Faerie (6) and Bee (7).
        bytes::writeByte(expected, 0xFF6F, 6);
        bytes::writeByte(expected, 0xFF70, 7);
        bytes::writeByte(expected, 0xFF72, 0);
        bytes::writeWord(expected, 0xFF73, 999);
        bytes::writeByte(expected, 0xFF82, 9);
        bytes::writeByte(expected, 0xFF56, 50);
        bytes::writeByte(expected, 0xFF8A, 70);
        bytes::writeByte(expected, 0xFF6C, 3);
        bytes::writeByte(expected, 0xFF6E, 2);
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        // The unknown bottle code 9 was left alone.
        QCOMPARE(quint8(after[0xFF71]), quint8(9));
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Zelda 3"));
    }

    void labelsCycle_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("afterClick");
        // Sword cycles 1 to 4, shield 1 to 3 and armor 1 to 2; a click on the top value goes back
        // to 1, and 0 steps to 1.
        QTest::newRow("sword 4 wraps") << "Label10" << 4 << "1";
        QTest::newRow("sword 0") << "Label10" << 0 << "1";
        QTest::newRow("sword 3") << "Label10" << 3 << "4";
        QTest::newRow("shield 3 wraps") << "Label12" << 3 << "1";
        QTest::newRow("armor 2 wraps") << "Label14" << 2 << "1";
        QTest::newRow("armor 1") << "Label14" << 1 << "2";
        // Above the cycle, the next click starts it again rather than counting past a byte.
        QTest::newRow("sword 7") << "Label10" << 7 << "1";
        QTest::newRow("shield 255") << "Label12" << 255 << "1";
    }
    void labelsCycle()
    {
        QFETCH(QString, label);
        QFETCH(int, stored);
        QFETCH(QString, afterClick);
        // Each label's byte: Label10 at 0xFF6C, Label12 at 0xFF6D and Label14 at 0xFF6E.
        const qint64 offset = label == u"Label10" ? 0xFF6C : label == u"Label12" ? 0xFF6D : 0xFF6E;
        QByteArray b = savestate();
        bytes::writeByte(b, offset, quint8(stored));
        auto w = open(b);
        QCOMPARE(w->fieldText(label), QString::number(stored));
        clickOn(w->control(label));
        QCOMPARE(w->fieldText(label), afterClick);
        QVERIFY(w->save());
        // The saved byte is the number the label shows after the click.
        QCOMPARE(int(quint8(fixtures::readFile(f_.file)[offset])), afterClick.toInt());
    }

    void boxesTakeTheirLengthWhileStoredValuesShowInFull()
    {
        QByteArray b = savestate();
        // 1500 is longer than the three characters Text1 takes, yet it is shown in full and saved
        // back unchanged.
        bytes::writeWord(b, 0xFF73, 1500);
        auto w = open(b);
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("1500"));
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), b);
        // The typing limits are three characters for Text1, one for Text2 and two each for Text3
        // and Text4; "ab9" keeps "ab", so Text4 takes letters while typing.
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("12345")), QStringLiteral("123"));
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text2"), QStringLiteral("12")), QStringLiteral("1"));
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text3"), QStringLiteral("123")), QStringLiteral("12"));
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text4"), QStringLiteral("ab9")), QStringLiteral("ab"));
    }

    // With Command1 armed: the item bytes are set, the bomb count keeps its box's value
    // and the sword and shield bytes what their labels show.
    void allItemsFill()
    {
        auto w = open();
        auto* button = w->controlAs<QPushButton>(QStringLiteral("Command1"));
        QCOMPARE(button->text(), QStringLiteral("All items!"));
        // The click only arms the fill, which the button shows as "OK!"; the bytes are set at save
        // time.
        button->click();
        QCOMPARE(button->text(), QStringLiteral("OK!"));
        EditorFixture::typeInto(*w, QStringLiteral("Text3"), QStringLiteral("20"));
        clickOn(w->control(QStringLiteral("Label12"))); // shield 3 -> 1
        QVERIFY(w->save());
        QByteArray expected = savestate();
        // The fill sets 0xFF53 to 0xFF6B to 1, then sets some bytes to 4, 3 or 2; the range stops
        // before the sword byte at 0xFF6C.
        for (qint64 o = 0xFF53; o <= 0xFF6B; ++o)
            bytes::writeByte(expected, o, 1);
        bytes::writeByte(expected, 0xFF53, 4);
        bytes::writeByte(expected, 0xFF5F, 3);
        for (qint64 o : {0xFF54, 0xFF57, 0xFF62, 0xFF66, 0xFF67})
            bytes::writeByte(expected, o, 2);
        // The bombs byte 0xFF56 lies inside the fill range, but it gets the box's 20 and not the
        // fill value.
        bytes::writeByte(expected, 0xFF56, 20);
        // The shield byte is the 1 its label was clicked to, not a fill value.
        bytes::writeByte(expected, 0xFF6D, 1);
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        QCOMPARE(quint8(after[0xFF6C]), quint8(2)); // sword level as shown
    }

    void heartsAndMagicFills_data()
    {
        QTest::addColumn<bool>("refill");
        QTest::addColumn<bool>("maxOut");
        QTest::addColumn<QByteArray>("ff7fTo81"); // bytes 0xFF7F to 0xFF81
        QTest::addColumn<int>("ff8e");           // -1: unchanged
        // Refill alone writes 50 50 80 and leaves 0xFF8E alone; max out writes A0 A0 80 and sets
        // 0xFF8E to 1. With both armed, the max-out bytes are the ones found.
        QTest::newRow("refill") << true << false << QByteArray::fromHex("505080") << -1;
        QTest::newRow("max out") << false << true << QByteArray::fromHex("a0a080") << 1;
        QTest::newRow("both") << true << true << QByteArray::fromHex("a0a080") << 1;
    }
    void heartsAndMagicFills()
    {
        QFETCH(bool, refill);
        QFETCH(bool, maxOut);
        QFETCH(QByteArray, ff7fTo81);
        QFETCH(int, ff8e);
        auto w = open();
        if (refill)
            w->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        if (maxOut)
            w->controlAs<QPushButton>(QStringLiteral("Command3"))->click();
        QVERIFY(w->save());
        QByteArray expected = savestate();
        bytes::writeBytes(expected, 0xFF7F, ff7fTo81);
        if (ff8e >= 0)
            bytes::writeByte(expected, 0xFF8E, quint8(ff8e));
        QCOMPARE(fixtures::readFile(f_.file), expected);

        // Still armed on the next save, until clicked back.
        fixtures::writeFile(f_.dir(), QStringLiteral("zelda.zst"), savestate());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // the file changed on disk: save anyway
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), expected);
        // Only buttons still showing "OK!" are clicked, since a click on an unarmed button would
        // arm it.
        for (const char* name : {"Command2", "Command3"}) {
            auto* b = w->controlAs<QPushButton>(QLatin1String(name));
            if (b->text() == u"OK!")
                b->click();
        }
        fixtures::writeFile(f_.dir(), QStringLiteral("zelda.zst"), savestate());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // the file changed on disk: save anyway
        QVERIFY(w->save());
        // Disarmed, a save writes nothing but the unchanged fields, so the file stays savestate.
        QCOMPARE(fixtures::readFile(f_.file), savestate());
    }

    // A box holding no number, or one its width cannot hold, stops the save before any
    // byte is written, armed fills included: "Error Saving =(" and why.
    void aBadBoxWritesNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why");
        QTest::newRow("empty money") << "Text1" << "" << "Money";
        QTest::newRow("letters in keys") << "Text2" << "x" << "Small Keys";
        QTest::newRow("bombs too large") << "Text3" << "300" << "Bombs";
    }
    void aBadBoxWritesNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, why);
        auto w = open();
        // Two fills and a combo edit are pending, so the unchanged file below shows that none of
        // them was written.
        w->controlAs<QPushButton>(QStringLiteral("Command1"))->click();
        w->controlAs<QPushButton>(QStringLiteral("Command3"))->click();
        w->setFieldText(QStringLiteral("Combo1"), QStringLiteral("Bee"));
        // The bad value goes in last; 300 does not fit the bombs byte.
        w->setFieldText(box, typed);
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), savestate());
        const RecordedMessage m = f_.platform().messages.last();
        QVERIFY2(m.text.startsWith(QStringLiteral("Error Saving =(")), qPrintable(m.text));
        QVERIFY2(m.text.contains(why), qPrintable(m.text));
        QCOMPARE(m.caption, QStringLiteral("Zelda 3"));
        // The refusal uses the Critical icon and the editor's caption.
        QCOMPARE(m.icon, MessageIcon::Critical);
    }

    void aboutBox()
    {
        auto w = open();
        QCOMPARE(w->action(QStringLiteral("MenuHelpAbout"))->text(), QStringLiteral("&About"));
        w->showAbout();
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Zelda 3 Hacker"));
        // The About text is checked by its start and end only.
        QVERIFY(f_.platform().lastMessage().startsWith(QStringLiteral("This editor can edit items, money, bombs, small keys, and arrows.\r\n")));
        QVERIFY(f_.platform().lastMessage().endsWith(QStringLiteral("stopped playing this game =(\r\n\r\n")));
    }
};

QB_TEST(Zelda3Test)
#include "zelda3_test.moc"
