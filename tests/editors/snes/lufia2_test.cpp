// Lufia II: where every character field lives, signed words, the Limit clamps, and the
// two "Max out!" fills of money and coins.
#include "editors/snes/lufia2.h"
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

// Named settings file for this editor; the fixture is built from it, so each test runs against
// this file name.
const QString kSettings = QStringLiteral("Tamsk-LufiaIISaveGameEditor.cfg");
// Size of the patterned save file: it must reach past the last field, Lexis Max MP at 0x1C42 +
// 0x19, which ends at 0x1C5D.
constexpr qsizetype kSize = 0x1D00;

// The character table of the game: first text box and level offset of each record.
struct Record {
    const char* name;
    int firstBox;
    qint64 level;
};
// Each record owns five consecutive text boxes, so firstBox steps by 5: Maxim uses Text3 to Text7
// and Dekar Text28 to Text32. The level offsets are 0xBE apart (0x17CE + 0xBE = 0x188C).
const Record kRecords[] = {
    {"Maxim", 3, 0x17CE}, {"Selan", 8, 0x188C}, {"Guy", 13, 0x194A}, {"Artea", 18, 0x1A08},
    {"Tia", 23, 0x1AC6},  {"Dekar", 28, 0x1B84}, {"Lexis", 33, 0x1C42},
};
// One character field: its offset from the record's level byte, and whether it is a byte (1) or a
// word (2).
struct Field {
    const char* label;
    qint64 offset;
    int width;
};
// Order matches the box order inside a record, so kFields[i] belongs to box firstBox + i; Dekar HP
// is Text29 at 0x1B84 + 0x03.
const Field kFields[] = {{"Level", 0x00, 1}, {"HP", 0x03, 2}, {"MP", 0x05, 2}, {"Max HP", 0x17, 2}, {"Max MP", 0x19, 2}};

// The three bytes each armed "Max out!" button writes: at 0x169D for money and at 0x1768 for
// coins, as checked below.
const QByteArray kMaxed("\x7F\x96\x98", 3);

} // namespace

class LufiaIITest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Writes contents to lufia2.zst through the fixture and opens the editor on it. With no
    // argument, the file is the plain patterned save.
    std::unique_ptr<EditorWindow> open(const QByteArray& contents = fixtures::patterned(kSize))
    {
        return f_.open(lufiaIIDescription(), contents, QStringLiteral("lufia2.zst"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void theLauncherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        // Only the file is wanted here; the window is dropped at once, so the launcher opens a
        // file that already exists.
        open().reset();
        const auto level = [](EditorWindow& editor) {
            // The level byte at 0x17CE is shown unsigned, so the byte is read through quint8
            // before it is turned into text.
            QCOMPARE(editor.fieldText(QStringLiteral("Text3")), QString::number(quint8(fixtures::patterned(kSize)[0x17CE])));
        };
        f_.expectLauncherOpensItUnchanged(QStringLiteral("LufiaII"), QStringLiteral("Lufia II v1.01"), level, f_.file,
                                          fixtures::patterned(kSize), QStringLiteral("Lufia II"));
        // When the launcher check has already failed, no message may have been recorded, and
        // last() needs a non-empty list.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::Exclamation);
    }

    // Every box gets a value of its own; one save must put each at its offset and touch
    // nothing else.
    void everyFieldLandsAtItsOffset()
    {
        auto w = open();
        auto* tabs = fixtures::child<QTabWidget>(w.get(), QStringLiteral("TabStrip1"));
        QList<BoxAt> boxes;
        // Each box gets a distinct value. Bytes take 1 to 35, and words take value * 11 + 250:
        // Maxim HP (value 2) is 272 and Lexis Max MP (value 35) is 635.
        int value = 1;
        // Tab 0 is not a character tab, so the records start at tab 1.
        int tab = 1;
        for (const Record& r : kRecords) {
            QCOMPARE(tabs->tabText(tab), QLatin1String(r.name));
            for (int i = 0; i < 5; ++i) {
                const Field& f = kFields[i];
                // Words get values above 255 so a byte-wide write would show.
                boxes.append({QStringLiteral("Text%1").arg(r.firstBox + i),
                              QStringLiteral("%1 %2").arg(QLatin1String(r.name), QLatin1String(f.label)), tab,
                              r.level + f.offset, f.width, f.width == 1 ? value : value * 11 + 250});
                ++value;
            }
            ++tab;
        }
        f_.expectBoxesLandAtOffsets(*w, boxes, fixtures::patterned(kSize));
    }

    void wordsAreSigned_data()
    {
        QTest::addColumn<quint16>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0x8000") << quint16(0x8000) << "-32768";
        QTest::newRow("0xFFFF") << quint16(0xFFFF) << "-1";
        QTest::newRow("0x7FFF") << quint16(0x7FFF) << "32767";
    }
    void wordsAreSigned()
    {
        QFETCH(quint16, stored);
        QFETCH(QString, shown);
        QByteArray b = fixtures::patterned(kSize);
        // 0x1B84 + 0x03 = 0x1B87, which Text29 reads as a signed little word.
        bytes::writeWord(b, 0x1B84 + 0x03, stored); // Dekar HP
        auto w = open(b);
        QCOMPARE(w->fieldText(QStringLiteral("Text29")), shown);
        // Saving with another box changed leaves the negative word as it was.
        w->setFieldText(QStringLiteral("Text28"), QStringLiteral("50"));
        QVERIFY(w->save());
        // The save must change only Dekar's level byte. The stored word must not be rewritten from
        // the signed text it shows.
        bytes::writeByte(b, 0x1B84, 50);
        QCOMPARE(fixtures::readFile(f_.file), b);
    }

    void typingIsClampedWhileLimitIsOn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The limits seen per field: HP and Max HP stop at 999, MP and Level at 99.
        QTest::newRow("Dekar HP") << "Text29" << "1000" << "999";
        QTest::newRow("Dekar MP") << "Text30" << "100" << "99";
        QTest::newRow("Dekar Level") << "Text28" << "150" << "99";
        QTest::newRow("Lexis Max HP") << "Text36" << "5000" << "999";
    }
    void typingIsClampedWhileLimitIsOn()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto w = open();
        QCOMPARE(EditorFixture::typeInto(*w, box, typed), shown);
    }

    // With Limit off a typed number can exceed what a signed word holds; the save names
    // the box and leaves the file alone instead of wrapping the number.
    void aNumberBeyondASignedWordIsRefused()
    {
        auto w = open();
        // Limit starts on, so one toggle turns clamping off.
        w->toggleLimit();
        // Arms the money fill as well. The refused save below must still leave every byte alone,
        // the fill included.
        w->controlAs<QPushButton>(QStringLiteral("Command3"))->click();
        auto* hp = w->controlAs<QLineEdit>(QStringLiteral("Text29"));
        hp->clear();
        // Real key clicks after a clear, so the key filter is tested too; the next line shows that
        // all five digits get through.
        QTest::keyClicks(hp, QStringLiteral("40000"));
        QCOMPARE(hp->text(), QStringLiteral("40000"));
        // 40000 is above 32767, the largest signed word, so the save is refused instead of
        // wrapping the number.
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        QVERIFY2(f_.platform().lastMessage().contains(QStringLiteral("Dekar HP")), qPrintable(f_.platform().lastMessage()));
    }

    void maxOutWritesNineMillionAndSoOn_data()
    {
        QTest::addColumn<bool>("money");
        QTest::addColumn<bool>("coins");
        QTest::newRow("money") << true << false;
        QTest::newRow("coins") << false << true;
        QTest::newRow("both") << true << true;
        // A second click on the same button disarms it: the caption goes back to "Max out!" and
        // nothing is written.
        QTest::newRow("pressed twice: neither") << false << false;
    }
    void maxOutWritesNineMillionAndSoOn()
    {
        QFETCH(bool, money);
        QFETCH(bool, coins);
        auto w = open();
        // The boxes beside the buttons hold fixed text and are never read.
        QCOMPARE(w->controlAs<QLineEdit>(QStringLiteral("Text1"))->text(), QStringLiteral("You can only max out =("));
        QCOMPARE(w->controlAs<QLineEdit>(QStringLiteral("Text2"))->text(), QStringLiteral("You can only max out =("));
        QCOMPARE(fixtures::child<QLabel>(w.get(), QStringLiteral("Label2"))->text(), QStringLiteral("Money"));
        QCOMPARE(fixtures::child<QLabel>(w.get(), QStringLiteral("Label3"))->text(), QStringLiteral("Coins"));

        auto* moneyButton = w->controlAs<QPushButton>(QStringLiteral("Command3"));
        auto* coinsButton = w->controlAs<QPushButton>(QStringLiteral("Command4"));
        if (money)
            moneyButton->click();
        if (coins)
            coinsButton->click();
        // Both flags false stands for the pressed-twice row; the money button is clicked twice.
        if (!money && !coins) {
            moneyButton->click();
            moneyButton->click();
        }
        QCOMPARE(moneyButton->text(), money ? QStringLiteral("OK!") : QStringLiteral("Max out!"));
        QCOMPARE(coinsButton->text(), coins ? QStringLiteral("OK!") : QStringLiteral("Max out!"));
        QVERIFY(w->save());

        // The fills land only for the buttons left armed; every other byte keeps its pattern.
        QByteArray expected = fixtures::patterned(kSize);
        if (money)
            bytes::writeBytes(expected, 0x169D, kMaxed);
        if (coins)
            bytes::writeBytes(expected, 0x1768, kMaxed);
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }
};

QB_TEST(LufiaIITest)
#include "lufia2_test.moc"
