// Pokémon: the species table and its unknown codes, packed-decimal coins, the doubled
// time bytes, and the armed Pokédex fill.
#include "editors/gameboy/pokemon.h"
#include "support/fixtures.h"
#include "support/editorfixture.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"
#include "core/settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"

namespace {
const QString kSettings = QStringLiteral("Tamsk-Pok\u00e9mon.cfg");
// Image size in bytes; it has to reach the highest offset the tests touch, the second time copy at
// 0x3B63 + 0x2000 = 0x5B63.
constexpr qsizetype kSize = 0x6000;

// A savestate whose two time copies agree, as the game keeps them.
QByteArray savestate()
{
    // Every byte not set below comes from the fixture's patterned image, so the byte-for-byte
    // comparisons in later tests catch any write the editor makes outside its fields.
    QByteArray b = fixtures::patterned(kSize);
    // The species byte at 0x30F7 is the one speciesRoundTrips overwrites and checks after saving.
    bytes::writeByte(b, 0x30F7, 84);   // Pikachu
    // 0x3112 is the level byte; levelClampFollowsLimit reads 120 back from it.
    bytes::writeByte(b, 0x3112, 25);
    // Coins are packed decimal, high byte first: 0x12 then 0x34 reads as 1234.
    bytes::writeByte(b, 0x36C3, 0x12);
    bytes::writeByte(b, 0x36C4, 0x34);
    // The time bytes at 0x3B60, 0x3B62 and 0x3B63 get a second copy 0x2000 higher (0x3B60 to
    // 0x5B60 and so on), cast through quint8 so the byte keeps its 0..255 value whatever the sign
    // of char; with the copies equal, writing the first copy's values to both, as
    // timeIsReadFromTheFirstCopyAndWrittenToBoth shows the editor does, leaves the image as it
    // was.
    for (qint64 off : {0x3B60, 0x3B62, 0x3B63})
        bytes::writeByte(b, off + 0x2000, quint8(b[off]));
    return b;
}
} // namespace

// All tests share f_, which holds the settings name for the whole run; init and cleanup reset it
// around each slot.
class PokemonTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Opens an editor on the given bytes under the name red.gs0, by default the image whose time
    // copies agree; the unique_ptr closes the window when the test returns.
    std::unique_ptr<EditorWindow> open(const QByteArray& bytes = savestate())
    {
        return f_.open(pokemonDescription(), bytes, QStringLiteral("red.gs0"));
    }

private slots:
    void init()
    {
        f_.init();
        // Pointing f_.file at red.gs0 in the fixture folder lets every test read the saved image
        // back with fixtures::readFile(f_.file).
        f_.file = f_.dir().filePath(QStringLiteral("red.gs0"));
    }
    void cleanup() { f_.cleanup(); }

    void speciesTable()
    {
        // The table holds code and name pairs: 150 of them, the first naming the out-of-battle
        // state and the last code 190.
        const auto table = pokemonSpecies();
        QCOMPARE(table->entries.size(), 150);
        QCOMPARE(table->entries.first().second, QStringLiteral("NOT in battle!"));
        QCOMPARE(table->entries.last(), qMakePair(190, QStringLiteral("Victreebel")));
        // List order is code order.
        for (qsizetype i = 1; i < table->entries.size(); ++i)
            QVERIFY(table->entries[i - 1].first < table->entries[i].first);
        QCOMPARE(WhichPokemon(142), QStringLiteral("Cleable"));
        QCOMPARE(WhichPokemon(31), QStringLiteral("???"));
        QCOMPARE(WhichPokemon(255), QStringLiteral("???"));
        // Names must match exactly: "mewtwo" in lower case finds no entry and gives 21, not
        // Mewtwo's 131.
        QCOMPARE(SavePokemon(QStringLiteral("Mewtwo")), 131);
        QCOMPARE(SavePokemon(QStringLiteral("mewtwo")), 21);
    }

    void startsWithTheHintAndTheFixedControls()
    {
        // No file is opened here, so the settings folder is pointed at the fixture's folder first,
        // keeping the window from reading settings outside the test.
        settings::setFolderForTesting(f_.dir().path());
        EditorWindow w(pokemonDescription());
        // Before a file is loaded the combo box shows a hint rather than a species, though it
        // already holds all 150 names.
        QCOMPARE(w.fieldText(QStringLiteral("Combo1")), QStringLiteral("Load a File!!"));
        QCOMPARE(w.controlAs<QComboBox>(QStringLiteral("Combo1"))->count(), 150);
        // The money box is a fixed, disabled placeholder; coins are edited in Text3 instead.
        auto* money = w.controlAs<QLineEdit>(QStringLiteral("Text2"));
        QCOMPARE(money->text(), QStringLiteral("Next version..."));
        QVERIFY(!money->isEnabled());
        QVERIFY(!w.control(QStringLiteral("Command1"))->isEnabled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Pok\u00e9mon v1.04"));
    }

    void speciesRoundTrips_data()
    {
        // Columns: the byte stored at 0x30F7, the text the combo shows, the text chosen, and the
        // byte expected after saving.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("written");
        QTest::newRow("not in battle kept") << 0 << "NOT in battle!" << "NOT in battle!" << 0;
        QTest::newRow("unknown code kept") << 31 << "???" << "???" << 31;
        QTest::newRow("Mewtwo picked") << 31 << "???" << "Mewtwo" << 131;
        // A name that matches no entry exactly writes 21, the same value SavePokemon gives for it.
        QTest::newRow("lower case is no name") << 84 << "Pikachu" << "mewtwo" << 21;
    }
    void speciesRoundTrips()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(int, written);
        QByteArray b = savestate();
        bytes::writeByte(b, 0x30F7, quint8(stored));
        auto w = open(b);
        QCOMPARE(w->fieldText(QStringLiteral("Combo1")), shown);
        w->setFieldText(QStringLiteral("Combo1"), chosen);
        QVERIFY(w->save());
        // Only the species byte is checked here; the rest of the image is covered by
        // unchangedSaveIsByteIdentical.
        QCOMPARE(int(quint8(fixtures::readFile(f_.file)[0x30F7])), written);
    }

    void coins_data()
    {
        // Columns: the stored high and low bytes, the shown text, the typed text, and the two
        // bytes expected.
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("highWritten");
        QTest::addColumn<int>("lowWritten");
        QTest::newRow("four digits") << 0x12 << 0x34 << "1234" << "1234" << 0x12 << 0x34;
        // Leading zeros are dropped on display: 0x01 0x05 holds the digits 0105 and shows 105.
        QTest::newRow("three digits") << 0x01 << 0x05 << "105" << "105" << 0x01 << 0x05;
        QTest::newRow("trailing zero byte") << 0x10 << 0x00 << "1000" << "1000" << 0x10 << 0x00;
        // A single typed digit lands in the low byte with the high byte zero: 9 becomes 0x00 0x09.
        QTest::newRow("one digit typed") << 0x00 << 0x07 << "7" << "9" << 0x00 << 0x09;
        // 9999 is the largest four-digit value and fills both bytes with 0x99.
        QTest::newRow("typed 9999") << 0x00 << 0x00 << "0" << "9999" << 0x99 << 0x99;
    }
    void coins()
    {
        QFETCH(int, high);
        QFETCH(int, low);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(int, highWritten);
        QFETCH(int, lowWritten);
        QByteArray b = savestate();
        bytes::writeByte(b, 0x36C3, quint8(high));
        bytes::writeByte(b, 0x36C4, quint8(low));
        auto w = open(b);
        QCOMPARE(w->fieldText(QStringLiteral("Text3")), shown);
        w->setFieldText(QStringLiteral("Text3"), typed);
        QVERIFY(w->save());
        const QByteArray after = fixtures::readFile(f_.file);
        QCOMPARE(int(quint8(after[0x36C3])), highWritten);
        QCOMPARE(int(quint8(after[0x36C4])), lowWritten);
    }

    void timeIsReadFromTheFirstCopyAndWrittenToBoth()
    {
        QByteArray b = savestate();
        bytes::writeByte(b, 0x3B60, 12);
        bytes::writeByte(b, 0x5B60, 99); // a stale second copy is not shown
        auto w = open(b);
        // Text4 shows the first copy at 0x3B60; the value typed into Text6 must reach 0x3B63 and
        // its copy 0x5B63.
        QCOMPARE(w->fieldText(QStringLiteral("Text4")), QStringLiteral("12"));
        w->setFieldText(QStringLiteral("Text4"), QStringLiteral("200"));
        w->setFieldText(QStringLiteral("Text6"), QStringLiteral("59"));
        QVERIFY(w->save());
        const QByteArray after = fixtures::readFile(f_.file);
        QCOMPARE(quint8(after[0x3B60]), quint8(200));
        QCOMPARE(quint8(after[0x5B60]), quint8(200));
        QCOMPARE(quint8(after[0x3B63]), quint8(59));
        QCOMPARE(quint8(after[0x5B63]), quint8(59));
    }

    void timeAboveAByteIsRefused()
    {
        // 300 does not fit in a byte, so the save is refused, the file keeps its bytes and the
        // message quotes the value.
        auto w = open();
        w->setFieldText(QStringLiteral("Text5"), QStringLiteral("300"));
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), savestate());
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("300")));
    }

    void unchangedSaveIsByteIdentical()
    {
        // An unchanged save rewrites the file byte for byte and confirms with a "Saved!" box
        // carrying an exclamation icon.
        auto w = open();
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), savestate());
        QCOMPARE(f_.platform().messages.last().text, QStringLiteral("Saved!"));
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Pok\u00e9mon"));
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::Exclamation);
    }

    // Both runs are set in one go: a save never lets window events (a second click on
    // Save) run halfway through the image it is writing.
    void pokedexFillSetsBothRuns()
    {
        auto w = open();
        auto* fill = w->controlAs<QPushButton>(QStringLiteral("Command4"));
        // One click arms the fill, and the button text turns to "OK!" while it is armed.
        fill->click();
        QCOMPARE(fill->text(), QStringLiteral("OK!"));
        int eventsSeen = 0;
        // The hook counts event-processing calls made during the save; none may happen while the
        // image is written.
        f_.platform().onProcessEvents = [&] { ++eventsSeen; };
        QVERIFY(w->save());
        QCOMPARE(eventsSeen, 0);
        const QByteArray after = fixtures::readFile(f_.file);
        // The first run is 18 bytes of 0xFF from 0x3416 to 0x3427 with 0x7F at 0x3416 + 18 =
        // 0x3428; the second starts at 0x3429 and ends with 0x7F at 0x3429 + 18 = 0x343B.
        QCOMPARE(after.mid(0x3416, 18), QByteArray(18, char(0xFF)));
        QCOMPARE(quint8(after[0x3428]), quint8(0x7F));
        QCOMPARE(after.mid(0x3429, 18), QByteArray(18, char(0xFF)));
        QCOMPARE(quint8(after[0x343B]), quint8(0x7F));

        // A second click disarms and restores the label; the next save, applied to the freshly
        // rewritten file, must then leave it as savestate() with no fill.
        fill->click();
        QCOMPARE(fill->text(), QStringLiteral("All Pok\u00e9mon Seen and Caught-Savestate"));
        fixtures::writeFile(f_.dir(), QStringLiteral("red.gs0"), savestate());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), savestate());
    }

    void levelClampFollowsLimit()
    {
        auto w = open();
        auto* level = w->controlAs<QLineEdit>(QStringLiteral("Text1"));
        level->clear();
        // keyClicks types key by key, so with the limit on the box is clamped to 99 as 120 is
        // typed.
        QTest::keyClicks(level, QStringLiteral("120"));
        QCOMPARE(level->text(), QStringLiteral("99"));
        // With the limit toggled off the same keys stay 120, and the save stores 120 at 0x3112.
        w->toggleLimit();
        level->clear();
        QTest::keyClicks(level, QStringLiteral("120"));
        QVERIFY(w->save());
        QCOMPARE(quint8(fixtures::readFile(f_.file)[0x3112]), quint8(120));
    }
};

QB_TEST(PokemonTest)
#include "pokemon_test.moc"
