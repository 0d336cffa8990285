// Pokémon Gold: the 251 species by code, unknown codes kept, the doubled species byte,
// the game's 3-byte money, the armed Pokédex fill, and Exit closing only this window.
#include "editors/gameboy/pokemongold.h"
#include "support/editorfixture.h"
#include "support/emulatorstates.h"
#include "support/fixtures.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file for this editor; exitClosesOnlyThisWindow checks that closing the window writes
// the opened file's path into it.
const QString kSettings = QStringLiteral("Tamsk-Pok\u00e9monGold.cfg");
// Image size; it must reach past the money at 0x97D9 and the end of the Pokédex fill at 0x9E2A.
constexpr qsizetype kSize = 0xA000;

QByteArray savestate()
{
    // Every byte not set below comes from the patterned image, so byte-identical checks catch any
    // stray write.
    QByteArray b = fixtures::patterned(kSize);
    // Both species copies hold 152, the code the launcher test expects to see as Chicorita.
    bytes::writeByte(b, 0x9352, 152); // Chicorita
    bytes::writeByte(b, 0x9354, 152);
    return b;
}
} // namespace

class PokemonGoldTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Opens the editor on the given bytes under the name gold.st0, by default savestate().
    std::unique_ptr<EditorWindow> open(const QByteArray& bytes = savestate())
    {
        return f_.open(pokemonGoldDescription(), bytes, QStringLiteral("gold.st0"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void launcherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        // The file is written and remembered as the last one first, so the launcher's window opens
        // it by itself rather than through open().
        f_.file = f_.write(QStringLiteral("gold.st0"), savestate());
        f_.remember(f_.file);
        // The helper is given the launcher key, the expected title, a check run on the window, the
        // file, the bytes an unchanged save must leave, and the message caption.
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("PokemonGold"), QStringLiteral("Pok\u00e9mon Gold Editor v1.01"),
            [](EditorWindow& w) { QCOMPARE(w.fieldText(QStringLiteral("Combo1")), QStringLiteral("Chicorita")); }, f_.file,
            savestate(), QStringLiteral("Pok\u00e9mon Gold"));
    }

    void speciesTable()
    {
        // Codes run from 1 to 251 with no gaps, so entry i holds code i + 1.
        const auto table = ModPokemonGold::species();
        QCOMPARE(table->entries.size(), 251);
        for (qsizetype i = 0; i < table->entries.size(); ++i)
            QCOMPARE(table->entries[i].first, int(i + 1));
        QCOMPARE(ModPokemonGold::WhichPokemon(1), QStringLiteral("Bulbasaur"));
        QCOMPARE(ModPokemonGold::WhichPokemon(122), QStringLiteral("MrMime"));
        QCOMPARE(ModPokemonGold::WhichPokemon(233), QStringLiteral("Porygon 2"));
        QCOMPARE(ModPokemonGold::WhichPokemon(251), QStringLiteral("Serebi"));
        // Names must match exactly; a name with no entry, even one differing only in case, gives
        // 0.
        QCOMPARE(ModPokemonGold::SavePokemon(QStringLiteral("Hagane-Ru")), 208);
        QCOMPARE(ModPokemonGold::SavePokemon(QStringLiteral("hagane-ru")), 0);
    }

    // The species byte is read from 0x9352 and written to both copies; a code with no
    // name is kept unless another species is chosen.
    void species_data()
    {
        // Columns: the stored byte, the shown text, the chosen text, and the byte expected in both
        // copies.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("written"); // -1: neither copy is written
        QTest::newRow("Chicorita shown and kept") << 152 << "Chicorita" << "Chicorita" << -1;
        // Code 0 and any code past 251 show "NOT in Battle"; left alone, the stored byte is kept,
        // not overwritten with 0.
        QTest::newRow("0 is no species") << 0 << "NOT in Battle" << "NOT in Battle" << -1;
        QTest::newRow("252 kept") << 252 << "NOT in Battle" << "NOT in Battle" << -1;
        QTest::newRow("252 replaced by a pick") << 252 << "NOT in Battle" << "Hagane-Ru" << 208;
        // A typed name with no entry, or picking "NOT in Battle" over a species, writes 0 to both
        // copies.
        QTest::newRow("a typed unknown name") << 152 << "Chicorita" << "Agumon" << 0;
        QTest::newRow("picking NOT in Battle over a species") << 152 << "Chicorita" << "NOT in Battle" << 0;
    }
    void species()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        QFETCH(int, written);
        QByteArray b = savestate();
        bytes::writeByte(b, 0x9352, quint8(stored));
        bytes::writeByte(b, 0x9354, 7); // the copy is written over, never read
        auto w = open(b);
        QCOMPARE(w->fieldText(QStringLiteral("Combo1")), shown);
        w->setFieldText(QStringLiteral("Combo1"), chosen);
        QVERIFY(w->save());
        // For the -1 rows expected is b itself, 7 at 0x9354 included, so a pick that changes
        // nothing must leave both bytes untouched.
        QByteArray expected = b;
        if (written >= 0) {
            bytes::writeByte(expected, 0x9352, quint8(written));
            bytes::writeByte(expected, 0x9354, quint8(written));
        }
        const QByteArray after = fixtures::readFile(f_.file);
        // firstDifference turns a mismatch into a message saying where the two images part.
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
    }

    void levelAndMoneyLandAtTheirOffsets()
    {
        auto w = open();
        // The combo box holds exactly the 251 named species; "NOT in Battle" is shown as its text
        // without being one of its entries.
        QCOMPARE(w->controlAs<QComboBox>(QStringLiteral("Combo1"))->count(), 251);
        // The single entry covers Text1, the box labelled Level, at 0x9361.
        f_.expectBoxesLandAtOffsets(*w,
                                    {{QStringLiteral("Text1"), QStringLiteral("Level"), 0, 0x9361, 1, 100}},
                                    savestate());
    }

    // The game keeps money as 3 bytes, high byte first, at 0x97D9 ($D566).
    void moneyIsThreeBytesHighFirst_data()
    {
        // Columns: the three stored bytes, the shown text, the typed text, and the three bytes
        // expected.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("written");
        // 0x000BB8 is 3000; typing 999999 writes 0x0F423F.
        QTest::newRow("3000 to the top") << QByteArray("\x00\x0B\xB8", 3) << "3000" << "999999" << QByteArray("\x0F\x42\x3F", 3);
        // With only the high byte set, 0x010000 is 65536; typing 0 clears all three bytes.
        QTest::newRow("high byte counts") << QByteArray("\x01\x00\x00", 3) << "65536" << "0" << QByteArray(3, '\0');
        // 0xFFFFFF, 16777215, is shown in full and survives a save unchanged, even though typing
        // anything above 999999 is refused.
        QTest::newRow("above the game's limit, shown and kept")
            << QByteArray("\xFF\xFF\xFF", 3) << "16777215" << "16777215" << QByteArray("\xFF\xFF\xFF", 3);
    }
    void moneyIsThreeBytesHighFirst()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QByteArray, written);
        QByteArray b = savestate();
        // replace overwrites the three money bytes in place, so the image keeps its size.
        b.replace(0x97D9, 3, stored);
        auto w = open(b);
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), shown);
        w->setFieldText(QStringLiteral("Text2"), typed);
        QVERIFY(w->save());
        QByteArray expected = b;
        expected.replace(0x97D9, 3, written);
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
    }

    void valuesTheFieldsCannotHoldAreRefused_data()
    {
        // Columns: the box, the text typed into it, and the field name the refusal must quote.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::newRow("level 256") << "Text1" << "256" << "Level";
        QTest::newRow("level letters") << "Text1" << "ten" << "Level";
        QTest::newRow("money 1000000") << "Text2" << "1000000" << "Money";
        QTest::newRow("money -1") << "Text2" << "-1" << "Money";
    }
    void valuesTheFieldsCannotHoldAreRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        auto w = open();
        // Arming the fill and picking Lugia give the save other changes to write; the file still
        // equal to savestate() shows the refusal comes before any byte is written.
        w->controlAs<QPushButton>(QStringLiteral("Command1"))->click();
        w->setFieldText(QStringLiteral("Combo1"), QStringLiteral("Lugia"));
        // typeInto returns what the box ends up holding; getting the same text back means the box
        // lets every key through and only the save checks the value.
        QCOMPARE(EditorFixture::typeInto(*w, box, typed), typed); // no key filter
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), savestate());
        // The message has to name the field inside double quotes.
        QVERIFY2(f_.platform().lastMessage().contains(u'"' + named + u'"'), qPrintable(f_.platform().lastMessage()));
    }

    // The game's battery save: money where the game keeps it, the battle fields
    // unavailable, the status bar naming it; one whose checksum does not match says so
    // there and is never written.
    void batterySave()
    {
        // The battery save keeps money at 0x23BC; 0x003039 is 12345, and the checksums are fixed
        // after the edit so the image opens writable.
        QByteArray save = emulatorstates::goldSave();
        save.replace(0x23BC, 3, QByteArray("\x00\x30\x39", 3)); // 12345
        emulatorstates::fixGoldChecksums(save);
        auto w = f_.open(pokemonGoldDescription(), save, QStringLiteral("gold.sav"));
        QCOMPARE(w->statusNotice(), QStringLiteral("Pok\u00e9mon Gold battery save"));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("12345"));
        // For this kind of file the level box is disabled.
        QVERIFY(!w->control(QStringLiteral("Text1"))->isEnabled()); // the level in battle
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("54321"));
        QVERIFY(w->save());
        // 54321 is 0x00D431; it must land at both 0x23BC and 0x75BC, and the checksums are
        // recomputed over the expected image as well.
        QByteArray expected = save;
        expected.replace(0x23BC, 3, QByteArray("\x00\xD4\x31", 3));
        expected.replace(0x75BC, 3, QByteArray("\x00\xD4\x31", 3));
        emulatorstates::fixGoldChecksums(expected);
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));

        QByteArray damaged = save;
        // Changing the single byte at 0x2400 breaks a checksum without touching the money.
        damaged[0x2400] = char(damaged[0x2400] + 1);
        // Reassigning w destroys the first window before the damaged file is opened.
        w = f_.open(pokemonGoldDescription(), damaged, QStringLiteral("damaged.sav"));
        QVERIFY2(w->statusNotice().startsWith(QStringLiteral("Pok\u00e9mon Gold battery save, read-only: its checksum")),
                 qPrintable(w->statusNotice()));
        // Even with a change pending the save is refused, the file keeps every byte, and the
        // message says the values cannot be changed.
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("1"));
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), damaged);
        QVERIFY2(f_.platform().lastMessage().contains(QStringLiteral("cannot be changed")),
                 qPrintable(f_.platform().lastMessage()));
    }

    void pokedexFillIsWrittenWhileArmed()
    {
        auto w = open();
        auto* dex = w->controlAs<QPushButton>(QStringLiteral("Command1"));
        // The button shows its label before it is armed; one click arms the fill.
        QCOMPARE(dex->text(), QStringLiteral("Pok\u00e9Dex Completed!"));
        dex->click();
        QVERIFY(w->save());
        QByteArray expected = savestate();
        // The armed save fills 0x9DEB through 0x9E2A with 0xFF and changes nothing else.
        bytes::fill(expected, 0x9DEB, 0x9E2A, 0xFF);
        QCOMPARE(fixtures::readFile(f_.file), expected);
        // The fill stays armed across saves: after the file is reset behind the window, the next
        // save writes the fill again.
        f_.write(QStringLiteral("gold.st0"), savestate());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), expected);
        // A further click disarms, so the save over the reset file writes no fill and leaves
        // savestate() as it is.
        dex->click();
        f_.write(QStringLiteral("gold.st0"), savestate());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), savestate());
    }

    void fixedControlsAndNoLimit()
    {
        auto w = open();
        // This editor has no Limit menu item.
        QVERIFY(!w->action(QStringLiteral("MenuFileLimit")));
        // Text3 to Text5 are fixed, disabled boxes holding these three words.
        const QStringList fixed = {QStringLiteral("Next"), QStringLiteral("Version"), QStringLiteral("Ok?")};
        for (int i = 0; i < 3; ++i) {
            auto* box = w->controlAs<QLineEdit>(QStringLiteral("Text%1").arg(i + 3));
            QVERIFY(box);
            QCOMPARE(box->text(), fixed[i]);
            QVERIFY(!box->isEnabled());
        }
        // With no limit, 999 typed into the level box stays 999; the range check is left to the
        // save.
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("999")), QStringLiteral("999"));
    }

    // Exit closes this window as its close box does: the settings file is written and
    // the program goes on.
    void exitClosesOnlyThisWindow()
    {
        // The window is released from the unique_ptr so only its own close can delete it; the
        // QPointer turns null once it is gone.
        auto* w = f_.open(pokemonGoldDescription(), savestate(), QStringLiteral("gold.st0")).release();
        QPointer<EditorWindow> guard(w);
        w->show();
        // Writing a different line first makes the later read prove that Exit wrote the settings
        // file.
        settings::writeLine(kSettings, QStringLiteral("elsewhere"));
        w->action(QStringLiteral("MenuFileExit"))->trigger();
        // Exit ends no program; it only closes this window.
        QCOMPARE(f_.platform().endProgramCalls, 0);
        QVERIFY(!w->isVisible());
        QCOMPARE(settings::readLine(kSettings), std::optional<QString>(f_.file));
        // Deletion is deferred, so posted DeferredDelete events are flushed before checking that
        // the window no longer exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }
};

QB_TEST(PokemonGoldTest)
#include "pokemongold_test.moc"
