// The running game in RetroArch through its network commands, against a stand-in that
// answers on a loopback UDP port as RetroArch 1.14 does (GET_STATUS, READ_CORE_MEMORY,
// WRITE_CORE_MEMORY): show reads what another emulator's state of the same RAM shows, set
// writes only the changed field's bytes, lost datagrams are sent again, stray replies are
// not taken for answers, and every failure exits 3 with the reason.
#include "core/retroarch.h"
#include "editors/catalogue.h"
#include "support/clirun.h"
#include "support/emulatorstates.h"
#include "support/fakeretroarch.h"
#include "support/files.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include "support/testmain.h"


using fixtures::FakeRetroArch;

namespace {

// One console that has live editing: the machine an editor's field table must name, the line the
// fake answers to GET_STATUS, the address the fake maps to its first RAM byte, and the RAM's size.
struct Console {
    fileadapters::Machine machine;
    QString status;
    // Subtracted from each address the fake is asked to write to turn it back into an index into
    // the RAM; for the Super Nintendo, a write at 0x7E1234 is RAM byte 0x1234.
    quint32 base;
    qint64 ramSize;
    // Another emulator's state holding ram, for what show should find.
    std::function<QByteArray(const QByteArray& ram)> state;
};

// Built once as a function-local static; consoleOf hands out pointers into it, and these stay
// valid for the rest of the run.
const QList<Console>& consoles()
{
    static const QList<Console> all = {
        {fileadapters::Machine::SuperNintendo, QStringLiteral("GET_STATUS PLAYING super_nes,Test Game,crc32=1a2b3c4d"),
         0x7E0000, 0x20000, [](const QByteArray& ram) { return emulatorstates::snes9x(ram); }},
        {fileadapters::Machine::GameBoy, QStringLiteral("GET_STATUS PLAYING game_boy_advance,Test Game,crc32=1a2b3c4d"),
         0xC000, 0x2000, [](const QByteArray& ram) { return emulatorstates::gambatte(ram); }},
        {fileadapters::Machine::Nes, QStringLiteral("GET_STATUS PAUSED nes,Test Game,crc32=1a2b3c4d"), 0x6000, 0x2000,
         [](const QByteArray& ram) { return emulatorstates::nestopia(ram, false); }},
    };
    return all;
}

// Finds the Console whose machine is the editor's. It returns nullptr when the field table names
// no machine or names one not listed here (such as the Genesis); the tests then skip that editor.
const Console* consoleOf(const catalogue::FileEditor& e)
{
    const std::optional<fileadapters::Machine> m = e.fields().machine;
    for (const Console& c : consoles())
        if (m && c.machine == *m)
            return &c;
    return nullptr;
}

// Byte i holds (i * 13 + 5) & 0xFF, so byte 0 is 5, byte 1 is 18 and byte 20 is 9. Neighbouring
// bytes always differ by 13, so a field read one byte off shows a different value.
QByteArray ramPattern(qint64 size)
{
    QByteArray ram(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        ram[i] = char((i * 13 + 5) & 0xFF);
    return ram;
}

QString live(quint16 port)
{
    return QStringLiteral("retroarch:127.0.0.1:%1").arg(port);
}

// The console RAM bytes a field's offsets stand for.
QSet<qint64> ramBytes(const FieldTable& t, const QList<qint64>& offsets, int width)
{
    // Each byte o..o+width-1 of each offset that falls inside a span's image range is mapped to
    // span.ram + (b - span.image). With image 0x100, ram 0x2000 and size 0x800, offset 0x110 at
    // width 2 gives 0x2010 and 0x2011. Bytes outside every span are dropped, so an empty set means
    // the field has no byte in console RAM.
    QSet<qint64> bytes;
    for (const fileadapters::RamSpan& span : fileadapters::ramSpans(t.declared()))
        for (qint64 o : offsets)
            for (qint64 b = o; b < o + width; ++b)
                if (b >= span.image && b < span.image + span.size)
                    bytes.insert(b - span.image + span.ram);
    return bytes;
}

} // namespace

class RetroArchTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    // Every editor of a console with live editing shows the running game's values as it
    // shows another emulator's state of the same RAM, and names the game being edited.
    void showReadsTheRunningGame()
    {
        // Counting the editors checked makes the test fail, rather than pass with nothing checked,
        // when fewer than three editors have a listed console.
        int editors = 0;
        for (const catalogue::FileEditor& e : catalogue::fileEditors()) {
            const Console* c = consoleOf(e);
            if (!c)
                continue;
            ++editors;
            // Each editor gets its own fake, started on a port of its own, so no writes or state
            // carry over between editors.
            FakeRetroArch ra;
            ra.status = c->status;
            ra.base = c->base;
            ra.memory = ramPattern(c->ramSize);
            const quint16 port = ra.start();
            // The same RAM saved as another emulator's state, so both show commands below decode
            // identical bytes.
            const QString state = fixtures::writeFile(dir_, e.id + QStringLiteral(".state"), c->state(ra.memory));

            const fixtures::CliResult fromFile = fixtures::runCli({"show", e.id, state, "--json"});
            QVERIFY2(fromFile.status == cli::kOk, qPrintable(e.id + fromFile.err));
            const fixtures::CliResult running = fixtures::runCli({"show", e.id, live(port), "--json"});
            QVERIFY2(running.status == cli::kOk, qPrintable(e.id + running.err));
            const QJsonObject a = QJsonDocument::fromJson(fromFile.out.toUtf8()).object();
            const QJsonObject b = QJsonDocument::fromJson(running.out.toUtf8()).object();
            // The format line is built from the GET_STATUS reply: the game's name and its crc32.
            QCOMPARE(b.value("format").toString(), QStringLiteral("RetroArch: Test Game (crc32 1a2b3c4d)"));
            QCOMPARE(b.value("fields").toObject(), a.value("fields").toObject());
            // show only reads, so the fake must have recorded no writes.
            QCOMPARE(ra.writes.size(), 0);
        }
        QVERIFY(editors >= 3);
    }

    // set writes the changed field into the running game and nothing else: every byte it
    // sends is one of the field's (or of the editor's after-fields step), and differs.
    void setWritesOnlyTheChangedField()
    {
        int editors = 0;
        for (const catalogue::FileEditor& e : catalogue::fileEditors()) {
            const Console* c = consoleOf(e);
            if (!c)
                continue;
            // Kept in a named copy: f points into t.fields and must not outlive it.
            const FieldTable t = e.fields();
            const FieldRow* f = nullptr;
            // The field must be a number with a range of more than one value, so that both lo and
            // lo + 1 can be stored, and at least one of its bytes must be console RAM.
            for (const FieldRow& candidate : t.fields)
                if (candidate.codec.kind == ValueKind::Number && candidate.codec.hi > candidate.codec.lo
                    && !ramBytes(t, candidate.offsets, candidate.codec.width).isEmpty()) {
                    f = &candidate;
                    break;
                }
            // Editors with no such field are skipped and not counted.
            if (!f)
                continue;
            ++editors;
            FakeRetroArch ra;
            ra.status = c->status;
            ra.base = c->base;
            ra.memory = ramPattern(c->ramSize);
            // The RAM as it was before set, against which each written byte is compared.
            const QByteArray before = ra.memory;
            const quint16 port = ra.start();

            const fixtures::CliResult shown = fixtures::runCli({"show", e.id, live(port), "--json"});
            const QString old = fixtures::shownText(
                QJsonDocument::fromJson(shown.out.toUtf8()).object().value("fields").toObject().value(f->id));
            // The new value is lo, or lo + 1 when lo is already shown, so it always differs from
            // the old one: with lo 0 and "0" shown, "1" is set.
            const QString value = QString::number(old == QString::number(f->codec.lo) ? f->codec.lo + 1 : f->codec.lo);
            const fixtures::CliResult set = fixtures::runCli({"set", e.id, live(port), f->id + u'=' + value});
            QVERIFY2(set.status == cli::kOk, qPrintable(e.id + u' ' + set.err));

            const fixtures::CliResult again = fixtures::runCli({"show", e.id, live(port), "--json"});
            QCOMPARE(fixtures::shownText(
                         QJsonDocument::fromJson(again.out.toUtf8()).object().value("fields").toObject().value(f->id)),
                     value);
            // The bytes set may touch: the field's own RAM bytes, plus one byte for each offset of
            // the editor's after-fields step.
            QSet<qint64> allowed = ramBytes(t, f->offsets, f->codec.width);
            allowed.unite(ramBytes(t, t.afterFieldsOffsets, 1));
            // The fake's record of writes is read while holding its mutex.
            QMutexLocker lock(&ra.mutex);
            QVERIFY2(!ra.writes.isEmpty(), qPrintable(e.id));
            for (const auto& [address, bytes] : ra.writes)
                for (qsizetype i = 0; i < bytes.size(); ++i) {
                    // With the Super Nintendo's base of 0x7E0000, a write at 0x7E3866 is RAM index
                    // 0x3866.
                    const qint64 at = qint64(address) - c->base + i;
                    QVERIFY2(allowed.contains(at), qPrintable(QStringLiteral("%1 wrote $%2").arg(e.id).arg(address + i, 0, 16)));
                    // Every byte sent must differ from what the RAM held, so set sends only bytes
                    // that change.
                    QVERIFY2(before[at] != bytes[i], qPrintable(QStringLiteral("%1 rewrote $%2 unchanged").arg(e.id).arg(address + i, 0, 16)));
                }
        }
        // As above, fewer than three editors checked fails the test.
        QVERIFY(editors >= 3);
    }

    // Lost datagrams are sent again and replies to requests never made are not taken for
    // answers; the values read are the running game's all the same.
    void survivesLossAndStrayReplies_data()
    {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("stray");
        QTest::newRow("first try of each request lost") << true << false;
        QTest::newRow("stray replies before each answer") << false << true;
        QTest::newRow("both") << true << true;
    }
    void survivesLossAndStrayReplies()
    {
        QFETCH(bool, drop);
        QFETCH(bool, stray);
        FakeRetroArch ra;
        ra.memory = ramPattern(0x20000);
        ra.dropFirstTry = drop;
        ra.strayReplies = stray;
        // The connection is driven directly here, without the command line, so only its own
        // resending and reply matching are exercised.
        retroarch::Connection connection({QStringLiteral("127.0.0.1"), ra.start()}, 200, 3);
        QString why;
        // The fake's base is left unset here; comparing against memory from 0x1F80 means address
        // 0x7E0000 is RAM byte 0.
        const std::optional<QByteArray> read = connection.read(0x7E1F80, 0x300, &why);
        QVERIFY2(read, qPrintable(why));
        QCOMPARE(*read, ra.memory.mid(0x1F80, 0x300));
        // An empty reason means the write succeeded; the three bytes include a zero byte, and all
        // three must land in the fake's RAM.
        QCOMPARE(connection.write(0x7E2000, QByteArray("\xAB\x00\xCD", 3)), QString());
        QCOMPARE(ra.memory.mid(0x2000, 3), QByteArray("\xAB\x00\xCD", 3));
    }

    // Whatever keeps the running game from being read or written: exit 3, the reason, and
    // nothing written.
    void failuresExitWithTheReason_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("memoryFailure");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QStringList>("message");
        const QString snes = QStringLiteral("GET_STATUS PLAYING super_nes,Test Game,crc32=1a2b3c4d");
        // The fake never replies; the message names the setting that turns the network commands
        // on.
        QTest::newRow("nothing answers") << "chrono-trigger" << snes << QString() << true
                                         << QStringList{"does not answer", "network_cmd_enable"};
        QTest::newRow("another console's game")
            << "chrono-trigger" << QStringLiteral("GET_STATUS PLAYING game_boy,Red,crc32=99") << QString() << false
            << QStringList{"game_boy", "Super Nintendo", "Red"};
        QTest::newRow("no game") << "chrono-trigger" << QStringLiteral("GET_STATUS CONTENTLESS") << QString() << false
                                 << QStringList{"running no game", "CONTENTLESS"};
        // The fake answers GET_STATUS but refuses memory reads with this text, which the error
        // must quote along with the first address read.
        QTest::newRow("core without a memory map")
            << "chrono-trigger" << snes << QStringLiteral("no memory map defined") << false
            << QStringList{"cannot read $7E0000", "no memory map defined"};
    }
    void failuresExitWithTheReason()
    {
        QFETCH(QString, editor);
        QFETCH(QString, status);
        QFETCH(QString, memoryFailure);
        QFETCH(bool, silent);
        QFETCH(QStringList, message);
        FakeRetroArch ra;
        ra.status = status;
        ra.memory = ramPattern(0x20000);
        ra.memoryFailure = memoryFailure;
        ra.silent = silent;
        const quint16 port = ra.start();
        // The first field of the editor is set to 1; each failure here happens before the value
        // could matter.
        const QString field = catalogue::findFileEditor(editor)->fields().fields.first().id;
        // show and set must each fail the same way, with exit 3, the live name and every part of
        // the message.
        for (const QStringList& args : {QStringList{"show", editor, live(port)},
                                        QStringList{"set", editor, live(port), field + QStringLiteral("=1")}}) {
            const fixtures::CliResult r = fixtures::runCli(args);
            QCOMPARE(r.status, cli::kFileError);
            QVERIFY2(r.err.contains(live(port)), qPrintable(r.err));
            for (const QString& part : message)
                QVERIFY2(r.err.contains(part), qPrintable(r.err));
        }
        // Neither command may write, and the RAM must be exactly as the fake was given it.
        QCOMPARE(ra.writes.size(), 0);
        QCOMPARE(ra.memory, ramPattern(0x20000));
    }

    // The names: the default endpoint, a named one, a bad port; and a console without live
    // editing is refused before anything is sent.
    void namesAndConsoles()
    {
        QString why;
        const std::optional<retroarch::Endpoint> plain = retroarch::parseName(QStringLiteral("retroarch:"), &why);
        QVERIFY(plain);
        QCOMPARE(plain->text(), QStringLiteral("127.0.0.1:55355"));
        const std::optional<retroarch::Endpoint> named = retroarch::parseName(QStringLiteral("retroarch:pi.lan:4000"), &why);
        QVERIFY(named);
        QCOMPARE(named->text(), QStringLiteral("pi.lan:4000"));
        // 70000 is above 65535, the largest port, so the name is refused and the reason quotes it.
        QVERIFY(!retroarch::parseName(QStringLiteral("retroarch:pi.lan:70000"), &why));
        QVERIFY2(why.contains("retroarch:pi.lan:70000"), qPrintable(why));
        QVERIFY(!retroarch::isLiveName(QStringLiteral("/home/me/retroarch.srm")));

        // No copy of a running game is kept: --backup is refused before anything is sent.
        FakeRetroArch running;
        running.memory = ramPattern(0x20000);
        const quint16 runningPort = running.start();
        const QString field = catalogue::findFileEditor("chrono-trigger")->fields().fields.first().id;
        const fixtures::CliResult backup =
            fixtures::runCli({"set", "chrono-trigger", live(runningPort), field + QStringLiteral("=1"), "--backup"});
        // The usage status, and a received count of zero, show that --backup is refused before any
        // datagram is sent.
        QCOMPARE(backup.status, cli::kUsage);
        QVERIFY2(backup.err.contains("--backup"), qPrintable(backup.err));
        QMutexLocker runningLock(&running.mutex);
        QCOMPARE(running.received, 0);

        // A fresh fake, to show a Genesis editor is refused before it is contacted; only the first
        // Genesis editor is tried, and with none in the catalogue the loop checks nothing.
        FakeRetroArch ra;
        const quint16 port = ra.start();
        for (const catalogue::FileEditor& e : catalogue::fileEditors()) {
            if (e.fields().machine != fileadapters::Machine::Genesis)
                continue;
            const fixtures::CliResult r = fixtures::runCli({"show", e.id, live(port)});
            QCOMPARE(r.status, cli::kFileError);
            QVERIFY2(r.err.contains("not available for Genesis games"), qPrintable(r.err));
            QMutexLocker lock(&ra.mutex);
            QCOMPARE(ra.received, 0);
            break;
        }
    }
};

QB_TEST_GUILESS(RetroArchTest)
#include "retroarch_test.moc"
