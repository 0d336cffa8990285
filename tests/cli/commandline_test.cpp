// The command line in-process, over every registered file editor: show and set round trip,
// setting one field changes only its bytes, refusals and failed writes leave the file as
// it was, and usage errors say what is wrong.
#include "cli/commandline.h"
#include "core/savefile.h"
#include "core/settings.h"
#include "editors/catalogue.h"
#include "launcher/registry.h"
#include "support/clirun.h"
#include "support/files.h"
#include "support/samplefiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include "support/testmain.h"
#include <cerrno>

namespace {

using Result = fixtures::CliResult;

// Runs the command line in-process through the fixture and returns its exit status, its standard
// output and its error text.
Result run(const QStringList& args)
{
    return fixtures::runCli(args);
}

using fixtures::bytesNeeded;
using fixtures::sampleName;

// A value the field can hold that differs from shown, or nothing for free text.
std::optional<QString> otherValue(const FieldRow& f, const QString& shown)
{
    // For a number with lo 0, a shown "0" gets "1" and a shown "5" gets "0". A choice takes the
    // first name unless that one is shown, then the second. Text gives nothing, so the tests that
    // use this skip free-text fields.
    switch (f.codec.kind) {
    case ValueKind::Number: {
        const QString lo = QString::number(f.codec.lo);
        return shown != lo ? lo : QString::number(f.codec.lo + 1);
    }
    case ValueKind::Choice:
    case ValueKind::OpenChoice:
        // QStringList::value returns an empty string past the end, so a list of one name that is
        // already shown gives "".
        return f.codec.choices.value(0) != shown ? f.codec.choices.value(0) : f.codec.choices.value(1);
    // Flags are shown as "1" or "0"; any text other than "1" becomes "1".
    case ValueKind::Flag: return shown == u"1" ? QStringLiteral("0") : QStringLiteral("1");
    case ValueKind::Text: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    // Writes patterned bytes, 16 more than the fields need, under the editor's sample name in the
    // test's temporary folder, and hands the bytes back through bytes so a test can compare the
    // file afterwards. Each call rewrites the same path.
    QString fileFor(const catalogue::FileEditor& e, QByteArray* bytes)
    {
        *bytes = fixtures::patterned(bytesNeeded(e.fields()) + 16);
        return fixtures::writeFile(*dir_, sampleName(e), *bytes);
    }

    QJsonObject shown(const QString& id, const QString& file)
    {
        // A failing show is logged, and its output then parses to an empty object, which the
        // callers' checks catch.
        const Result r = run({QStringLiteral("show"), id, file, QStringLiteral("--json")});
        if (r.status != cli::kOk)
            qWarning("%s", qPrintable(r.err));
        return QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("fields")).toObject();
    }

private slots:
    void init()
    {
        // A new temporary folder for each test function, also used as the settings folder so
        // settings are read and written there.
        dir_ = std::make_unique<QTemporaryDir>();
        settings::setFolderForTesting(dir_->path());
    }
    void cleanup()
    {
        // Clears any injected write fault, so it cannot reach the next test function.
        savefile::testing::injectFault(savefile::testing::Fault::None, 0);
        settings::setFolderForTesting({});
    }

    void editors_data()
    {
        // One row per registered file editor, named by its id; the data functions below reuse
        // these rows.
        QTest::addColumn<QString>("id");
        for (const catalogue::FileEditor& e : catalogue::fileEditors())
            QTest::newRow(qPrintable(e.id)) << e.id;
    }

    void everyEditorHasUniqueReadableIds_data() { editors_data(); }
    void everyEditorHasUniqueReadableIds()
    {
        QFETCH(QString, id);
        const catalogue::FileEditor* e = catalogue::findFileEditor(id);
        // Each editor's window must also be known to the launcher's registry.
        QVERIFY(e && registry::has(e->window));
        // Lower-case letters and digits in groups joined by single dots or dashes, such as
        // "marle.hp" or "item-1"; a leading, trailing or doubled separator fails.
        const QRegularExpression readable(QStringLiteral("^[a-z0-9]+([.-][a-z0-9]+)*$"));
        QSet<QString> seen;
        const FieldTable t = e->fields();
        QVERIFY(!t.fields.isEmpty());
        for (const FieldRow& f : t.fields) {
            QVERIFY2(readable.match(f.id).hasMatch(), qPrintable(f.id));
            // Field ids must be unique within one editor; arming ids are checked only for their
            // form.
            QVERIFY2(!seen.contains(f.id), qPrintable(f.id));
            seen.insert(f.id);
        }
        for (const ArmingRow& a : t.arming)
            QVERIFY2(readable.match(a.id).hasMatch(), qPrintable(a.id));
    }

    // An editor whose Open dialog offers its console's own savestates declares that kind
    // (for the notice on a file without its header), and one that opens other emulators'
    // states declares its console's.
    void everyEditorDeclaresItsSavestateKind_data() { editors_data(); }
    void everyEditorDeclaresItsSavestateKind()
    {
        QFETCH(QString, id);
        const catalogue::FileEditor* e = catalogue::findFileEditor(id);
        QVERIFY(e);
        const FieldTable t = e->fields();
        // fileKinds holds the Open dialog's patterns separated by ";".
        const QStringList patterns = e->fileKinds.split(u';');
        using fileadapters::NativeFormat;
        // None unless the editor's console and one of its patterns match a case below; where two
        // cases hold for one editor, the later assignment wins.
        NativeFormat expected = NativeFormat::None;
        if (e->console == catalogue::kSuperNintendo && patterns.contains(QStringLiteral("*.zs*")))
            expected = NativeFormat::ZsnesState;
        if (e->console == catalogue::kGenesis && patterns.contains(QStringLiteral("*.gs*")))
            expected = NativeFormat::GenecystState;
        // The Game Boy and NES editors' offsets are places in one old emulator's states each.
        if (e->console == catalogue::kGameBoy && patterns.contains(QStringLiteral("*.gs*")))
            expected = NativeFormat::HelloGbState;
        if (e->console == catalogue::kGameBoy && patterns.contains(QStringLiteral("*.st*")))
            expected = NativeFormat::RewState;
        if (e->console == catalogue::kNes && patterns.contains(QStringLiteral("*.st*")))
            expected = NativeFormat::NesticleState;
        QCOMPARE(int(t.nativeFormat), int(expected));
        // An editor that names a machine must use the state format of that machine; one machine
        // allows either of two formats.
        if (t.machine) {
            switch (*t.machine) {
            case fileadapters::Machine::SuperNintendo: QCOMPARE(int(t.nativeFormat), int(NativeFormat::ZsnesState)); break;
            case fileadapters::Machine::Genesis: QCOMPARE(int(t.nativeFormat), int(NativeFormat::GenecystState)); break;
            case fileadapters::Machine::GameBoy:
                QVERIFY(t.nativeFormat == NativeFormat::HelloGbState || t.nativeFormat == NativeFormat::RewState);
                break;
            case fileadapters::Machine::Nes: QCOMPARE(int(t.nativeFormat), int(NativeFormat::NesticleState)); break;
            }
        }
    }

    void showThenSetTheShownValuesLeavesTheFileIdentical_data() { editors_data(); }
    void showThenSetTheShownValuesLeavesTheFileIdentical()
    {
        QFETCH(QString, id);
        QByteArray original;
        const QString file = fileFor(*catalogue::findFileEditor(id), &original);
        const QJsonObject values = shown(id, file);
        QVERIFY(!values.isEmpty());
        QStringList args = {QStringLiteral("set"), id, file};
        const FieldTable table = catalogue::findFileEditor(id)->fields();
        // Every shown value is passed back as ID=VALUE in a single set command.
        for (auto it = values.begin(); it != values.end(); ++it) {
            // Number boxes and check boxes are JSON numbers, names and texts strings; a box
            // whose bytes are no number (packed digits above 9) keeps the text it shows.
            const auto f = std::find_if(table.fields.begin(), table.fields.end(), [&](const FieldRow& r) { return r.id == it.key(); });
            QVERIFY2(f != table.fields.end(), qPrintable(it.key()));
            const bool number = f->codec.kind == ValueKind::Number || f->codec.kind == ValueKind::Flag;
            bool whole = false;
            // whole is true when the text parses as a whole number; a number field may come as a
            // JSON string only when its text is not a whole number.
            it.value().toString().toLongLong(&whole);
            QVERIFY2(number ? it.value().isDouble() || (it.value().isString() && !whole) : it.value().isString(),
                     qPrintable(it.key()));
            // shownText turns the JSON value back into the text that the command line takes.
            args << it.key() + u'=' + fixtures::shownText(it.value());
        }
        const Result r = run(args);
        QVERIFY2(r.status == cli::kOk, qPrintable(r.err));
        // Setting the values already stored must write back the very same bytes, recomputed
        // checksums included.
        QCOMPARE(fixtures::readFile(file), original);
    }

    // Every field in turn: only its bytes change, and show reads the new value back.
    void settingOneFieldChangesOnlyItsBytes_data() { editors_data(); }
    void settingOneFieldChangesOnlyItsBytes()
    {
        QFETCH(QString, id);
        const catalogue::FileEditor* e = catalogue::findFileEditor(id);
        QByteArray original;
        const QString file = fileFor(*e, &original);
        const QJsonObject before = shown(id, file);
        // A checksum the save recomputes may change too.
        const QList<qint64> computed = e->fields().afterFieldsOffsets;
        int checked = 0;
        for (const FieldRow& f : e->fields().fields) {
            const std::optional<QString> value = otherValue(f, fixtures::shownText(before.value(f.id)));
            if (!value)
                continue;
            // The sample file is restored before each field, so every set starts from the original
            // bytes.
            fixtures::writeFile(*dir_, sampleName(*e), original);
            const Result r = run({QStringLiteral("set"), id, file, f.id + u'=' + *value});
            QVERIFY2(r.status == cli::kOk, qPrintable(f.id + u' ' + r.err));
            const QByteArray after = fixtures::readFile(file);
            QCOMPARE(after.size(), original.size());
            // Each differing byte must lie inside one of the field's offsets, each covering
            // codec.width bytes, or at a recomputed offset; a field at 0x10 with width 2 may
            // change 0x10 and 0x11.
            for (qsizetype i = 0; i < after.size(); ++i) {
                if (after[i] == original[i])
                    continue;
                const bool inField = std::any_of(f.offsets.begin(), f.offsets.end(),
                                                 [&](qint64 o) { return i >= o && i < o + f.codec.width; });
                // The failure message gives the field id and the changed offset in hexadecimal.
                QVERIFY2(inField || computed.contains(i), qPrintable(QStringLiteral("%1 changed 0x%2").arg(f.id, QString::number(i, 16))));
            }
            // A check box whose clear state writes nothing (a Mega Man X energy tank) keeps its byte.
            QString why;
            // store gives the bytes the value encodes to; empty bytes mean the set writes nothing
            // for this field.
            const std::optional<QByteArray> stored = f.codec.store(*value, &why);
            if (stored && stored->isEmpty()) {
                QCOMPARE(after, original);
                ++checked;
                continue;
            }
            // Otherwise show must read back exactly the value that was set.
            QCOMPARE(fixtures::shownText(shown(id, file).value(f.id)), *value);
            ++checked;
        }
        // At least one field per editor must have been exercised; an editor whose fields are all
        // free text fails here.
        QVERIFY(checked > 0);
    }

    void aRefusedValueWritesNothing_data() { editors_data(); }
    void aRefusedValueWritesNothing()
    {
        QFETCH(QString, id);
        const catalogue::FileEditor* e = catalogue::findFileEditor(id);
        QByteArray original;
        const QString file = fileFor(*e, &original);
        const FieldTable t = e->fields();
        // A number one past what its bytes hold; an editor of lists alone gets a name that is
        // in no list.
        auto field = std::find_if(t.fields.begin(), t.fields.end(),
                                  [](const FieldRow& f) { return f.codec.kind == ValueKind::Number; });
        // The first number field is preferred; only when there is none is a field with a list of
        // names used.
        const bool number = field != t.fields.end();
        if (!number)
            field = std::find_if(t.fields.begin(), t.fields.end(), [](const FieldRow& f) { return !f.codec.choices.isEmpty(); });
        // An editor with neither a number field nor a list field fails here.
        QVERIFY(field != t.fields.end());
        // One past the codec's upper bound: a field holding 0 to 999 gets "1000".
        const QString value = number ? QString::number(field->codec.hi + 1) : QStringLiteral("no such name");
        QStringList args = {QStringLiteral("set"), id, file, field->id + u'=' + value};
        // The editor's first arming command is added too, so the refusal must also hold back that
        // fill; the file comparison below checks this.
        if (!t.arming.isEmpty())
            args << QStringLiteral("--arm") << t.arming.first().id;
        const Result r = run(args);
        QCOMPARE(r.status, cli::kRefused);
        // The field is named as the refusal names it: by id for a list field, else by messageName,
        // then label, then control name, whichever is the first non-empty one.
        const QString named = !number                          ? field->id
                              : !field->messageName.isEmpty() ? field->messageName
                              : field->label.isEmpty()        ? field->control
                                                              : field->label;
        QVERIFY2(r.err.contains(named), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("Nothing was written")));
        QCOMPARE(fixtures::readFile(file), original);
    }

    void aFailedWriteLeavesTheFileAsItWas_data() { editors_data(); }
    void aFailedWriteLeavesTheFileAsItWas()
    {
        QFETCH(QString, id);
        const catalogue::FileEditor* e = catalogue::findFileEditor(id);
        QByteArray original;
        const QString file = fileFor(*e, &original);
        const FieldRow f = e->fields().fields.first();
        // ENOSPC makes the next write fail as if the disk were full; cleanup clears the fault.
        savefile::testing::injectFault(savefile::testing::Fault::Write, ENOSPC);
        // A value that differs from an empty shown text, or "1" when the first field is free text.
        const Result r = run({QStringLiteral("set"), id, file, f.id + u'=' + otherValue(f, QString()).value_or(QStringLiteral("1")),
                              QStringLiteral("--backup")});
        // A file error whose message names the path; the file is unchanged even though --backup
        // was asked for.
        QCOMPARE(r.status, cli::kFileError);
        QVERIFY2(r.err.contains(file), qPrintable(r.err));
        QCOMPARE(fixtures::readFile(file), original);
    }

    void armingAppliesTheFill()
    {
        QByteArray original;
        const QString file = fileFor(*catalogue::findFileEditor(QStringLiteral("chrono-trigger")), &original);
        const Result r = run({QStringLiteral("set"), QStringLiteral("chrono-trigger"), file, QStringLiteral("--arm"),
                              QStringLiteral("all-magic"), QStringLiteral("--backup")});
        QVERIFY2(r.status == cli::kOk, qPrintable(r.err));
        // The output reports that exactly one fill was applied.
        QVERIFY(r.out.contains(QStringLiteral("1 fill(s)")));
        const QByteArray after = fixtures::readFile(file);
        // Seven bytes from 0x344A become 0xFF, and every byte before that offset keeps its
        // original value.
        QCOMPARE(after.mid(0x344A, 7), QByteArray(7, char(0xFF)));
        QCOMPARE(after.left(0x344A), original.left(0x344A));
        // --backup keeps the bytes from before the write in the file named with ".bak" added.
        QCOMPARE(fixtures::readFile(file + QStringLiteral(".bak")), original);
    }

    void mistakesAreUsageErrorsOrRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // Each row gives the arguments, the expected exit status and a piece of the error text;
        // FILE becomes the path of a sample file.
        const QString file = QStringLiteral("FILE");
        QTest::newRow("no such command") << QStringList{"frobnicate"} << cli::kUsage << "no command \"frobnicate\"";
        QTest::newRow("no such editor") << QStringList{"show", "zelda-9", file} << cli::kUsage << "no editor \"zelda-9\"";
        QTest::newRow("show without file") << QStringList{"show", "chrono-trigger"} << cli::kUsage << "GAME and FILE";
        QTest::newRow("set without values") << QStringList{"set", "chrono-trigger", file} << cli::kUsage << "at least one";
        QTest::newRow("not an assignment") << QStringList{"set", "chrono-trigger", file, "money"} << cli::kUsage << "ID=VALUE";
        QTest::newRow("unknown option") << QStringList{"list", "--colour"} << cli::kUsage << "colour";
        QTest::newRow("option of another command") << QStringList{"show", "chrono-trigger", file, "--backup"} << cli::kUsage << "--backup";
        // From here on the arguments parse, and the mistakes are refusals rather than usage
        // errors, apart from the missing file, which is a file error.
        QTest::newRow("no such field") << QStringList{"set", "chrono-trigger", file, "gil=5"} << cli::kRefused << "no field \"gil\"";
        QTest::newRow("field twice") << QStringList{"set", "chrono-trigger", file, "money=5", "money=6"} << cli::kRefused << "twice";
        QTest::newRow("no such command to arm") << QStringList{"set", "chrono-trigger", file, "--arm", "all-items"} << cli::kRefused
                                               << "no arming command \"all-items\"";
        QTest::newRow("a name not in the list") << QStringList{"set", "pokemon", file, "species=Pikachuu"} << cli::kRefused
                                               << "not a name in the list";
        QTest::newRow("missing file") << QStringList{"show", "chrono-trigger", "/nonexistent/x.zst"} << cli::kFileError
                                      << "does not exist";
    }
    void mistakesAreUsageErrorsOrRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        QByteArray original;
        // One sample file serves every row, and each "FILE" argument is replaced by its path.
        const QString file = fileFor(*catalogue::findFileEditor(QStringLiteral("pokemon")), &original);
        args.replaceInStrings(QStringLiteral("FILE"), file);
        const Result r = run(args);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        // A failure writes nothing to standard output.
        QVERIFY(r.out.isEmpty());
        QCOMPARE(fixtures::readFile(file), original);
    }

    // Each mistake in one command line is reported, and nothing is written.
    void everyRefusedValueIsReported()
    {
        QByteArray original;
        const QString file = fileFor(*catalogue::findFileEditor(QStringLiteral("chrono-trigger")), &original);
        // Six mistakes in one call: an unknown field, a field given twice, an unknown arming
        // command and three refused values.
        const Result r = run({QStringLiteral("set"), QStringLiteral("chrono-trigger"), file, QStringLiteral("money=99999"),
                              QStringLiteral("gil=5"), QStringLiteral("marle.hp=12"), QStringLiteral("chrono.hp=-1"),
                              QStringLiteral("lucca.hp=abc"), QStringLiteral("marle.hp=13"), QStringLiteral("--arm"),
                              QStringLiteral("all-items")});
        QCOMPARE(r.status, cli::kRefused);
        QVERIFY(r.out.isEmpty());
        // One line per mistake plus the closing summary, so seven non-empty lines.
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        const QStringList expected = {QStringLiteral("no field \"gil\""), QStringLiteral("\"marle.hp\" is given twice"),
                                      QStringLiteral("no arming command \"all-items\""), QStringLiteral("\"Money\""),
                                      QStringLiteral("Chrono"), QStringLiteral("Lucca"),
                                      QStringLiteral("6 values were refused. Nothing was written")};
        QCOMPARE(lines.size(), expected.size());
        for (const QString& says : expected)
            QVERIFY2(r.err.contains(says), qPrintable(says + QStringLiteral(" not in:\n") + r.err));
        QCOMPARE(fixtures::readFile(file), original);

        // Refusals found before the file is read are reported even when it cannot be read.
        const Result gone = run({QStringLiteral("set"), QStringLiteral("chrono-trigger"), file + QStringLiteral(".gone"),
                                 QStringLiteral("gil=5"), QStringLiteral("money=1")});
        QCOMPARE(gone.status, cli::kRefused);
        QVERIFY2(gone.err.contains(QStringLiteral("no field \"gil\"")), qPrintable(gone.err));
    }

    // Names, ids and commands are matched exactly; a near miss is refused with the name meant.
    void nearMissesSuggestTheRightName_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("suggested"); // empty: no suggestion
        // FILE becomes a file of the editor named (of Chrono Trigger for an unknown one).
        QTest::newRow("letter case") << QStringList{"set", "illusion-of-gaia", "FILE", "item-1=Red jewel"} << cli::kRefused << "Red Jewel";
        QTest::newRow("a letter missing") << QStringList{"set", "illusion-of-gaia", "FILE", "item-1=Red Jewl"} << cli::kRefused << "Red Jewel";
        QTest::newRow("a letter too many") << QStringList{"set", "pokemon", "FILE", "species=Pikachuu"} << cli::kRefused << "Pikachu";
        QTest::newRow("far off") << QStringList{"set", "illusion-of-gaia", "FILE", "item-1=Sword of Light"} << cli::kRefused << "";
        QTest::newRow("field id") << QStringList{"set", "chrono-trigger", "FILE", "mony=5"} << cli::kRefused << "money";
        QTest::newRow("arming command") << QStringList{"set", "chrono-trigger", "FILE", "--arm", "all-magik"} << cli::kRefused << "all-magic";
        QTest::newRow("editor") << QStringList{"show", "chrono-triger", "FILE"} << cli::kUsage << "chrono-trigger";
    }
    void nearMissesSuggestTheRightName()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, suggested);
        QByteArray original;
        // args[1] is the editor id; a row whose id matches no editor gets a file of the fixed
        // fallback editor instead.
        const catalogue::FileEditor* e = catalogue::findFileEditor(args[1]);
        const QString file = e ? fileFor(*e, &original) : fileFor(*catalogue::findFileEditor(QStringLiteral("chrono-trigger")), &original);
        // Every row holds "FILE" at index 2, which is replaced by the sample path.
        args[2] = file;
        const Result r = run(args);
        QCOMPARE(r.status, status);
        // An empty suggestion means the error must not contain "did you mean" at all.
        if (suggested.isEmpty())
            QVERIFY2(!r.err.contains(QStringLiteral("did you mean")), qPrintable(r.err));
        else
            QVERIFY2(r.err.contains(QStringLiteral("did you mean \"%1\"?").arg(suggested)), qPrintable(r.err));
        QCOMPARE(fixtures::readFile(file), original);

        // The exact name is taken.
        if (args[1] == u"illusion-of-gaia" && !suggested.isEmpty()) {
            const Result exact = run({QStringLiteral("set"), args[1], args[2], QStringLiteral("item-1=") + suggested});
            QVERIFY2(exact.status == cli::kOk, qPrintable(exact.err));
            QCOMPARE(fixtures::shownText(shown(args[1], args[2]).value(QStringLiteral("item-1"))), suggested);
        }
    }

    void helpAndVersionGoToStandardOutput()
    {
        // Help lists the exit statuses, among them status 4 for no display.
        Result r = run({QStringLiteral("--help")});
        QCOMPARE(r.status, cli::kOk);
        QVERIFY(r.out.contains(QStringLiteral("Exit status")));
        QVERIFY(r.out.contains(QStringLiteral("4 no display")));
        r = run({QStringLiteral("--version")});
        // The version line goes to standard output; trimmed() drops the line break at its end.
        QCOMPARE(r.out.trimmed(), QStringLiteral("quillbyte 1.23"));
    }

    void modeFollowsTheFirstArgument_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("mode");
        // No arguments, or a leading option, start the launcher; "open" opens an editor; any other
        // word, known or not, is a command, so an unknown word gets a usage error and no window.
        QTest::newRow("nothing") << QStringList{} << int(cli::Mode::Launcher);
        QTest::newRow("a Qt option") << QStringList{"-platform", "offscreen"} << int(cli::Mode::Launcher);
        QTest::newRow("open") << QStringList{"open", "pokemon"} << int(cli::Mode::Open);
        QTest::newRow("show") << QStringList{"show"} << int(cli::Mode::Command);
        QTest::newRow("help") << QStringList{"--help"} << int(cli::Mode::Command);
        QTest::newRow("unknown word") << QStringList{"frobnicate"} << int(cli::Mode::Command);
    }
    void modeFollowsTheFirstArgument()
    {
        QFETCH(QStringList, args);
        QFETCH(int, mode);
        // modeOf takes the full argument list with the program name first, so that name is added
        // before the row's arguments.
        args.prepend(QStringLiteral("quillbyte"));
        QCOMPARE(int(cli::modeOf(args)), mode);
    }
};

QB_TEST_GUILESS(CommandLineTest)
#include "commandline_test.moc"
