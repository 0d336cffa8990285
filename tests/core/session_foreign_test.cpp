// The editing session on other emulators' savestates: a field edited and saved lands in
// the state's work RAM and nowhere else, in the container and compression the file had;
// fields outside work RAM are unavailable and never written; a fill that reaches outside
// work RAM and a damaged file are refused with the file left as it was.
#include "core/bytes.h"
#include "core/fileadapters.h"
#include "core/savefile.h"
#include "core/session.h"
#include "support/emulatorstates.h"
#include "support/files.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include "support/testmain.h"

using namespace emulatorstates;

namespace {

// Native offsets: Super Nintendo work RAM starts at 0xC13, Genesis work RAM at 0x2478.
constexpr qint64 kSnesRam = 0xC13;
constexpr qint64 kGenesisRam = 0x2478;

FieldTable table(Machine machine)
{
    const qint64 ram = machine == Machine::SuperNintendo ? kSnesRam : kGenesisRam;
    FieldTable t;
    t.machine = machine;
    t.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Money"), {ram + 0x101}, codec::unsignedWord()},
        {QStringLiteral("Check1"), QStringLiteral("Flag"), {ram + 0x200}, codec::checkByte(1)},
        // Before work RAM: in a ZSNES or Genecyst state, not in the others.
        {QStringLiteral("Text2"), QStringLiteral("Battery"), {0x20}, codec::byte()},
    };
    t.arming = {
        {QStringLiteral("Command1"), QStringLiteral("Fill"), [ram](QByteArray& image) { bytes::fill(image, ram + 0x300, ram + 0x303, 0x63); }},
        {QStringLiteral("Command2"), QStringLiteral("Outside"), [](QByteArray& image) { bytes::writeByte(image, 0x10, 1); }},
    };
    return t;
}

// The decompressed core state with work-RAM address a set to v.
QByteArray withRamByte(QByteArray inner, qint64 ramInInner, bool swapped, qint64 a, char v)
{
    inner[ramInInner + (swapped ? (a ^ 1) : a)] = v;
    return inner;
}

// count bytes no compressor can shrink, the same in every run.
QByteArray noise(qint64 count)
{
    QByteArray b(count, '\0');
    QRandomGenerator random(21);
    random.fillRange(reinterpret_cast<quint32*>(b.data()), count / 4);
    return b;
}

quint32 le32At(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// A snes9x state whose work RAM lies past the first 16 MiB (behind a block of noise).
QByteArray bigSnes9x()
{
    return QByteArray("#!s9xsnp:0011\n") + snes9xBlock("NAM", "game.sfc") + snes9xBlock("BIG", noise(17 * 1024 * 1024))
        + snes9xBlock("RAM", workRam(0x20000)) + snes9xBlock("SRA", QByteArray(0x20000, '\x44'));
}

// Money (work RAM 0x101) as a fresh session reads it from path.
QString moneyIn(const QString& path, Machine machine = Machine::SuperNintendo)
{
    EditSession s(table(machine));
    s.setFileName(path);
    const EditSession::LoadResult r = s.load();
    return r.ok() ? s.text(QStringLiteral("Text1")) : r.error;
}

} // namespace

class ForeignSessionTest : public QObject {
    Q_OBJECT
private slots:
    void editLandsInWorkRam_data()
    {
        QTest::addColumn<int>("machine");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("ramInInner"); // where work RAM starts once the compression is undone
        QTest::addColumn<bool>("swapped");
        const QByteArray sram = workRam(0x20000);
        const QByteArray raw = snes9x(sram);
        const qint64 s9xRam = raw.indexOf("RAM:131072:") + 11;
        const QByteArray mercury = bsnes(sram, 0x2000);
        const int snes = int(Machine::SuperNintendo);
        const int genesis = int(Machine::Genesis);
        QTest::newRow("snes9x raw") << snes << raw << "snes9x state" << s9xRam << false;
        QTest::newRow("snes9x gzip") << snes << gzip(raw) << "snes9x state (gzip)" << s9xRam << false;
        QTest::newRow("RetroArch RZIP+RASTATE around snes9x")
            << snes << rzip(rastate(raw), 0x20000) << "RetroArch state (compressed, snes9x core)"
            << qint64(rastate(raw).indexOf("RAM:131072:") + 11) << false;
        QTest::newRow("RetroArch RASTATE around bsnes-mercury")
            << snes << rastate(mercury) << "RetroArch state (bsnes-mercury core)"
            << qint64(rastate(mercury).indexOf("MEM ") + 8 + 0x2AA3 + 0x2000) << false;
        QTest::newRow("Genesis Plus GX") << genesis << genplus(workRam(0x10000)) << "Genesis Plus GX state" << qint64(16)
                                         << true;
    }

    void editLandsInWorkRam()
    {
        QFETCH(int, machine);
        QFETCH(QByteArray, file);
        QFETCH(QString, format);
        QFETCH(qint64, ramInInner);
        QFETCH(bool, swapped);
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir, QStringLiteral("game.state"), file);
        const QByteArray inner = unwrapAll(file);

        EditSession session(table(Machine(machine)));
        session.setFileName(path);
        QVERIFY(session.load().ok());
        QCOMPARE(session.foreignFormat(), format);
        // Work RAM bytes 0x101..0x102, little-endian, as the pattern put them there.
        const QByteArray ram = workRam(machine == int(Machine::SuperNintendo) ? 0x20000 : 0x10000);
        QCOMPARE(session.text(QStringLiteral("Text1")),
                 QString::number(quint8(ram[0x101]) | (quint8(ram[0x102]) << 8)));
        QVERIFY(session.unavailable(QStringLiteral("Text2")));
        QVERIFY(!session.holds(QStringLiteral("Text2")));

        session.setText(QStringLiteral("Text1"), QStringLiteral("4660")); // 0x1234
        session.setArmed(QStringLiteral("Command1"), true);
        const EditSession::SaveResult saved = session.save(false);
        QVERIFY2(saved.ok(), qPrintable(saved.message));

        const QByteArray written = fixtures::readFile(path);
        QCOMPARE(written.left(4), file.left(4)); // same container, same compression
        QByteArray expected = withRamByte(inner, ramInInner, swapped, 0x101, 0x34);
        expected = withRamByte(expected, ramInInner, swapped, 0x102, 0x12);
        for (qint64 a = 0x300; a <= 0x303; ++a)
            expected = withRamByte(expected, ramInInner, swapped, a, 0x63);
        const QByteArray got = unwrapAll(written);
        QVERIFY2(got == expected, fixtures::firstDifference(got, expected).constData());

        // Read again, the edit shows.
        EditSession again(table(Machine(machine)));
        again.setFileName(path);
        QVERIFY(again.load().ok());
        QCOMPARE(again.text(QStringLiteral("Text1")), QStringLiteral("4660"));
    }

    // Files of the editors' own kinds are not taken for foreign states: a Genecyst state
    // as Gens writes it (its own header after "GST") is read and written in place.
    void nativeStatesStayNative()
    {
        QByteArray gst = fixtures::patterned(0x22478);
        gst.replace(0, 5, QByteArray("GST\x40\xE0", 5));
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir, QStringLiteral("game.gs0"), gst);
        EditSession session(table(Machine::Genesis));
        session.setFileName(path);
        QVERIFY(session.load().ok());
        QVERIFY(!session.isForeignState());
        QVERIFY(!session.unavailable(QStringLiteral("Text2")));
        QCOMPARE(session.text(QStringLiteral("Text2")), QString::number(quint8(gst[0x20])));
        session.setText(QStringLiteral("Text1"), QStringLiteral("4660"));
        QVERIFY(session.save(false).ok());
        QByteArray expected = gst;
        expected[kGenesisRam + 0x101] = 0x34;
        expected[kGenesisRam + 0x102] = 0x12;
        QCOMPARE(fixtures::readFile(path), expected);
    }

    void refusalsLeaveTheFile()
    {
        const QByteArray file = gzip(snes9x(workRam(0x20000)));
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir, QStringLiteral("game.000"), file);

        // A value for a field the state does not hold.
        {
            EditSession session(table(Machine::SuperNintendo));
            session.setFileName(path);
            QVERIFY(session.load().ok());
            session.setText(QStringLiteral("Text2"), QStringLiteral("5"));
            const EditSession::SaveResult r = session.save(false);
            QCOMPARE(r.status, EditSession::SaveResult::Status::Refused);
            QCOMPARE(r.control, QStringLiteral("Text2"));
            QVERIFY2(r.message.contains(QStringLiteral("Battery")) && r.message.contains(QStringLiteral("snes9x")),
                     qPrintable(r.message));
        }
        // A fill that writes outside work RAM, with a field edited beside it.
        {
            EditSession session(table(Machine::SuperNintendo));
            session.setFileName(path);
            QVERIFY(session.load().ok());
            session.setText(QStringLiteral("Text1"), QStringLiteral("7"));
            session.setArmed(QStringLiteral("Command2"), true);
            const EditSession::SaveResult r = session.save(true);
            QCOMPARE(r.status, EditSession::SaveResult::Status::Failed);
            QVERIFY2(r.message.contains(QStringLiteral("does not hold")), qPrintable(r.message));
            QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
        }
        QCOMPARE(fixtures::readFile(path), file);
    }

    void damagedStatesAreNamed_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("cause");
        const QByteArray z = gzip(snes9x(workRam(0x20000)));
        QTest::newRow("gzip cut short") << z.left(z.size() / 2) << "ends too early";
        QTest::newRow("snes9x without work RAM") << QByteArray("#!s9xsnp:0011\nNAM:000004:game") << "";
    }

    void damagedStatesAreNamed()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir, QStringLiteral("broken.000"), file);
        EditSession session(table(Machine::SuperNintendo));
        session.setFileName(path);
        const EditSession::LoadResult r = session.load();
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains(QStringLiteral("broken.000")) && r.error.contains(cause), qPrintable(r.error));
        QVERIFY(session.text(QStringLiteral("Text1")).isEmpty());
        // Nothing to save into it either.
        session.setText(QStringLiteral("Text1"), QStringLiteral("1"));
        QVERIFY(!session.save(false).ok());
        QCOMPARE(fixtures::readFile(path), file);
    }

    // A save reads the file once (the changed-on-disk check and the bytes it patches are
    // the same read) and decodes nothing while the file is as the load left it: the image
    // kept from the load is patched and encoded. A file another program changed is
    // decoded once, as it is now, when told to apply the edits to it.
    void oneReadPerSave_data()
    {
        QTest::addColumn<int>("machine");
        QTest::addColumn<QByteArray>("file");
        QByteArray zst = QByteArray("ZSNES Save State File V143\x1a\x8f", 28) + fixtures::patterned(0x30000);
        const QByteArray raw = snes9x(workRam(0x20000));
        QTest::newRow("ZSNES") << int(Machine::SuperNintendo) << zst;
        QTest::newRow("snes9x gzip") << int(Machine::SuperNintendo) << gzip(raw);
        QTest::newRow("RetroArch RZIP+RASTATE") << int(Machine::SuperNintendo) << rzip(rastate(raw), 0x20000);
        QTest::newRow("Genesis Plus GX") << int(Machine::Genesis) << genplus(workRam(0x10000));
    }
    void oneReadPerSave()
    {
        QFETCH(int, machine);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir, QStringLiteral("game.state"), file);
        EditSession session(table(Machine(machine)));
        session.setFileName(path);
        QVERIFY(session.load().ok());
        const auto countedSave = [&](const QString& money, EditSession::IfFileChanged ifChanged, int opens) {
            session.setText(QStringLiteral("Text1"), money);
            savefile::testing::resetReads();
            fileadapters::testing::resetOpens();
            const EditSession::SaveResult r = session.save(false, ifChanged);
            QVERIFY2(r.ok(), qPrintable(r.message));
            QCOMPARE(savefile::testing::reads(), 1);
            QCOMPARE(fileadapters::testing::opens(), opens);
        };
        countedSave(QStringLiteral("4660"), EditSession::IfFileChanged::Ask, 0);
        if (QTest::currentTestFailed())
            return;
        // The next save expects the file as the last one wrote it.
        countedSave(QStringLiteral("4661"), EditSession::IfFileChanged::Ask, 0);
        if (QTest::currentTestFailed())
            return;

        fixtures::writeFile(dir, QStringLiteral("game.state"), file); // another program
        session.setText(QStringLiteral("Text1"), QStringLiteral("4662"));
        QCOMPARE(session.save(false).status, EditSession::SaveResult::Status::Changed);
        QCOMPARE(fixtures::readFile(path), file);
        countedSave(QStringLiteral("4662"), EditSession::IfFileChanged::Apply, 1);
        if (QTest::currentTestFailed())
            return;
        countedSave(QStringLiteral("4663"), EditSession::IfFileChanged::Ask, 0);
        if (QTest::currentTestFailed())
            return;

        EditSession again(table(Machine(machine)));
        again.setFileName(path);
        QVERIFY(again.load().ok());
        QCOMPARE(again.text(QStringLiteral("Text1")), QStringLiteral("4663"));
        QCOMPARE(again.foreignFormat(), session.foreignFormat());
        // Only the field changed in the end: 4663 is 0x1237.
        const fileadapters::Declared declared{Machine(machine)};
        const qint64 ram = machine == int(Machine::SuperNintendo) ? kSnesRam : kGenesisRam;
        QByteArray expected = fileadapters::open(file, declared).image->bytes;
        expected[ram + 0x101] = 0x37;
        expected[ram + 0x102] = 0x12;
        const fileadapters::Opened written = fileadapters::open(fixtures::readFile(path), declared);
        QVERIFY2(written.image, qPrintable(written.error));
        QVERIFY2(written.image->bytes == expected, fixtures::firstDifference(written.image->bytes, expected).constData());
    }

    // States larger than the 16 MiB a save patches in place are decoded, patched and encoded
    // whole: the new value is in the file afterwards, in every container.
    void largeStatesAreSavedWhole_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray raw = bigSnes9x();
        QTest::newRow("snes9x") << raw;
        QTest::newRow("snes9x, gzip") << gzip(raw);
        QTest::newRow("RetroArch RASTATE around snes9x") << rastate(raw);
        QTest::newRow("RetroArch RZIP around RASTATE around snes9x") << rzip(rastate(raw), 0x20000);
    }
    void largeStatesAreSavedWhole()
    {
        QFETCH(QByteArray, file);
        QVERIFY(file.size() > 16 * 1024 * 1024);
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir, QStringLiteral("big.state"), file);
        EditSession session(table(Machine::SuperNintendo));
        session.setFileName(path);
        QVERIFY(session.load().ok());
        session.setText(QStringLiteral("Text1"), QStringLiteral("12345"));
        const EditSession::SaveResult saved = session.save(false);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        QCOMPARE(moneyIn(path), QStringLiteral("12345"));
        const QByteArray written = fixtures::readFile(path);
        // Only the work RAM bytes of the value differ once unpacked.
        const QByteArray before = unwrapAll(file);
        const QByteArray after = unwrapAll(written);
        QCOMPARE(after.size(), before.size());
        int differ = 0;
        for (qsizetype i = 0; i < before.size(); ++i)
            differ += before[i] != after[i];
        QVERIFY(differ >= 1 && differ <= 2);
    }

    // Bytes after a gzip stream or after the last RZIP chunk, and further gzip members,
    // survive a save byte for byte: the members and chunks the edit does not touch are
    // written back as they were, and an unchanged save writes the very same file.
    void trailingBytesAreKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("kept"); // the file must end with these bytes after the edit
        QTest::addColumn<qint64>("verbatim"); // and start with this many of its bytes
        const QByteArray raw = snes9x(workRam(0x20000));
        const qsizetype ramAt = raw.indexOf("RAM:131072:");
        const QByteArray tail("\0\0\0\0trailing bytes\x1f\x8b", 20);
        QTest::newRow("gzip, then trailing bytes") << gzip(raw) + tail << tail << qint64(0);
        const QByteArray first = gzip(raw.left(ramAt - 64)); // the edit lands in the second member
        QTest::newRow("gzip, two members, edit in the second")
            << first + gzip(raw.mid(ramAt - 64)) << QByteArray() << qint64(first.size());
        const QByteArray firstTwo = gzip(raw.left(1000)) + gzip(raw.mid(1000, 0x10000));
        QTest::newRow("gzip, three members, then trailing bytes")
            << firstTwo + gzip(raw.mid(1000 + 0x10000)) + tail << tail << qint64(firstTwo.size());
        const QByteArray packed = rzip(rastate(raw), 0x20000);
        const qint64 firstChunk = 20 + 4 + le32At(packed, 20); // work RAM lies in a later chunk
        QTest::newRow("RZIP, then trailing bytes") << packed + tail << tail << firstChunk;
        QTest::newRow("RZIP, then zero padding") << packed + QByteArray(512, '\0') << QByteArray(512, '\0') << firstChunk;
    }
    void trailingBytesAreKept()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, kept);
        QFETCH(qint64, verbatim);
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir, QStringLiteral("game.state"), file);
        EditSession session(table(Machine::SuperNintendo));
        session.setFileName(path);
        QVERIFY(session.load().ok());
        QVERIFY(session.save(false).ok());
        QVERIFY2(fixtures::readFile(path) == file, "an unchanged save changed the file");

        session.setText(QStringLiteral("Text1"), QStringLiteral("4660"));
        const EditSession::SaveResult saved = session.save(false);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        const QByteArray written = fixtures::readFile(path);
        QVERIFY(written.endsWith(kept));
        QCOMPARE(moneyIn(path), QStringLiteral("4660"));
        QVERIFY(written.left(verbatim) == file.left(verbatim));
        QCOMPARE(unwrapAll(written).size(), unwrapAll(file).size());
    }

    // A state that another program replaced by something unreadable since it was read is
    // not written over.
    void fileChangedToUnreadableIsRefused()
    {
        const QByteArray file = snes9x(workRam(0x20000));
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir, QStringLiteral("game.001"), file);
        EditSession session(table(Machine::SuperNintendo));
        session.setFileName(path);
        QVERIFY(session.load().ok());
        const QByteArray other = QByteArray("#!s9xsnp:0011\n") + "garbage";
        fixtures::writeFile(dir, QStringLiteral("game.001"), other);
        session.setText(QStringLiteral("Text1"), QStringLiteral("9"));
        const EditSession::SaveResult r = session.save(false);
        QVERIFY(!r.ok());
        QVERIFY2(r.message.contains(QStringLiteral("game.001")), qPrintable(r.message));
        QCOMPARE(fixtures::readFile(path), other);
    }
};

QB_TEST_GUILESS(ForeignSessionTest)
#include "session_foreign_test.moc"
