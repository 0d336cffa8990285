// Editors on other emulators' savestates, through the command line as a user would drive
// them: show names the format, set edits a field, and the file, decompressed again, is the
// state it was with only that field's work-RAM bytes changed.
#include "editors/catalogue.h"
#include "support/clirun.h"
#include "support/emulatorstates.h"
#include "support/files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include "support/testmain.h"

using namespace emulatorstates;

namespace {

// Linear scan of the table's rows by id; returns the first match, or null when no row has that id,
// and the pointer stays valid only while the table it came from lives.
const FieldRow* fieldById(const FieldTable& t, const QString& id)
{
    for (const FieldRow& f : t.fields)
        if (f.id == id)
            return &f;
    return nullptr;
}

} // namespace

// Drives the command line's "show" and "set" over savestates of several emulators and checks the
// bytes written against a copy edited by hand.
class OtherEmulatorsTest : public QObject {
    Q_OBJECT
private slots:
    // Columns: editor id; field id, empty meaning the first number field; value, empty meaning one
    // more than shown; the state file's bytes; the format that "show --json" must name; where work
    // RAM starts in the fully unwrapped bytes; and whether bytes sit swapped in pairs.
    void setThroughEditor_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("ramInInner");
        QTest::addColumn<bool>("swapped");
        const QByteArray raw = snes9x(workRam(0x20000));
        // The marker "RAM:131072:" is 11 characters long, so adding 11 points at the first
        // work-RAM byte after it.
        const qint64 s9xRam = raw.indexOf("RAM:131072:") + 11;
        // The RetroArch wrapper puts bytes ahead of the snes9x state, so its row finds the marker
        // again in the wrapped bytes rather than reusing s9xRam.
        const QByteArray wrapped = rastate(raw);
        QTest::newRow("Chrono Trigger, snes9x gzip")
            << "chrono-trigger" << "chrono.hp" << "777" << gzip(raw) << "snes9x state (gzip)" << s9xRam << false;
        QTest::newRow("Chrono Trigger, snes9x raw")
            << "chrono-trigger" << "chrono.hp" << "777" << raw << "snes9x state" << s9xRam << false;
        QTest::newRow("Secret of Mana, RetroArch RZIP")
            << "secret-of-mana" << QString() << QString() << rzip(wrapped, 0x20000)
            << "RetroArch state (compressed, snes9x core)" << qint64(wrapped.indexOf("RAM:131072:") + 11) << false;
        // Genesis Plus GX rows set swapped, so a byte at work-RAM index a is expected at a ^ 1:
        // index 0x10 lands at 0x11.
        QTest::newRow("Shadowrun, Genesis Plus GX") << "shadowrun" << QString() << QString() << genplus(workRam(0x10000))
                                                    << "Genesis Plus GX state" << qint64(16) << true;
        // Work RAM starts right after this 7-byte marker, so the offset is the marker's position
        // plus its length.
        QTest::newRow("Shadowrun, BlastEm") << "shadowrun" << QString() << QString() << blastem(workRam(0x10000))
                                            << "BlastEm state"
                                            << qint64(blastem(workRam(0x10000)).indexOf(QByteArray("\0\x0A\0\x01\0\x01\x40", 7)) + 7)
                                            << false;
        // Pokémon Gold's money, 3 bytes at $D566 (work RAM 0x1566), in each Game Boy state.
        const QByteArray cgb = gambatte(workRam(0x8000));
        // Gambatte's work RAM is taken to start 8 bytes past the start of the "wram" marker.
        const qint64 cgbRam = cgb.indexOf(QByteArray("wram\0", 5)) + 8;
        QTest::newRow("Pok\u00e9mon Gold, Gambatte") << "pokemon-gold" << "money" << "987654" << cgb << "Gambatte state"
                                                    << cgbRam << false;
        // Around Gambatte, RetroArch's wrapper shifts the Gambatte offset by 32 in the unwrapped
        // bytes.
        QTest::newRow("Pok\u00e9mon Gold, RetroArch around Gambatte")
            << "pokemon-gold" << "money" << "12" << rzip(rastate(cgb), 0x8000) << "RetroArch state (compressed, Gambatte core)"
            << cgbRam + 32 << false;
        QTest::newRow("Pok\u00e9mon Gold, mGBA picture") << "pokemon-gold" << "money" << "999999" << mgbaPng(workRam(0x8000))
                                                        << "mGBA state (PNG)" << qint64(0x4400) << false;
        QTest::newRow("Pok\u00e9mon, mGBA") << "pokemon" << "coins" << "1234" << mgba(workRam(0x8000)) << "mGBA state"
                                           << qint64(0x4400) << false;
        QTest::newRow("Pok\u00e9mon, RetroArch around mGBA") << "pokemon" << "level" << "55" << rastate(mgba(workRam(0x8000)))
                                                            << "RetroArch state (mGBA core)" << qint64(0x4400 + 32) << false;
        // Final Fantasy I's records in the cartridge's battery RAM.
        const QByteArray nst = nestopia(workRam(0x2000), false);
        QTest::newRow("Final Fantasy I, Nestopia") << "final-fantasy-1" << QString() << QString() << nst << "Nestopia state"
                                                   << qint64(nst.indexOf(QByteArray("WRM\0", 4)) + 9) << false;
        // In the packed Nestopia row work RAM starts at offset 0 of the unwrapped bytes.
        QTest::newRow("Final Fantasy I, Nestopia packed")
            << "final-fantasy-1" << QString() << QString() << nestopia(workRam(0x2000), true) << "Nestopia state (zlib)"
            << qint64(0) << false;
        // The offset is found in the uncompressed FCEUX body, because expected bytes are built
        // from unwrapAll's output, not from the zlib file.
        QTest::newRow("Final Fantasy I, FCEUX") << "final-fantasy-1" << QString() << QString() << fceux(workRam(0x2000), true)
                                                << "FCEUX state (zlib)"
                                                << qint64(fceuxBody(workRam(0x2000)).indexOf("WRAM") + 8) << false;
        QTest::newRow("Phantasy Star IV, RetroArch around Genesis Plus GX")
            << "phantasy-star-4" << QString() << QString() << rastate(genplus(workRam(0x10000)))
            << "RetroArch state (Genesis Plus GX core)"
            << qint64(rastate(genplus(workRam(0x10000))).indexOf("GENPLUS-GX") + 16) << true;
    }

    // Shows the file to learn its format and a current value, sets one field through the command
    // line, then compares the unwrapped result with the original unwrapped bytes patched at that
    // field's offsets.
    void setThroughEditor()
    {
        QFETCH(QString, editor);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QByteArray, file);
        QFETCH(QString, format);
        QFETCH(qint64, ramInInner);
        QFETCH(bool, swapped);
        const catalogue::FileEditor* e = catalogue::findFileEditor(editor);
        QVERIFY(e);
        const FieldTable table = e->fields();
        QVERIFY(table.machine);
        // Field offsets are in the machine's native address space; subtracting this start turns
        // one into an index within work RAM.
        const qint64 ramStart = nativeWorkRam(table.declared()).offset;
        // Without a named field, the editor's first number field, set to 1 more than shown.
        const FieldRow* f = field.isEmpty() ? nullptr : fieldById(table, field);
        // Runs only while f is still null, taking the first row whose codec is a number.
        for (qsizetype i = 0; !f && i < table.fields.size(); ++i)
            if (table.fields[i].codec.kind == ValueKind::Number)
                f = &table.fields[i];
        QVERIFY(f);

        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir, QStringLiteral("save.state"), file);
        const fixtures::CliResult shown = fixtures::runCli({QStringLiteral("show"), editor, path, QStringLiteral("--json")});
        QCOMPARE(shown.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("format")).toString(), format);
        if (value.isEmpty()) {
            // The shown JSON keys each field's value by field id under "fields"; a number must
            // arrive as a JSON double.
            const QJsonValue number = o.value(QStringLiteral("fields")).toObject().value(f->id);
            QVERIFY2(number.isDouble(), qPrintable(f->id));
            // Modulo 100 keeps the new value within 0 to 99, so a shown 99 becomes 0 and a shown 5
            // becomes 6.
            value = QString::number((number.toInt() + 1) % 100);
        }

        const fixtures::CliResult set = fixtures::runCli({QStringLiteral("set"), editor, path, f->id + u'=' + value});
        QVERIFY2(set.status == 0, qPrintable(set.err));

        QString why;
        // The codec turns the text value into the bytes the editor writes, so the expected bytes
        // follow the same encoding as "set".
        const QByteArray stored = *f->codec.store(value, &why);
        QByteArray expected = unwrapAll(file);
        // Every offset the field lists gets a copy: with offset = ramStart + 0x20 and a 2-byte
        // value, bytes go to ramInInner + 0x20 and + 0x21, or + 0x21 and + 0x20 when swapped.
        for (qint64 offset : f->offsets)
            for (qsizetype i = 0; i < stored.size(); ++i) {
                const qint64 a = offset - ramStart + i;
                expected[ramInInner + (swapped ? (a ^ 1) : a)] = stored[i];
            }
        const QByteArray written = fixtures::readFile(path);
        // The first four bytes must match the input, so the file is written back in the same outer
        // container rather than as a bare state.
        QCOMPARE(written.left(4), file.left(4));
        const QByteArray got = unwrapAll(written);
        // On mismatch the message reports the first differing position from firstDifference.
        QVERIFY2(got == expected, fixtures::firstDifference(got, expected).constData());
    }

    // A Pokémon battery save through the command line: set writes the field where the
    // game keeps it, in both copies, and the checksums anew, clock bytes kept; one whose
    // checksum does not match is shown with the reason and refused, the file untouched.
    void batterySaveThroughTheCommandLine()
    {
        QTemporaryDir dir;
        const QByteArray save = goldSave(QByteArray(48, '\x01'));
        const QString path = fixtures::writeFile(dir, QStringLiteral("GOLD.SAV"), save);
        const fixtures::CliResult shown = fixtures::runCli({QStringLiteral("show"), QStringLiteral("pokemon-gold"), path,
                                                            QStringLiteral("--json")});
        QCOMPARE(shown.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        // A battery save is recognised by its own format name, not as any emulator's state.
        QCOMPARE(o.value(QStringLiteral("format")).toString(), QStringLiteral("Pok\u00e9mon Gold battery save"));
        // Level cannot be read from a battery save, so show lists it under "unavailable".
        QVERIFY(o.value(QStringLiteral("unavailable")).toArray().contains(QStringLiteral("level")));
        // A save whose checksums match carries no "readOnly" key at all.
        QVERIFY(!o.contains(QStringLiteral("readOnly")));
        const fixtures::CliResult set = fixtures::runCli({QStringLiteral("set"), QStringLiteral("pokemon-gold"), path,
                                                          QStringLiteral("money=500000")});
        QVERIFY2(set.status == 0, qPrintable(set.err));
        QByteArray expected = save;
        // 500000 is 0x07A120, stored as three bytes with the high byte first; the same bytes go
        // into the second copy at 0x75BC.
        expected.replace(0x23BC, 3, QByteArray("\x07\xA1\x20", 3));
        expected.replace(0x75BC, 3, QByteArray("\x07\xA1\x20", 3));
        // After both copies change, the checksums are recomputed on the expected bytes, so the
        // whole file must equal it byte for byte.
        fixGoldChecksums(expected);
        const QByteArray written = fixtures::readFile(path);
        QVERIFY2(written == expected, fixtures::firstDifference(written, expected).constData());

        QByteArray damaged = save;
        // Changing one byte inside the saved data leaves the stored checksum no longer matching.
        damaged[0x2100] = char(damaged[0x2100] + 1);
        const QString bad = fixtures::writeFile(dir, QStringLiteral("damaged.srm"), damaged);
        const fixtures::CliResult shownBad = fixtures::runCli({QStringLiteral("show"), QStringLiteral("pokemon-gold"), bad,
                                                               QStringLiteral("--json")});
        // Show still succeeds on a damaged save; the damage is reported in the JSON, not through
        // the exit status.
        QCOMPARE(shownBad.status, 0);
        const QJsonObject b = QJsonDocument::fromJson(shownBad.out.toUtf8()).object();
        // "readOnly" holds the reason as text, which must mention the checksum.
        QVERIFY2(b.value(QStringLiteral("readOnly")).toString().contains(QStringLiteral("checksum")), qPrintable(shownBad.out));
        const fixtures::CliResult refused = fixtures::runCli({QStringLiteral("set"), QStringLiteral("pokemon-gold"), bad,
                                                              QStringLiteral("money=1")});
        // Set must fail with a message naming both the refusal and the checksum.
        QVERIFY(refused.status != 0);
        QVERIFY2(refused.err.contains(QStringLiteral("cannot be changed")) && refused.err.contains(QStringLiteral("checksum")),
                 qPrintable(refused.err));
        // The refused file must be left exactly as written, with no partial update.
        QCOMPARE(fixtures::readFile(bad), damaged);
    }
};

QB_TEST_GUILESS(OtherEmulatorsTest)
#include "otheremulators_test.moc"
