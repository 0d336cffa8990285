// The file adapters: each kind of file built here in its real layout, recognised by its
// first bytes, opened into the editors' native layout and encoded back (work RAM found,
// a patched byte landing in its place and nothing else changing); damaged files named as
// such; the notice for a file that is not the savestate an editor declares.
#include "core/fileadapters.h"
#include "support/emulatorstates.h"
#include "support/files.h"
#include "core/bytes.h"

#include <QSet>
#include <QtEndian>
#include <QtTest>
#include "support/testmain.h"

using namespace fileadapters;

using namespace emulatorstates;

namespace {

Declared forMachine(Machine machine)
{
    return Declared{machine, NativeFormat::None};
}

const QByteArray kZst143 = QByteArray("ZSNES Save State File V143") + char(0x1A) + char(0x8F) + QByteArray(4, '\0');
const QByteArray kZst06 = QByteArray("ZSNES Save State File V0.6") + char(0x1A) + char(0x3C) + QByteArray(4, '\0');
const QByteArray kGst = QByteArray("GST\x40\xE0", 5) + QByteArray(27, '\0');

struct AdapterCase {
    QString adapter;
    Declared declared;
    QByteArray file;
    qint64 patchAt; // a native offset the file holds
    QString fileName = QStringLiteral("save.state");
};

const Declared kHelloGb{Machine::GameBoy, NativeFormat::HelloGbState};
const Declared kRew{Machine::GameBoy, NativeFormat::RewState};
const Declared kNesticle{Machine::Nes, NativeFormat::NesticleState};
constexpr qint64 kHelloGbRam = 0x2120; // $C000 in a HelloGB state
constexpr qint64 kRewRam = 0x8273;     // $C000 in a Rew state

QList<AdapterCase> adapterCases()
{
    const QByteArray sram = workRam(0x20000);
    const QByteArray raw = snes9x(sram);
    const Declared snes{Machine::SuperNintendo, NativeFormat::ZsnesState};
    const Declared genesis{Machine::Genesis, NativeFormat::GenecystState};
    const qint64 snesRam = nativeWorkRam(Machine::SuperNintendo).offset;
    const qint64 genesisRam = nativeWorkRam(Machine::Genesis).offset;
    return {
        {QStringLiteral("RetroArch compressed state"), snes, rzip(rastate(raw), 0x20000), snesRam + 0x10},
        {QStringLiteral("gzip-compressed state"), snes, gzip(raw), snesRam + 0x1FFFF},
        {QStringLiteral("RetroArch state"), genesis, rastate(genplus(workRam(0x10000))), genesisRam + 1},
        {QStringLiteral("snes9x state"), snes, raw, snesRam},
        {QStringLiteral("bsnes-mercury state"), snes, bsnes(sram, 0x8000), snesRam + 0x7E00},
        {QStringLiteral("Genesis Plus GX state"), genesis, genplus(workRam(0x10000)), genesisRam + 0xFFFF},
        {QStringLiteral("ZSNES savestate"), snes, kZst143 + fixtures::patterned(0x30000), 0x20},
        {QStringLiteral("Genecyst savestate"), genesis, kGst + fixtures::patterned(0x22478), 0x22470},
        {QStringLiteral("BlastEm state"), genesis, blastem(workRam(0x10000)), genesisRam + 5},
        {QStringLiteral("Gambatte state"), kHelloGb, gambatte(workRam(0x2000)), kHelloGbRam + 0x1F00}, // past the echo
        {QStringLiteral("mGBA state"), kRew, mgba(workRam(0x8000)), kRewRam + 0x1000},
        {QStringLiteral("mGBA picture state"), kRew, mgbaPng(workRam(0x8000)), kRewRam + 0x1FFF},
        {QStringLiteral("Nestopia state"), kNesticle, nestopia(workRam(0x2000), true), 0x100},
        {QStringLiteral("FCEUX state"), kNesticle, fceux(workRam(0x2000), true), 0x1FFF},
        // The Pokédex flags of each game's battery save.
        {QStringLiteral("Pok\u00e9mon Pikachu battery save"), kHelloGb, pikachuSave(), 0x3416, QStringLiteral("POKEMON.SAV")},
        {QStringLiteral("Pok\u00e9mon Gold battery save"), kRew, goldSave(QByteArray(48, '\x01')), 0x9DEB,
         QStringLiteral("gold.srm")},
        // A battery save, for an editor that declares nothing.
        {QStringLiteral("file"), Declared{}, fixtures::patterned(0x2000), 0x1FFF},
    };
}

} // namespace

Q_DECLARE_METATYPE(fileadapters::Declared)
Q_DECLARE_METATYPE(QList<qint64>)

class FileAdaptersTest : public QObject {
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
        const qint64 s9xRam = raw.indexOf("RAM:131072:") + 11;
        const int snes = int(Machine::SuperNintendo);
        const int genesis = int(Machine::Genesis);
        QTest::newRow("snes9x raw") << snes << raw << "snes9x state" << s9xRam << false;
        QTest::newRow("snes9x gzip") << snes << gzip(raw) << "snes9x state (gzip)" << s9xRam << false;
        QTest::newRow("RetroArch RZIP around snes9x") << snes << rzip(rastate(raw), 0x20000)
                                                      << "RetroArch state (compressed, snes9x core)" << s9xRam + 32 << false;
        QTest::newRow("RetroArch around bsnes") << snes << rastate(bsnes(sram, 0)) << "RetroArch state (bsnes-mercury core)"
                                                << qint64(0x2AA3 + 32) << false;
        QTest::newRow("bsnes with 8 KiB battery RAM") << snes << bsnes(sram, 0x2000) << "bsnes-mercury state"
                                                      << qint64(0x4AA3) << false;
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
        const Region window = nativeWorkRam(m);
        const Opened r = open(file, forMachine(m));
        QVERIFY2(r.image, qPrintable(r.error));
        QVERIFY(!r.image->native);
        QCOMPARE(r.image->format, name);
        QCOMPARE(r.image->bytes.mid(window.offset), workRam(window.size));
        QCOMPARE(r.image->bytes.left(window.offset), QByteArray(window.offset, '\0'));
        // Only work RAM is there: the bytes before it have no place in the file.
        QVERIFY(r.image->holds(window.offset, window.size));
        QVERIFY(!r.image->holds(window.offset - 1, 1));
        QVERIFY(!r.image->holds(window.offset + window.size - 1, 2));

        // Unchanged, the file comes back with the same content.
        QCOMPARE(unwrapAll(r.image->encode(r.image->bytes)), unwrapAll(file));

        // One work-RAM byte changed: exactly that byte changes inside the container.
        QByteArray image = r.image->bytes;
        const qint64 address = 0x1234;
        image[window.offset + address] = char(0xC7);
        const QByteArray saved = r.image->encode(image);
        QCOMPARE(saved.left(6), file.left(6)); // same container, same compression
        QByteArray expected = unwrapAll(file);
        expected[ramInInner + (swapped ? (address ^ 1) : address)] = char(0xC7);
        const QByteArray after = unwrapAll(saved);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        const Opened again = open(saved, forMachine(m));
        QVERIFY2(again.image, qPrintable(again.error));
        QCOMPARE(again.image->bytes, image);
        QCOMPARE(again.image->format, name);
    }

    void nativeFilesAreNotForeign_data()
    {
        QTest::addColumn<int>("machine");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("ZSNES") << int(Machine::SuperNintendo) << (QByteArray("ZSNES Save State File V0.6\x1a\x3c", 28) + QByteArray(0x30000, '\0'));
        QTest::newRow("Gens-style GST") << int(Machine::Genesis) << (QByteArray("GST\x40\xe0", 5) + QByteArray(0x22478, '\0'));
        QTest::newRow("empty") << int(Machine::SuperNintendo) << QByteArray();
        QTest::newRow("a file of no kind for a Super Nintendo editor") << int(Machine::SuperNintendo) << QByteArray(0x30000, 'Q');
        QTest::newRow("a Super Nintendo state for an editor of no console") << -1 << gzip(snes9x(workRam(0x20000)));
        // Gambatte's first bytes, but no item after them.
        QTest::newRow("a Game Boy state starting 00 01") << int(Machine::GameBoy) << QByteArray(0x6000, '\0').replace(1, 1, "\x01");
        QTest::newRow("Gambatte's first bytes and a picture past the end")
            << int(Machine::GameBoy) << (QByteArray("\x00\x01", 2) + be24(0x5A00) + "cc" + QByteArray(0x100, '\0'));
        QTest::newRow("Gambatte's first bytes and one item running past the end")
            << int(Machine::GameBoy) << (QByteArray("\x00\x01", 2) + be24(0) + "cc" + QByteArray(1, '\0') + be24(0x100000));
        QTest::newRow("Gambatte's first bytes and labels that do not sort")
            << int(Machine::GameBoy)
            << (QByteArray("\x00\x01", 2) + be24(0) + gambatteItem("b", "x") + gambatteItem("a", "y") + QByteArray(0x100, '\0'));
        QTest::newRow("Gambatte's first bytes and one item ending the file")
            << int(Machine::GameBoy) << (QByteArray("\x00\x01", 2) + be24(0) + gambatteItem("F", ""));
        QTest::newRow("a NES battery RAM") << int(Machine::Nes) << fixtures::patterned(0x2000);
        // For an editor of another console, Gambatte's mark alone says nothing either.
        QTest::newRow("a Super Nintendo file starting 00 01")
            << int(Machine::SuperNintendo) << QByteArray::fromHex("000102000102004455").repeated(0x3000);
    }
    void nativeFilesAreNotForeign()
    {
        QFETCH(int, machine);
        QFETCH(QByteArray, file);
        const Opened r = open(file, machine < 0 ? Declared{} : forMachine(Machine(machine)));
        QVERIFY2(r.image, qPrintable(r.error));
        QVERIFY(r.image->native);
        QCOMPARE(r.image->bytes, file);
    }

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
        flipped[40] = char(flipped[40] ^ 0xFF);
        QTest::newRow("RZIP damaged") << snes << flipped << "damaged";
        QByteArray huge = packed;
        qToLittleEndian<quint64>(quint64(1) << 40, huge.data() + 12);
        QTest::newRow("RZIP claiming a terabyte") << snes << huge << "sizes";
        QTest::newRow("gzip garbage") << snes << QByteArray("\x1F\x8B\x08\x00garbage", 12) << "compressed data";
        QTest::newRow("RASTATE without MEM") << snes << QByteArray("RASTATE\x01" "END \0\0\0\0", 16) << "no emulator state";
        QTest::newRow("RASTATE block past the end") << snes << (QByteArray("RASTATE\x01" "MEM ", 12) + le32(100000) + "x") << "past the end";
        QTest::newRow("snes9x without work RAM") << snes << (QByteArray("#!s9xsnp:0011\n") + snes9xBlock("CPU", "abc")) << "no work RAM";
        QTest::newRow("snes9x with a short RAM block") << snes << (QByteArray("#!s9xsnp:0011\n") + snes9xBlock("RAM", "abc")) << "instead of 131072";
        QTest::newRow("bsnes of another version") << snes << bsnes(workRam(0x20000), 0).replace(4, 1, "\x1c") << "does not know";
        QTest::newRow("bsnes of an odd length") << snes << bsnes(workRam(0x20000), 0) + "xyz" << "does not know";
        QTest::newRow("Genesis Plus GX cut short") << int(Machine::Genesis) << QByteArray("GENPLUS-GX 1.7.5abc") << "ends before";
        QTest::newRow("RetroArch around another machine's state") << snes << rastate(genplus(workRam(0x10000)))
                                                                  << "no Super Nintendo state";
        // Files that start like another emulator's state are that state or refused, never
        // taken for a plain file.
        QTest::newRow("a Genesis state for a Super Nintendo editor")
            << snes << genplus(workRam(0x10000)) << "Genesis Plus GX state of the Genesis, not a Super Nintendo savestate";
        QTest::newRow("a Game Boy state for a Super Nintendo editor")
            << snes << gambatte(workRam(0x2000)) << "Gambatte state of the Game Boy, not a Super Nintendo savestate";
        QTest::newRow("a Super Nintendo state for a Genesis editor")
            << int(Machine::Genesis) << snes9x(workRam(0x20000)) << "snes9x state of the Super Nintendo, not a Genesis";
        QTest::newRow("bsnes signature, shorter than its header") << snes << QByteArray("BST1 and a few bytes") << "ends before";
        QTest::newRow("gzip bomb") << snes << gzip(QByteArray(kMaxInflated + 1, '\0')) << "more than the 64 MiB";
        const int genesis = int(Machine::Genesis);
        const int gameBoy = int(Machine::GameBoy);
        const int nes = int(Machine::Nes);
        QTest::newRow("BlastEm without work RAM")
            << genesis << (QByteArray("BLSTSZ\x01\x07", 8) + blastemSection(1, "abc")) << "no work RAM section";
        QTest::newRow("BlastEm with 32 KiB of work RAM")
            << genesis << (QByteArray("BLSTSZ\x01\x07", 8) + blastemSection(10, '\x20' + workRam(0x8000))) << "instead of 65537";
        QTest::newRow("BlastEm section past the end") << genesis << blastem(workRam(0x10000)).left(0x1000) << "past the end";
        const QByteArray gb = gambatte(workRam(0x2000));
        QTest::newRow("Gambatte cut inside work RAM") << gameBoy << gb.left(gb.indexOf("wram") + 100) << "\"wram\" item runs past";
        QTest::newRow("Gambatte without work RAM")
            << gameBoy << (QByteArray("\x00\x01", 2) + be24(0) + gambatteItem("cc", "abcd") + gambatteItem("hdma", "\x01"))
            << "no work RAM item";
        QTest::newRow("Gambatte with 4 KiB of work RAM") << gameBoy << gambatte(workRam(0x1000)) << "instead of 8192 or 32768";
        QTest::newRow("mGBA cut short") << gameBoy << mgba(workRam(0x8000)).left(0x6000) << "shorter than an mGBA state";
        const QByteArray png = mgbaPng(workRam(0x8000));
        QByteArray noState = png;
        noState.replace(noState.indexOf("gbAs"), 4, "teXt");
        QTest::newRow("picture without a state") << gameBoy << noState << "no \"gbAs\" chunk";
        QByteArray badState = png;
        badState[badState.indexOf("gbAs") + 40] = char(badState[badState.indexOf("gbAs") + 40] ^ 0x55);
        QTest::newRow("picture with a damaged state") << gameBoy << badState << "compressed data";
        QTest::newRow("picture cut short") << gameBoy << png.left(png.indexOf("gbAs") + 100) << "runs past the end";
        const QByteArray nst = nestopia(workRam(0x2000), false);
        QTest::newRow("Nestopia without battery RAM")
            << nes << nestopiaChunk("NST\x1A", nestopiaChunk("CPU\0", QByteArray(9, '\0'))) << "no battery RAM";
        QTest::newRow("Nestopia cut short") << nes << nst.left(nst.size() - 100) << "runs past the end";
        QByteArray oddPacking = nst;
        oddPacking[oddPacking.indexOf(QByteArray("WRM\0", 4)) + 8] = 7;
        QTest::newRow("Nestopia RAM packed another way") << nes << oddPacking << "does not know (7)";
        const QByteArray fc = fceux(workRam(0x2000), true);
        QTest::newRow("FCEUX cut short") << nes << fc.left(fc.size() / 2) << "compressed data";
        QTest::newRow("FCEUX stored, cut short") << nes << fceux(workRam(0x2000), false).left(0x1000) << "ends";
        QByteArray noWram = fceux(workRam(0x2000), false);
        noWram.replace(noWram.indexOf("WRAM"), 4, "XRAM");
        QTest::newRow("FCEUX without battery RAM") << nes << noWram << "no battery RAM";
        QTest::newRow("FCEUX header cut short") << nes << QByteArray("FCSX\x10\x00") << "header is cut short";
    }
    void damagedStatesAreNamedAsSuch()
    {
        QFETCH(int, machine);
        QFETCH(QByteArray, file);
        QFETCH(QString, why);
        const Opened r = open(file, forMachine(Machine(machine)));
        QVERIFY(!r.image);
        QVERIFY2(r.error.contains(why), qPrintable(r.error));
    }

    // Every adapter in the list, each with a file in its layout: recognised by its own
    // adapter, opened, one byte of a region patched, encoded, and opened again to the
    // patched image in the same format.
    void everyAdapterRoundTrips_data()
    {
        QTest::addColumn<QString>("adapter");
        QTest::addColumn<Declared>("declared");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("patchAt"); // a native offset the file holds
        QTest::addColumn<QString>("fileName");
        for (const AdapterCase& c : adapterCases())
            QTest::newRow(qPrintable(c.adapter)) << c.adapter << c.declared << c.file << c.patchAt << c.fileName;
    }
    // A new adapter without a case fails here.
    void everyAdapterHasACase()
    {
        QSet<QString> cased;
        for (const AdapterCase& c : adapterCases())
            cased.insert(c.adapter);
        QSet<QString> listed;
        for (const FileAdapter& a : adapters())
            listed.insert(a.name);
        QCOMPARE(cased, listed);
    }
    void everyAdapterRoundTrips()
    {
        QFETCH(QString, adapter);
        QFETCH(Declared, declared);
        QFETCH(QByteArray, file);
        QFETCH(qint64, patchAt);
        QFETCH(QString, fileName);
        QCOMPARE(recognise(file.left(kHeadSize), declared).name, adapter);
        const Opened first = open(file, declared, fileName);
        QVERIFY2(first.image, qPrintable(first.error));
        QCOMPARE(first.image->adapter->name, adapter);
        QCOMPARE(first.image->native, first.image->adapter->native);
        QVERIFY(first.image->holds(patchAt, 1));

        QByteArray patched = first.image->bytes;
        patched[patchAt] = char(~patched[patchAt]);
        const QByteArray saved = first.image->encode(patched);
        const Opened second = open(saved, declared, fileName);
        QVERIFY2(second.image, qPrintable(second.error));
        QCOMPARE(second.image->adapter->name, adapter);
        QVERIFY2(second.image->readOnly.isEmpty(), qPrintable(second.image->readOnly));
        QCOMPARE(second.image->format, first.image->format);
        QVERIFY2(second.image->bytes == patched, fixtures::firstDifference(second.image->bytes, patched).constData());
    }

    // The Game Boy, NES and BlastEm states, each in its real layout: the RAM the editors'
    // layout holds found and put in its window, one byte patched landing in its place in
    // the state and nothing else changing, and the file opening again to the patched image.
    void consoleStatesRoundTrip_data()
    {
        QTest::addColumn<Declared>("declared");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("window");      // where the RAM starts in the image
        QTest::addColumn<qint64>("ramInInner");  // and in the state, its packing undone
        const Declared genesis{Machine::Genesis, NativeFormat::GenecystState};
        const QByteArray dmg = gambatte(workRam(0x2000), QByteArray(0x2000, '\x5E'));
        const QByteArray cgb = gambatte(workRam(0x8000));
        const qint64 cgbRam = cgb.indexOf(QByteArray("wram\0", 5)) + 8;
        QTest::newRow("Gambatte, 8 KiB work RAM and 8 KiB battery RAM")
            << kHelloGb << dmg << "Gambatte state" << kHelloGbRam << dmg.indexOf(QByteArray("wram\0", 5)) + 8;
        QTest::newRow("Gambatte, Game Boy Color") << kRew << cgb << "Gambatte state" << kRewRam << cgbRam;
        QTest::newRow("RetroArch around Gambatte") << kRew << rzip(rastate(cgb), 0x10000)
                                                   << "RetroArch state (compressed, Gambatte core)" << kRewRam << cgbRam + 32;
        QTest::newRow("mGBA") << kRew << mgba(workRam(0x8000)) << "mGBA state" << kRewRam << qint64(0x4400);
        QTest::newRow("mGBA picture") << kHelloGb << mgbaPng(workRam(0x8000)) << "mGBA state (PNG)" << kHelloGbRam
                                      << qint64(0x4400);
        QTest::newRow("RetroArch around mGBA") << kHelloGb << rastate(mgba(workRam(0x8000)))
                                               << "RetroArch state (mGBA core)" << kHelloGbRam << qint64(0x4400 + 32);
        const QByteArray nst = nestopia(workRam(0x2000), false);
        const qint64 nstRam = nst.indexOf(QByteArray("WRM\0", 4)) + 9;
        QTest::newRow("Nestopia, stored") << kNesticle << nst << "Nestopia state" << qint64(0) << nstRam;
        QTest::newRow("Nestopia, packed") << kNesticle << nestopia(workRam(0x2000), true) << "Nestopia state (zlib)"
                                          << qint64(0) << qint64(0);
        QTest::newRow("RetroArch around Nestopia") << kNesticle << rastate(nst) << "RetroArch state (Nestopia core)"
                                                   << qint64(0) << nstRam + 32;
        const qint64 fceuxRam = 16 + fceuxBody(workRam(0x2000)).indexOf("WRAM") + 8;
        QTest::newRow("FCEUX, stored") << kNesticle << fceux(workRam(0x2000), false) << "FCEUX state" << qint64(0) << fceuxRam;
        QTest::newRow("FCEUX, zlib") << kNesticle << fceux(workRam(0x2000), true) << "FCEUX state (zlib)" << qint64(0)
                                     << fceuxRam - 16;
        const QByteArray blast = blastem(workRam(0x10000));
        QTest::newRow("BlastEm") << genesis << blast << "BlastEm state" << nativeWorkRam(Machine::Genesis).offset
                                 << blast.indexOf(QByteArray("\0\x0A\0\x01\0\x01\x40", 7)) + 7;
    }
    void consoleStatesRoundTrip()
    {
        QFETCH(Declared, declared);
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(qint64, window);
        QFETCH(qint64, ramInInner);
        const qint64 size = declared.machine == Machine::Genesis ? 0x10000 : 0x2000;
        QCOMPARE(nativeWorkRam(declared).offset, window);
        const Opened r = open(file, declared);
        QVERIFY2(r.image, qPrintable(r.error));
        QVERIFY(!r.image->native);
        QCOMPARE(r.image->format, name);
        QCOMPARE(r.image->bytes.mid(window, size), workRam(size));
        QVERIFY(r.image->holds(window, size));
        QVERIFY(!r.image->holds(window - 1, 1) || window == 0);
        QVERIFY(!r.image->holds(window + size - 1, 2));

        for (const qint64 address : {qint64(0), qint64(0x1234), size - 1}) {
            QByteArray image = r.image->bytes;
            image[window + address] = char(~image[window + address]);
            const QByteArray saved = r.image->encode(image);
            QCOMPARE(saved.left(4), file.left(4));
            QByteArray expected = unwrapAll(file);
            expected[ramInInner + address] = image[window + address];
            const QByteArray after = unwrapAll(saved);
            QVERIFY2(after == expected, fixtures::firstDifference(after, expected).constData());
            const Opened again = open(saved, declared);
            QVERIFY2(again.image, qPrintable(again.error));
            QCOMPARE(again.image->format, name);
            QCOMPARE(again.image->bytes.mid(window, size), image.mid(window, size));
        }
    }

    // HelloGB kept the echo of work RAM ($E000-$FDFF) after it; in a state that keeps work
    // RAM once, both places show the one byte, and a change at either is written.
    void helloGbEchoIsTheSameWorkRamByte()
    {
        const QByteArray state = gambatte(workRam(0x2000));
        const qint64 ram = state.indexOf(QByteArray("wram\0", 5)) + 8;
        const Opened r = open(state, kHelloGb);
        QVERIFY2(r.image, qPrintable(r.error));
        QCOMPARE(r.image->bytes.mid(kHelloGbRam + 0x2000, 0x1E00), workRam(0x1E00));
        QVERIFY(r.image->holds(0x5B60, 4)); // the play time's second copy
        QVERIFY(!r.image->holds(kHelloGbRam + 0x3E00, 1));
        for (const qint64 at : {kHelloGbRam + 0x1A40, kHelloGbRam + 0x2000 + 0x1A40}) {
            QByteArray image = r.image->bytes;
            image[at] = char(0xC3);
            const QByteArray saved = r.image->encode(image);
            QByteArray expected = state;
            expected[ram + 0x1A40] = char(0xC3);
            QVERIFY2(saved == expected, fixtures::firstDifference(saved, expected).constData());
        }
    }

    // mGBA's picture keeps every chunk but the state's, which gets its new length and CRC.
    void mgbaPictureKeepsItsOtherChunks()
    {
        const QByteArray png = mgbaPng(workRam(0x8000));
        const Opened r = open(png, kRew);
        QVERIFY2(r.image, qPrintable(r.error));
        QByteArray image = r.image->bytes;
        bytes::fill(image, kRewRam, kRewRam + 0x1FFF, 0x00); // packs far smaller
        const QByteArray saved = r.image->encode(image);
        const auto chunks = [](const QByteArray& file) {
            QList<QByteArray> list;
            for (qint64 at = 8; at + 12 <= file.size();) {
                const qint64 length = qFromBigEndian<quint32>(file.constData() + at);
                const QByteArray body = file.mid(at + 4, length + 4);
                if (qFromBigEndian<quint32>(file.constData() + at + 8 + length) != crcOf(body))
                    list << QByteArray("bad CRC");
                list << body;
                at += 12 + length;
            }
            return list;
        };
        const QList<QByteArray> before = chunks(png);
        const QList<QByteArray> after = chunks(saved);
        QCOMPARE(after.size(), before.size());
        QVERIFY(!after.contains(QByteArray("bad CRC")));
        for (qsizetype i = 0; i < before.size(); ++i)
            if (!before[i].startsWith("gbAs"))
                QCOMPARE(after[i], before[i]);
        QVERIFY(saved.size() < png.size());
        QByteArray expected = mgbaStructure(workRam(0x8000));
        expected.replace(0x4400, 0x2000, QByteArray(0x2000, '\0'));
        QCOMPARE(mgbaPngStructure(saved), expected);
    }

    // Each Pokémon battery save: the fields' work RAM where the game keeps it, the
    // checksum (and the backup copy with its own) written anew, clock bytes kept.
    void batterySavesAreWrittenWithTheirChecksums_data()
    {
        QTest::addColumn<Declared>("declared");
        QTest::addColumn<QByteArray>("save");
        QTest::addColumn<qint64>("imageAt");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QList<qint64>>("savedAt");
        const QByteArray clock(48, '\x09');
        QTest::newRow("Pikachu coins") << kHelloGb << pikachuSave() << qint64(0x36C3) << QByteArray("\x99\x99", 2)
                                       << QList<qint64>{0x2850};
        QTest::newRow("Pikachu play time, by its echo") << kHelloGb << pikachuSave() << qint64(0x5B60)
                                                        << QByteArray("\x63", 1) << QList<qint64>{0x2CED};
        QTest::newRow("Pikachu seen flags") << kHelloGb << pikachuSave() << qint64(0x3429) << QByteArray(19, '\xFF')
                                            << QList<qint64>{0x25B6};
        QTest::newRow("Gold money, both copies") << kRew << goldSave() << qint64(0x97D9) << QByteArray("\x0F\x42\x3F", 3)
                                                 << QList<qint64>{0x23BC, 0x75BC};
        QTest::newRow("Gold caught flags, clock kept") << kRew << goldSave(clock) << qint64(0x9DEB)
                                                       << QByteArray(32, '\xFF') << QList<qint64>{0x29CE, 0x7BCE};
        QTest::newRow("Gold seen flags") << kRew << goldSave() << qint64(0x9E0B) << QByteArray(32, '\x00')
                                         << QList<qint64>{0x29EE, 0x7BEE};
    }
    void batterySavesAreWrittenWithTheirChecksums()
    {
        QFETCH(Declared, declared);
        QFETCH(QByteArray, save);
        QFETCH(qint64, imageAt);
        QFETCH(QByteArray, value);
        QFETCH(QList<qint64>, savedAt);
        const Opened r = open(save, declared, QStringLiteral("/saves/game.sav"));
        QVERIFY2(r.image, qPrintable(r.error));
        QVERIFY(r.image->format.endsWith(QStringLiteral("battery save")));
        QVERIFY2(r.image->readOnly.isEmpty(), qPrintable(r.image->readOnly));
        QCOMPARE(r.image->bytes.mid(imageAt, value.size()), save.mid(savedAt.first(), value.size()));
        QVERIFY(r.image->holds(imageAt, value.size()));
        QByteArray image = r.image->bytes;
        image.replace(imageAt, value.size(), value);
        const QByteArray saved = r.image->encode(image);
        QByteArray expected = save;
        for (qint64 at : savedAt)
            expected.replace(at, value.size(), value);
        if (declared.native == NativeFormat::HelloGbState)
            fixPikachuChecksum(expected);
        else
            fixGoldChecksums(expected);
        QVERIFY2(saved == expected, fixtures::firstDifference(saved, expected).constData());
    }

    // A battery save whose checksum does not match is not understood: it opens, read-only,
    // saying which checksum; and what the editors cannot find there is unavailable.
    void batterySaveWithAWrongChecksumIsReadOnly_data()
    {
        QTest::addColumn<Declared>("declared");
        QTest::addColumn<QByteArray>("save");
        QTest::addColumn<QString>("why");
        QByteArray pikachu = pikachuSave();
        pikachu[0x3000] = char(pikachu[0x3000] + 1);
        QByteArray gold = goldSave();
        gold[0x2500] = char(gold[0x2500] + 1);
        QByteArray backup = goldSave();
        backup[0x7500] = char(backup[0x7500] + 1);
        QTest::newRow("Pikachu") << kHelloGb << pikachu << "its checksum is 0x";
        QTest::newRow("Gold") << kRew << gold << "its checksum is 0x";
        QTest::newRow("Gold's backup copy") << kRew << backup << "its backup copy's checksum is 0x";
    }
    void batterySaveWithAWrongChecksumIsReadOnly()
    {
        QFETCH(Declared, declared);
        QFETCH(QByteArray, save);
        QFETCH(QString, why);
        const Opened r = open(save, declared, QStringLiteral("game.srm"));
        QVERIFY2(r.image, qPrintable(r.error));
        QVERIFY2(r.image->readOnly.contains(why), qPrintable(r.image->readOnly));
        QVERIFY(!r.image->holds(declared.native == NativeFormat::HelloGbState ? 0x3112 : 0x9361, 1)); // level in battle
    }

    // Only a ".sav" or ".srm" of 32 KiB (and a clock's bytes) is a battery save; anything
    // else is a file of the editor's own kind.
    void batterySaveIsKnownByNameAndSize_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("battery");
        QTest::newRow(".sav") << "gold.sav" << goldSave() << true;
        QTest::newRow(".SRM with clock bytes") << "GOLD.SRM" << goldSave(QByteArray(48, '\0')) << true;
        QTest::newRow("a savestate's name") << "gold.st0" << goldSave() << false;
        QTest::newRow("one byte short") << "gold.sav" << goldSave().left(0x7FFF) << false;
        QTest::newRow("far longer") << "gold.sav" << goldSave(QByteArray(0x1000, '\0')) << false;
    }
    void batterySaveIsKnownByNameAndSize()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, file);
        QFETCH(bool, battery);
        const Opened r = open(file, kRew, fileName);
        QVERIFY2(r.image, qPrintable(r.error));
        QCOMPARE(r.image->native, !battery);
        QCOMPARE(r.image->format == QStringLiteral("Pok\u00e9mon Gold battery save"), battery);
    }

    void noticeForAnUnexpectedFile_data()
    {
        QTest::addColumn<Declared>("declared");
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("notice");
        const Declared zsnes{std::nullopt, NativeFormat::ZsnesState};
        const Declared genecyst{std::nullopt, NativeFormat::GenecystState};
        const QString notZsnes = QStringLiteral("does not look like a ZSNES savestate");
        QTest::newRow("zsnes v143 header") << zsnes << "*.zs*" << "/s/ct.zst" << kZst143 << "";
        QTest::newRow("zsnes v0.6 header") << zsnes << "*.zs*" << "/s/ct.zs1" << kZst06 << "";
        QTest::newRow("genecyst header") << genecyst << "*.gs*" << "/s/ps4.gs0" << kGst << "";
        QTest::newRow("genecyst state in a zsnes editor") << zsnes << "*.zs*" << "/s/ct.zst" << kGst << notZsnes;
        QTest::newRow("zsnes state in a genecyst editor") << genecyst << "*.gs*" << "/s/ps4.gs0" << kZst143
                                                           << "does not look like a Genecyst savestate";
        QTest::newRow("foreign file picked through All Files") << zsnes << "*.zs*" << "/s/notes.txt"
                                                                << QByteArray("Shopping list\n") << notZsnes;
        QTest::newRow("short file") << zsnes << "*.zs*" << "/s/ct.zst" << QByteArray("ZSNES") << notZsnes;
        QTest::newRow("empty file") << zsnes << "*.zs*" << "/s/ct.zst" << QByteArray() << notZsnes;
        QTest::newRow("battery save beside the savestates") << zsnes << "*.zs*;*.srm" << "/s/SAILOR.SRM"
                                                             << QByteArray(32, 'x') << "";
        QTest::newRow("savestate beside the battery saves") << zsnes << "*.zs*;*.srm" << "/s/sailor.zst"
                                                             << QByteArray(32, 'x') << notZsnes;
        QTest::newRow("no known kind") << Declared{} << "*.gs*" << "/s/poke.gs1" << QByteArray(32, 'x') << "";
        QTest::newRow("another emulator's state is named, not doubted")
            << Declared{Machine::SuperNintendo, NativeFormat::ZsnesState} << "*.zs*" << "/s/ct.000"
            << snes9x(workRam(0x20000)) << "";
    }
    void noticeForAnUnexpectedFile()
    {
        QFETCH(Declared, declared);
        QFETCH(QString, patterns);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, file);
        QFETCH(QString, notice);
        const Opened opened = open(file, declared);
        QVERIFY2(opened.image, qPrintable(opened.error));
        QCOMPARE(fileadapters::notice(*opened.image, declared, patterns, fileName), notice);
    }
};

QB_TEST_GUILESS(FileAdaptersTest)
#include "fileadapters_test.moc"
