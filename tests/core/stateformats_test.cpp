// Other emulators' savestates decoded into the editors' native layout and encoded back:
// each container and core state built here in its real layout, work RAM found, a patched
// byte landing in its place and nothing else changing; damaged files named as such.
#include "core/stateformats.h"
#include "support/emulatorstates.h"
#include "support/files.h"

#include <QtEndian>
#include <QtTest>
#include "support/testmain.h"

using namespace stateformats;

using namespace emulatorstates;

// Each row builds a state in one container and core layout and decodes it for a machine. The
// decoded image is then compared with workRam() placed at the machine's native window.
class StateFormatsTest : public QObject {
    Q_OBJECT
private slots:
    void recognisesAndRoundTrips_data()
    {
        QTest::addColumn<int>("machine");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("ramInInner"); // where work RAM starts once the compression is undone
        QTest::addColumn<bool>("swapped");
        const QByteArray sram = workRam(0x20000);
        const QByteArray gram = workRam(0x10000);
        const QByteArray raw = snes9x(sram);
        // Work RAM in the raw state starts right after its block label. indexOf gives the label's
        // start, and 11 is the length of the label text; 131072 is the 0x20000 bytes of sram.
        const qint64 s9xRam = raw.indexOf("RAM:131072:") + 11;
        const int snes = int(Machine::SuperNintendo);
        const int genesis = int(Machine::Genesis);
        QTest::newRow("snes9x raw") << snes << raw << "snes9x state" << s9xRam << false;
        QTest::newRow("snes9x gzip") << snes << gzip(raw) << "snes9x state (gzip)" << s9xRam << false;
        // The wrapped rows add 32 to the inner offset, so once the compression is undone work RAM
        // lies 32 bytes further in.
        QTest::newRow("RetroArch RZIP around snes9x") << snes << rzip(rastate(raw), 0x20000)
                                                      << "RetroArch state (compressed, snes9x core)" << s9xRam + 32 << false;
        QTest::newRow("RetroArch around bsnes") << snes << rastate(bsnes(sram, 0)) << "RetroArch state (bsnes-mercury core)"
                                                << qint64(0x2AA3 + 32) << false;
        QTest::newRow("bsnes with 8 KiB battery RAM") << snes << bsnes(sram, 0x2000) << "bsnes-mercury state"
                                                      << qint64(0x4AA3) << false;
        // swapped marks layouts that exchange each pair of work-RAM bytes, so image address a
        // lives at a ^ 1 in the inner state.
        QTest::newRow("Genesis Plus GX") << genesis << genplus(gram) << "Genesis Plus GX state" << qint64(16) << true;
        QTest::newRow("RetroArch around Genesis Plus GX")
            << genesis << rzip(rastate(genplus(gram)), 0x8000) << "RetroArch state (compressed, Genesis Plus GX core)"
            << qint64(16 + 32) << true;
    }
    void recognisesAndRoundTrips()
    {
        QFETCH(int, machine);
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(qint64, ramInInner);
        QFETCH(bool, swapped);
        const Machine m = Machine(machine);
        const Window window = nativeWorkRam(m);
        const Recognition r = decode(m, file);
        QVERIFY2(r.decoded, qPrintable(r.error));
        QCOMPARE(r.decoded->name, name);
        QCOMPARE(r.decoded->image.mid(window.offset), workRam(window.size));
        // Everything in the image before the window is zero, so only work RAM carries data from
        // the foreign file.
        QCOMPARE(r.decoded->image.left(window.offset), QByteArray(window.offset, '\0'));

        // Unchanged, the file comes back with the same content.
        QCOMPARE(unwrapAll(r.decoded->encode(r.decoded->image)), unwrapAll(file));

        // One work-RAM byte changed: exactly that byte changes inside the container.
        QByteArray image = r.decoded->image;
        const qint64 address = 0x1234;
        // Address 0x1234 gets 0xC7. In a swapped layout it lands at ramInInner + 0x1235, otherwise
        // at ramInInner + 0x1234.
        image[window.offset + address] = char(0xC7);
        const QByteArray saved = r.decoded->encode(image);
        QCOMPARE(saved.left(6), file.left(6)); // same container, same compression
        QByteArray expected = unwrapAll(file);
        expected[ramInInner + (swapped ? (address ^ 1) : address)] = char(0xC7);
        const QByteArray after = unwrapAll(saved);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        // Decoding the saved file again must show the patched byte at the same image position.
        QCOMPARE(quint8(decode(m, saved).decoded->image[window.offset + address]), quint8(0xC7));
    }

    // None of these may count as foreign: two native headers, an empty file, and a state of
    // another machine.
    void nativeFilesAreNotForeign_data()
    {
        QTest::addColumn<int>("machine");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("ZSNES") << int(Machine::SuperNintendo) << (QByteArray("ZSNES Save State File V0.6\x1a\x3c", 28) + QByteArray(0x30000, '\0'));
        QTest::newRow("Gens-style GST") << int(Machine::Genesis) << (QByteArray("GST\x40\xe0", 5) + QByteArray(0x22478, '\0'));
        QTest::newRow("empty") << int(Machine::SuperNintendo) << QByteArray();
        QTest::newRow("a Genesis state for a Super Nintendo editor") << int(Machine::SuperNintendo) << genplus(workRam(0x10000));
    }
    void nativeFilesAreNotForeign()
    {
        QFETCH(int, machine);
        QFETCH(QByteArray, file);
        const Recognition r = decode(Machine(machine), file);
        QVERIFY(!r.foreign());
    }

    // Each row damages a state in one way and gives a phrase that the error must contain.
    void damagedStatesAreNamedAsSuch_data()
    {
        QTest::addColumn<int>("machine");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("why");
        const QByteArray raw = snes9x(workRam(0x20000));
        const QByteArray packed = rzip(rastate(raw), 0x20000);
        const int snes = int(Machine::SuperNintendo);
        QTest::newRow("RZIP cut short") << snes << packed.left(packed.size() / 2) << "ends too early";
        QByteArray flipped = packed;
        // Byte 40 has every bit inverted, and the decode must report damage.
        flipped[40] = char(flipped[40] ^ 0xFF);
        QTest::newRow("RZIP damaged") << snes << flipped << "damaged";
        QByteArray huge = packed;
        // Writes 2 to the 40th power as a little-endian 64-bit value at offset 12. The file then
        // claims a size that must be refused with a message about sizes.
        qToLittleEndian<quint64>(quint64(1) << 40, huge.data() + 12);
        QTest::newRow("RZIP claiming a terabyte") << snes << huge << "sizes";
        QTest::newRow("gzip garbage") << snes << QByteArray("\x1F\x8B\x08\x00garbage", 12) << "compressed data";
        QTest::newRow("RASTATE without MEM") << snes << QByteArray("RASTATE\x01" "END \0\0\0\0", 16) << "no emulator state";
        // The MEM block claims 100000 bytes, but only one byte follows it.
        QTest::newRow("RASTATE block past the end") << snes << (QByteArray("RASTATE\x01" "MEM ", 12) + le32(100000) + "x") << "past the end";
        QTest::newRow("snes9x without work RAM") << snes << (QByteArray("#!s9xsnp:0011\n") + snes9xBlock("CPU", "abc")) << "no work RAM";
        QTest::newRow("snes9x with a short RAM block") << snes << (QByteArray("#!s9xsnp:0011\n") + snes9xBlock("RAM", "abc")) << "instead of 131072";
        // Changing byte 4 of this state, or adding three bytes to it, must both end in the same
        // "does not know" refusal.
        QTest::newRow("bsnes of another version") << snes << bsnes(workRam(0x20000), 0).replace(4, 1, "\x1c") << "does not know";
        QTest::newRow("bsnes of an odd length") << snes << bsnes(workRam(0x20000), 0) + "xyz" << "does not know";
        QTest::newRow("Genesis Plus GX cut short") << int(Machine::Genesis) << QByteArray("GENPLUS-GX 1.7.5abc") << "ends before";
        // A wrapped state of another machine is refused as holding no state of the machine asked
        // for.
        QTest::newRow("RetroArch around another machine's state") << snes << rastate(genplus(workRam(0x10000)))
                                                                  << "no Super Nintendo state";
    }
    void damagedStatesAreNamedAsSuch()
    {
        QFETCH(int, machine);
        QFETCH(QByteArray, file);
        QFETCH(QString, why);
        const Recognition r = decode(Machine(machine), file);
        QVERIFY(!r.decoded);
        QVERIFY2(r.error.contains(why), qPrintable(r.error));
    }
};

QB_TEST_GUILESS(StateFormatsTest)
#include "stateformats_test.moc"
