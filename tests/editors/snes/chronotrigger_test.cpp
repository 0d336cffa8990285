// Chrono Trigger: field offsets and widths, the unsigned money word, the clamps, and the
// two armed fills.
#include "editors/snes/chronotrigger.h"
#include "support/fixtures.h"
#include "support/editorfixture.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"
#include "core/settings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"

namespace {
const QString kSettings = QStringLiteral("Tamsk-ChronoTriggerSaveGameEditor.cfg");
constexpr qsizetype kSize = 0x10C70;
} // namespace

class ChronoTriggerTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    std::unique_ptr<EditorWindow> open()
    {
        return f_.openExisting(chronoTriggerDescription());
    }

private slots:
    void init()
    {
        f_.init();
        // Each test starts from a fresh patterned file of kSize bytes named ct.zst. That is the
        // file open() reads, and the file moneyIsUnsigned rewrites before opening.
        f_.file = fixtures::writeFile(f_.dir(), QStringLiteral("ct.zst"), fixtures::patterned(kSize));
    }
    void cleanup() { f_.cleanup(); }

    void describesTheWindow()
    {
        const EditorDescription s = chronoTriggerDescription();
        // The window has 86 fields, one per box, and the loop below requires them in box order:
        // field i is control Text(i+1).
        QCOMPARE(s.fields.size(), 86);
        QCOMPARE(s.caption, QStringLiteral("Chrono Trigger v1.14"));
        QCOMPARE(s.tabs, QStringList({"General", "Chrono", "Marle", "Lucca", "Ayla", "Frog", "Robo", "Magus"}));
        for (int i = 0; i < 86; ++i)
            QCOMPARE(s.fields[i].control, QStringLiteral("Text%1").arg(i + 1));
    }

    void unchangedSaveIsByteIdentical()
    {
        auto w = open();
        f_.expectUnchangedSave(*w, f_.file, fixtures::patterned(kSize), QStringLiteral("Chrono Trigger"));
    }

    // Each row: a box, the value typed, where its low byte goes, and its width.
    void fieldsLandAtTheirOffsets_data()
    {
        // The character records sit 0x50 apart in the file in the order Chrono 0x3216, Marle
        // 0x3266, Lucca 0x32B6, Robo 0x3306, Frog 0x3356, Ayla 0x33A6, Magus 0x33F6, which is not
        // the tab order. Level is at +0xF and HP at +0, so Chrono's level goes to 0x3225.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("value");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("width");
        QTest::newRow("money") << "Text1" << "Money" << 65535 << qint64(0x3866) << 2;
        QTest::newRow("points") << "Text2" << "Points" << 200 << qint64(0x10C65) << 1;
        QTest::newRow("Chrono level") << "Text3" << "Chrono Level" << 99 << qint64(0x3216 + 0xF) << 1;
        QTest::newRow("Chrono HP") << "Text4" << "Chrono HP" << 999 << qint64(0x3216) << 2;
        QTest::newRow("Marle Max HP") << "Text17" << "Marle Max HP" << 777 << qint64(0x3266 + 2) << 2;
        QTest::newRow("Lucca Magic Defense") << "Text38" << "Lucca Magic Defense" << 201 << qint64(0x32B6 + 0xE) << 1;
        QTest::newRow("Ayla MP") << "Text42" << "Ayla MP" << 98 << qint64(0x33A6 + 4) << 2;
        QTest::newRow("Frog Power") << "Text56" << "Frog Power" << 150 << qint64(0x3356 + 8) << 1;
        QTest::newRow("Robo Max MP") << "Text67" << "Robo Max MP" << 97 << qint64(0x3306 + 6) << 2;
        QTest::newRow("Magus Evade") << "Text85" << "Magus Evade" << 123 << qint64(0x33F6 + 0xD) << 1;
        QTest::newRow("Magus Magic Defense") << "Text86" << "Magus Magic Defense" << 9 << qint64(0x33F6 + 0xE) << 1;
    }
    void fieldsLandAtTheirOffsets()
    {
        QFETCH(QString, box);
        QFETCH(QString, label);
        QFETCH(int, value);
        QFETCH(qint64, offset);
        QFETCH(int, width);
        const EditorDescription s = chronoTriggerDescription();
        // Looking the row up by control name also checks its caption, so a box wired to the wrong
        // label fails here before any save is made.
        const auto field = std::find_if(s.fields.begin(), s.fields.end(), [&](const FieldRow& f) { return f.control == box; });
        QCOMPARE(field->label, label);

        auto w = open();
        w->setFieldText(box, QString::number(value));
        QVERIFY(w->save());
        QByteArray expected = fixtures::patterned(kSize);
        // Bytes and words go little-endian into a copy of the pattern, so a change to any other
        // byte makes the whole-file compare fail.
        if (width == 1)
            bytes::writeByte(expected, offset, quint8(value));
        else
            bytes::writeWord(expected, offset, quint16(value));
        QCOMPARE(fixtures::readFile(f_.file), expected);
        // The value is still shown after Cancel, so what Cancel goes back to already includes this
        // save.
        w->cancel();
        QCOMPARE(w->fieldText(box), QString::number(value));
    }

    void moneyIsUnsigned()
    {
        QByteArray b = fixtures::patterned(kSize);
        bytes::writeWord(b, 0x3866, 0xFFFF);
        fixtures::writeFile(f_.dir(), QStringLiteral("ct.zst"), b);
        auto w = open();
        // 0xFFFF must read as 65535, not -1, and 40000, above the signed word range, must go back
        // as the same two bytes.
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("65535"));
        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("40000"));
        QVERIFY(w->save());
        QCOMPARE(*bytes::readUWord(fixtures::readFile(f_.file), 0x3866), quint16(40000));
    }

    void typingIsClampedWhileLimitIsOn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Each box clamps to its own maximum while typing: points to 200, HP to 999, MP to 99, and
        // money to the full unsigned word 65535.
        QTest::newRow("points") << "Text2" << "250" << "200";
        QTest::newRow("Chrono HP") << "Text4" << "1000" << "999";
        QTest::newRow("Chrono MP") << "Text6" << "100" << "99";
        QTest::newRow("money") << "Text1" << "70000" << "65535";
    }
    void typingIsClampedWhileLimitIsOn()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto w = open();
        QCOMPARE(EditorFixture::typeInto(*w, box, typed), shown);
    }

    void itemsFillEveryUsableNumberAndNinetyNineOfEach()
    {
        auto w = open();
        auto* items = w->controlAs<QPushButton>(QStringLiteral("Command3"));
        items->click();
        // One click only arms the fill and relabels the button; the bytes change when the save
        // runs.
        QCOMPARE(items->text(), QStringLiteral("OK!"));
        QVERIFY(w->save());
        const QByteArray after = fixtures::readFile(f_.file);

        // These are the 200 item codes the fill writes, in ascending runs that skip the unused
        // numbers. They go one per slot from 0x3013 to 0x30DA.
        QList<int> expected;
        const QList<QPair<int, int>> runs = {{1, 26},   {31, 41},   {46, 57},   {59, 67},   {70, 72},
                                             {75, 85},  {91, 122},  {124, 147}, {149, 187}, {189, 221}};
        for (const auto& [from, to] : runs)
            for (int n = from; n <= to; ++n)
                expected << n;
        QCOMPARE(expected.size(), 200);
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(int(quint8(after[0x3013 + i])), expected[i]);
        // Slots after the 200th are left as they were.
        const QByteArray original = fixtures::patterned(kSize);
        // The 42 code slots from 0x30DB to 0x3104 keep the pattern. The 242 bytes from 0x3113 to
        // 0x3204, starting 0x100 after the first code slot, become 99.
        QCOMPARE(after.mid(0x30DB, 0x3104 - 0x30DB + 1), original.mid(0x30DB, 0x3104 - 0x30DB + 1));
        QCOMPARE(after.mid(0x3113, 242), QByteArray(242, char(99)));
        QCOMPARE(after.mid(0x3205), original.mid(0x3205));
    }

    void techniquesAreMarkedLearned()
    {
        auto w = open();
        w->controlAs<QPushButton>(QStringLiteral("Command4"))->click();
        QVERIFY(w->save());
        const QByteArray after = fixtures::readFile(f_.file);
        // The three runs are contiguous: 7 bytes of 0xFF from 0x344A, 15 of 0xE0 from 0x3451 and
        // 10 of 0x80 from 0x3460, ending at 0x3469.
        QCOMPARE(after.mid(0x344A, 7), QByteArray(7, char(0xFF)));
        QCOMPARE(after.mid(0x3451, 15), QByteArray(15, char(0xE0)));
        QCOMPARE(after.mid(0x3460, 10), QByteArray(10, char(0x80)));
        // Everything before the first technique byte keeps the pattern.
        QCOMPARE(after.left(0x344A), fixtures::patterned(kSize).left(0x344A));
    }

    void pressingTwiceDisarms()
    {
        auto w = open();
        auto* items = w->controlAs<QPushButton>(QStringLiteral("Command3"));
        items->click();
        items->click();
        // A second click disarms the fill and restores the caption, and the save then writes the
        // file back unchanged.
        QCOMPARE(items->text(), QStringLiteral("All / Max out Items!"));
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
    }
};

QB_TEST(ChronoTriggerTest)
#include "chronotrigger_test.moc"
