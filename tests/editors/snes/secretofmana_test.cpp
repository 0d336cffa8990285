// Secret of Mana: where every field lives, signed words and money, the Limit clamps
// (never on the money), and the three level-8 fills of different lengths.
#include "editors/snes/secretofmana.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/editorfixture.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"
#include "core/settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include "support/testmain.h"

namespace {

// Settings file name the fixture is built with; each editor's test uses its own, so the files
// don't interfere.
const QString kSettings = QStringLiteral("Tamsk-SecretOfManaSaveGameEditor.cfg");
// Length of the patterned save each test starts from. The highest offset any test writes is
// 0xF1DA, the last byte of the sprite's fill (0xF1D3 + 8 - 1), so everything fits.
constexpr qsizetype kSize = 0xF200;
// Four-byte signed money, bytes 0xD87D to 0xD880. Its box is Text1 on the General tab, index 0.
constexpr qint64 kMoney = 0xD87D;

// One character's block. firstBox is the number of its first TextN box, level is the offset of its
// Level byte that every field offset is added to, and tab is its tab index. Worked: Girl Attack is
// box 13 + 8 = Text21, at 0xEF94 + 0x17 = 0xEFAB.
struct Record {
    const char* name;
    int firstBox;
    qint64 level;
    int tab;
};
// Each record owns eleven consecutive boxes: Hero uses Text2 to Text12, Girl Text13 to Text23 and
// Sprite Text24 to Text34, so Text34 is the sprite's Magic Defense.
const Record kRecords[] = {{"Hero", 2, 0xED94, 1}, {"Girl", 13, 0xEF94, 2}, {"Sprite", 24, 0xF194, 3}};
// Offset is relative to the record's level; width is 1 or 2 bytes. The order of kFields is box
// order, so index i is box firstBox + i.
struct Field {
    const char* label;
    qint64 offset;
    int width;
};
// HP at +0x01 is a word, so the next byte field, MP, starts at +0x05 rather than +0x03.
const Field kFields[] = {
    {"Level", 0x00, 1},        {"HP", 0x01, 2},     {"MP", 0x05, 1},      {"Strength", 0x07, 1},
    {"Agility", 0x08, 1},      {"Constitution", 0x09, 1}, {"Intelligence", 0x0A, 1}, {"Wisdom", 0x0B, 1},
    {"Attack", 0x17, 2},       {"Defense", 0x24, 2}, {"Magic Defense", 0x27, 2},
};

} // namespace

class SecretOfManaTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Writes contents as som.zst through the fixture and returns the editor on it. The default is
    // the unedited patterned save, which the byte comparisons below start from.
    std::unique_ptr<EditorWindow> open(const QByteArray& contents = fixtures::patterned(kSize))
    {
        return f_.open(secretOfManaDescription(), contents, QStringLiteral("som.zst"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void theLauncherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        // The window is dropped at once. f_.file, passed to the launcher check next, is the save
        // this open wrote.
        open().reset();
        // Text34, the sprite's last box, is the one the launcher must show.
        f_.expectLauncherOpensItUnchanged(QStringLiteral("SOM"), QStringLiteral("Secret of Mana v1.0"), EditorFixture::shows(QStringLiteral("Text34")),
                                          f_.file, fixtures::patterned(kSize), QStringLiteral("Secret of Mana"));
    }

    // Every box gets a value of its own; one save must put each at its offset and touch
    // nothing else, and reading the file again shows the same values.
    void everyFieldLandsAtItsOffset()
    {
        auto w = open();
        auto* tabs = fixtures::child<QTabWidget>(w.get(), QStringLiteral("TabStrip1"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
        QCOMPARE(fixtures::child<QLabel>(w.get(), QStringLiteral("Label2"))->text(), QStringLiteral("Money"));
        // Money gets 0x12345678 across its four bytes, so a wrong byte order or width would show.
        QList<BoxAt> boxes = {{QStringLiteral("Text1"), QStringLiteral("Money"), 0, kMoney, 4, 0x12345678}};
        for (const Record& r : kRecords) {
            QCOMPARE(tabs->tabText(r.tab), QLatin1String(r.name));
            // 11 is the number of entries in kFields.
            for (int i = 0; i < 11; ++i) {
                const Field& f = kFields[i];
                const int box = r.firstBox + i;
                // Byte boxes get their box number and word boxes repeat it in both bytes. For
                // example, Hero Level (Text2) gets 2 and Hero HP (Text3) gets 0x0303 = 771, so no
                // two fields share a value and a swapped offset is caught.
                boxes.append({QStringLiteral("Text%1").arg(box), QStringLiteral("%1 %2").arg(QLatin1String(r.name), QLatin1String(f.label)),
                              r.tab, r.level + f.offset, f.width, f.width == 1 ? box : 0x0101 * box});
            }
        }
        // Every box is saved in one go and checked against the untouched pattern elsewhere.
        f_.expectBoxesLandAtOffsets(*w, boxes, fixtures::patterned(kSize));
    }

    // Money and words are shown signed and go back unchanged when left alone.
    void signedValuesShowNegative_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("stored");
        QTest::addColumn<QString>("shown");
        // 0x80000001 read as a signed 32-bit value is -2147483647.
        QTest::newRow("money above 2147483647") << "Text1" << kMoney << 4 << quint32(0x80000001) << "-2147483647";
        QTest::newRow("money all ones") << "Text1" << kMoney << 4 << quint32(0xFFFFFFFF) << "-1";
        // Hero HP sits at 0xED94 + 0x01. As a signed 16-bit word, 0x8000 is -32768.
        QTest::newRow("Hero HP 0x8000") << "Text3" << qint64(0xED95) << 2 << quint32(0x8000) << "-32768";
        // Sprite Magic Defense is at 0xF194 + 0x27 = 0xF1BB.
        QTest::newRow("Sprite Magic Defense 0xFFFF") << "Text34" << qint64(0xF1BB) << 2 << quint32(0xFFFF) << "-1";
    }
    void signedValuesShowNegative()
    {
        QFETCH(QString, box);
        QFETCH(qint64, offset);
        QFETCH(int, width);
        QFETCH(quint32, stored);
        QFETCH(QString, shown);
        QByteArray b = fixtures::patterned(kSize);
        // The width picks the writer, so the word cases touch only their two bytes.
        if (width == 4)
            bytes::writeLong(b, offset, stored);
        else
            bytes::writeWord(b, offset, quint16(stored));
        auto w = open(b);
        QCOMPARE(w->fieldText(box), shown);
        // Changing Hero Level forces a real write. The expected file differs from b only at
        // 0xED94, so the negative value under test must go back with exactly its stored bits.
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("9"));
        QVERIFY(w->save());
        bytes::writeByte(b, 0xED94, 9);
        QCOMPARE(fixtures::readFile(f_.file), b);
    }

    void typingIsClampedExceptTheMoney_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Girl Attack is Text21 (13 + 8); 1000 is clamped to 999.
        QTest::newRow("Girl Attack") << "Text21" << "1000" << "999";
        QTest::newRow("Sprite MP") << "Text26" << "100" << "99";
        // 255 fits Wisdom's byte yet shows 99: the clamp is per field, not the byte's range.
        QTest::newRow("Hero Wisdom") << "Text9" << "255" << "99";
        // With Limit on, money takes 99999999 unchanged.
        QTest::newRow("Money") << "Text1" << "99999999" << "99999999";
    }
    void typingIsClampedExceptTheMoney()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto w = open();
        // A fresh window starts with Limit on, and every clamp above depends on it.
        QVERIFY(w->limitOn());
        // typeInto returns what the box shows after the typing.
        QCOMPARE(EditorFixture::typeInto(*w, box, typed), shown);
    }

    // Money is never clamped, so a number past what a signed 32-bit value holds reaches
    // the save: it names the box and writes nothing, armed fills included.
    void moneyPastSigned32BitsIsRefused()
    {
        auto w = open();
        // The girl's fill is armed before the bad money, so the unchanged file below also proves
        // the fill was not written.
        w->controlAs<QPushButton>(QStringLiteral("Command4"))->click();
        auto* money = w->controlAs<QLineEdit>(QStringLiteral("Text1"));
        // Cleared first so the typed digits replace the patterned value instead of being appended
        // to it.
        money->clear();
        QTest::keyClicks(money, QStringLiteral("3000000000"));
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        // Exactly one message: a single refusal, with nothing written before it.
        QCOMPARE(f_.platform().messages.size(), 1);
        QVERIFY2(f_.platform().lastMessage().contains(QStringLiteral("Money")), qPrintable(f_.platform().lastMessage()));
    }

    // Each button arms its own run of 0x88 bytes at level + 0x3F: four for the hero,
    // eight for the girl and the sprite. A button pressed twice is disarmed again.
    void levelEightFills_data()
    {
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<QList<int>>("runs"); // pairs: first offset, length
        // 0xED94 + 0x3F = 0xEDD3; four bytes cover 0xEDD3 to 0xEDD6.
        QTest::newRow("hero only") << QStringList{"Command3"} << QList<int>{0xEDD3, 4};
        QTest::newRow("girl only") << QStringList{"Command4"} << QList<int>{0xEFD3, 8};
        QTest::newRow("sprite only") << QStringList{"Command5"} << QList<int>{0xF1D3, 8};
        QTest::newRow("all three") << QStringList{"Command3", "Command4", "Command5"}
                                   << QList<int>{0xEDD3, 4, 0xEFD3, 8, 0xF1D3, 8};
        // The second click disarms the fill, so the file must match the untouched pattern.
        QTest::newRow("girl pressed twice") << QStringList{"Command4", "Command4"} << QList<int>{};
    }
    void levelEightFills()
    {
        QFETCH(QStringList, pressed);
        QFETCH(QList<int>, runs);
        auto w = open();
        // The three captions are checked before any click, so a renamed button fails here rather
        // than in the byte comparison.
        QCOMPARE(w->controlAs<QPushButton>(QStringLiteral("Command3"))->text(), QStringLiteral("Hero - Level 8 Magic and Weapons"));
        QCOMPARE(w->controlAs<QPushButton>(QStringLiteral("Command4"))->text(), QStringLiteral("Girl - Level 8 Magic and Weapons"));
        QCOMPARE(w->controlAs<QPushButton>(QStringLiteral("Command5"))->text(), QStringLiteral("Sprite - Level 8 Magic and Weapons"));
        for (const QString& button : pressed)
            w->controlAs<QPushButton>(button)->click();
        QVERIFY(w->save());
        QByteArray expected = fixtures::patterned(kSize);
        for (qsizetype i = 0; i < runs.size(); i += 2)
            bytes::fill(expected, runs[i], runs[i] + runs[i + 1] - 1, 0x88);
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }
};

QB_TEST(SecretOfManaTest)
#include "secretofmana_test.moc"
