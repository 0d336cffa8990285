// The file adapters: each kind of file built here in its real layout, recognised by its
// first bytes, opened into the editors' native layout and encoded back (work RAM found,
// a patched byte landing in its place and nothing else changing); damaged files named as
// such; the notice for a file that is not the savestate an editor declares.
#include "core/fileadapters.h"
#include "support/emulatorstates.h"
#include "support/files.h"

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
};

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
        // A battery save, for an editor that declares nothing.
        {QStringLiteral("file"), Declared{}, fixtures::patterned(0x2000), 0x1FFF},
    };
}

} // namespace

Q_DECLARE_METATYPE(fileadapters::Declared)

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
        QTest::newRow("a Super Nintendo state for a Genesis editor")
            << int(Machine::Genesis) << snes9x(workRam(0x20000)) << "snes9x state of the Super Nintendo, not a Genesis";
        QTest::newRow("bsnes signature, shorter than its header") << snes << QByteArray("BST1 and a few bytes") << "ends before";
        QTest::newRow("gzip bomb") << snes << gzip(QByteArray(kMaxInflated + 1, '\0')) << "more than the 64 MiB";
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
        for (const AdapterCase& c : adapterCases())
            QTest::newRow(qPrintable(c.adapter)) << c.adapter << c.declared << c.file << c.patchAt;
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
        QCOMPARE(recognise(file.left(kHeadSize), declared).name, adapter);
        const Opened first = open(file, declared);
        QVERIFY2(first.image, qPrintable(first.error));
        QCOMPARE(first.image->adapter->name, adapter);
        QCOMPARE(first.image->native, first.image->adapter->native);
        QVERIFY(first.image->holds(patchAt, 1));

        QByteArray patched = first.image->bytes;
        patched[patchAt] = char(~patched[patchAt]);
        const QByteArray saved = first.image->encode(patched);
        const Opened second = open(saved, declared);
        QVERIFY2(second.image, qPrintable(second.error));
        QCOMPARE(second.image->adapter->name, adapter);
        QCOMPARE(second.image->format, first.image->format);
        QVERIFY2(second.image->bytes == patched, fixtures::firstDifference(second.image->bytes, patched).constData());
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
