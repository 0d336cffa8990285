/*
 * Implements the command-line side of quillbyte. modeOf sorts the raw arguments into a mode, and
 * run parses them with parse into an Invocation, then hands it to a Runner method for list,
 * fields, show or set. openRequest parses the same way for the window program's open command.
 * Runner finds editors in the catalogue and prints either padded tables (printTable) or JSON. It
 * reads files through an EditSession, and for set it gathers every refused assignment before
 * anything is written. Mistyped ids and names get a near-miss suggestion based on a case-folded
 * edit distance.
 */
#include "cli/commandline.h"

#include "core/fieldids.h"
#include "core/retroarch.h"
#include "core/savefile.h"
#include "core/session.h"
#include "editors/catalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace cli {
namespace {

// The words modeOf treats as commands; "open" is matched before this list is consulted, so it
// lands in Mode::Open rather than Mode::Command.
const QStringList kCommands = {QStringLiteral("list"), QStringLiteral("fields"), QStringLiteral("show"),
                               QStringLiteral("set"), QStringLiteral("open"), QStringLiteral("help")};

// Printed to the output stream by -h/--help and by the 'help' command; for 'open' the output
// stream is stderr (see openRequest).
QString usage()
{
    return QStringLiteral(
        "Usage: quillbyte [COMMAND ...]\n"
        "Without a command, quillbyte starts its launcher window.\n"
        "\n"
        "Commands:\n"
        "  list [--json]                      every file editor: id, console, game, file kinds\n"
        "  fields GAME [--json]               each field's id, kind, range, offsets and label,\n"
        "                                     and each arming command (for --arm)\n"
        "  show GAME FILE [--json]            every value as the editor's window shows it\n"
        "  set GAME FILE ID=VALUE... [--arm COMMAND]... [--backup]\n"
        "                                     checks every value, then writes them as the window's\n"
        "                                     Save does; --arm applies an arming command's fill,\n"
        "                                     --backup keeps the previous file as FILE.bak\n"
        "  open GAME [FILE]                   opens the editor's window, on FILE if given\n"
        "\n"
        "FILE may be retroarch: or retroarch:HOST:PORT (default 127.0.0.1:55355): the game running\n"
        "in RetroArch with network commands on (network_cmd_enable = \"true\"); show reads its\n"
        "memory and set writes the changed fields into it (Super Nintendo, Game Boy and NES\n"
        "editors).\n"
        "\n"
        "Values are given as the window shows them: a number, a name from a list (exactly as\n"
        "listed; a near miss gets the right name suggested), 1 or 0 for a check box. 'show --json'\n"
        "gives numbers and check boxes as JSON numbers (a box whose bytes are no number as the\n"
        "text it shows), names and texts as strings, and null for a field the file does not hold.\n"
        "\n"
        "Options:\n"
        "  -h, --help       this text\n"
        "  -v, --version    the version\n"
        "\n"
        "Exit status: 0 done; 1 wrong usage; 2 a value was refused and nothing was written (every\n"
        "refused value is reported); 3 the file could not be read or written, or another program\n"
        "changed it meanwhile, and nothing was written; 4 no display to show a window on (the\n"
        "launcher and 'open' need one).\n"
        "\n"
        "Examples:\n"
        "  quillbyte show chrono-trigger ~/zsnes/ct.zst --json > before.json\n"
        "  quillbyte set chrono-trigger ~/zsnes/ct.zst money=65535 chrono.hp=999 --backup\n");
}

QString version()
{
    return QStringLiteral("quillbyte %1").arg(QStringLiteral("1.23"));
}

// Columns padded to their widest cell; the last column is not padded.
// Columns (each a list of one text per row, all equally long) aligned under each other;
// column-wise so a table of hundreds of rows costs a few lists, not a list per row.
void printTable(QTextStream& out, const QList<QStringList>& columns)
{
    // First pass: the widest cell of each column, header included, since every column starts with
    // its header text.
    QList<qsizetype> widths;
    for (const QStringList& column : columns) {
        qsizetype w = 0;
        for (const QString& text : column)
            w = qMax(w, text.size());
        widths.append(w);
    }
    // The row count comes from the first column, so every column must hold exactly as many cells
    // or at(r) runs past the end.
    const qsizetype rows = columns.isEmpty() ? 0 : columns.first().size();
    QString line;
    for (qsizetype r = 0; r < rows; ++r) {
        line.truncate(0); // keeps the capacity; clear() would let it go
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QString& text = columns[c].at(r);
            line += text;
            // Pads every column but the last to its width plus two spaces; with widths[c] = 5 and
            // text "ab", 5 spaces are added, so the next column starts 7 characters after this
            // one.
            if (c + 1 < columns.size())
                line.resize(line.size() + widths[c] + 2 - text.size(), u' ');
        }
        // trimmed() removes the padding left behind when the last cell is empty (an empty label,
        // say), so no line ends in spaces.
        out << QStringView(line).trimmed() << '\n';
    }
}

// Each offset as upper-case hex with a 0x prefix, comma-joined: {16, 255} gives "0x10,0xFF".
QString offsetsText(const QList<qint64>& offsets)
{
    QStringList parts;
    for (qint64 o : offsets)
        parts << QStringLiteral("0x%1").arg(QString::number(o, 16).toUpper());
    return parts.join(u',');
}

// Edit distance between two texts, letter case ignored.
qsizetype editDistance(const QString& a, const QString& b)
{
    // Standard single-row edit distance, so memory grows with the second text only; "cat" against
    // "cut" gives 1.
    const QString x = a.toCaseFolded(), y = b.toCaseFolded();
    QList<qsizetype> row(y.size() + 1);
    for (qsizetype j = 0; j <= y.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= x.size(); ++i) {
        // diagonal carries the previous row's value at j-1, which row[j-1] has already overwritten
        // by the time cell j is computed.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const qsizetype above = row[j];
            // The minimum of a deletion (above + 1), an insertion (left + 1), and a match or
            // substitution (diagonal + 0 or 1).
            row[j] = qMin(qMin(row[j] + 1, row[j - 1] + 1), diagonal + (x[i - 1] == y[j - 1] ? 0 : 1));
            diagonal = above;
        }
    }
    return row[y.size()];
}

// The candidate a mistyped text most likely meant: the nearest one within a quarter of
// the text's length (at least one edit, at most three; a difference of letter case alone
// counts as none), or nothing.
QString nearMiss(const QString& given, const QStringList& candidates)
{
    // Allowed edits: a 5-letter text allows 5/4 = 1, a 12-letter one 3, a 20-letter one 5 capped
    // to 3, a 2-letter one 0 raised to 1.
    const qsizetype allowed = qBound(qsizetype(1), given.size() / 4, qsizetype(3));
    QString best;
    // Starting one past the allowance means only candidates within it can win; the strict < keeps
    // the first of equally near candidates.
    qsizetype bestDistance = allowed + 1;
    for (const QString& c : candidates) {
        const qsizetype d = editDistance(given, c);
        // An identical candidate is skipped, but one differing only in case has distance 0 and
        // still wins, so "Money" suggests "money".
        if (d < bestDistance && c != given) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

// before + "did you mean \"X\"?" + after for a near miss, else nothing.
QString suggestion(const QString& given, const QStringList& candidates, const QString& before, const QString& after)
{
    const QString meant = nearMiss(given, candidates);
    // For example suggestion("mony", ids, " (", ")") gives ` (did you mean "money"?)` when "money"
    // is an id, and an empty string when nothing is near, so callers can splice it in
    // unconditionally.
    return meant.isEmpty() ? QString() : QStringLiteral("%1did you mean \"%2\"?%3").arg(before, meant, after);
}

// A field's shown text as JSON: a number box or a check box as a number (when the text is
// one), anything else as the text.
QJsonValue valueJson(const FieldRow& f, const QString& text)
{
    // Only number and check-box fields are turned into numbers: "12" becomes 12, while a box whose
    // text is not a number stays a string, and choices and texts always do.
    if (f.codec.kind == ValueKind::Number || f.codec.kind == ValueKind::Flag) {
        bool isNumber = false;
        const qint64 n = text.toLongLong(&isNumber);
        if (isNumber)
            return QJsonValue(n);
    }
    return QJsonValue(text);
}

// Range column for 'fields': lo 0, hi 9999 with max 999 gives "0..9999 (typing limit 999)"; a list
// of 3 names gives "3 names"; a text field gives nothing.
QString rangeText(const FieldRow& f)
{
    switch (f.codec.kind) {
    case ValueKind::Number: {
        QString range = QStringLiteral("%1..%2").arg(QString::number(f.codec.lo), QString::number(f.codec.hi));
        if (f.max && *f.max < f.codec.hi)
            range += QStringLiteral(" (typing limit %1)").arg(QString::number(*f.max));
        return range;
    }
    case ValueKind::Choice:
    case ValueKind::OpenChoice: return QStringLiteral("%1 names").arg(QString::number(f.codec.choices.size()));
    case ValueKind::Flag: return QStringLiteral("0/1");
    case ValueKind::Text: return QString();
    }
    // Reached only when kind holds none of the values the switch lists.
    return {};
}

// min, max and typingLimit are written for number fields only, but names are written for any field
// whose codec has choices.
QJsonObject fieldJson(const FieldRow& f)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), f.id);
    o.insert(QStringLiteral("label"), f.label);
    o.insert(QStringLiteral("control"), f.control);
    o.insert(QStringLiteral("kind"), codec::kindName(f.codec.kind));
    QJsonArray offsets;
    for (qint64 off : f.offsets)
        offsets.append(off);
    o.insert(QStringLiteral("offsets"), offsets);
    o.insert(QStringLiteral("width"), f.codec.width);
    if (f.codec.kind == ValueKind::Number) {
        o.insert(QStringLiteral("min"), f.codec.lo);
        o.insert(QStringLiteral("max"), f.codec.hi);
        if (f.max)
            o.insert(QStringLiteral("typingLimit"), *f.max);
    }
    if (!f.codec.choices.isEmpty())
        o.insert(QStringLiteral("names"), QJsonArray::fromStringList(f.codec.choices));
    return o;
}

// A parsed command line: the command, its positional arguments and its options.
struct Invocation {
    // The first positional argument; empty when none was given.
    QString command;
    // The positional arguments after the command, in the order given.
    QStringList args;
    bool json = false;
    bool backup = false;
    // Each --arm value in the order given; repeats are kept.
    QStringList arm;
};

// Holds references to the two streams and owns neither, so both must outlive it. Each command
// method returns the process exit status.
class Runner {
public:
    Runner(QTextStream& out, QTextStream& err)
        : out_(out)
        , err_(err)
    {
    }

    // Returns kUsage so callers can write `return usageError(...)`.
    int usageError(const QString& message)
    {
        err_ << "quillbyte: " << message << "\n" << "Try 'quillbyte --help'.\n";
        return kUsage;
    }

    // Returns null after reporting the unknown id, with a near-miss suggestion; callers then
    // return kUsage themselves without printing again.
    const catalogue::FileEditor* editor(const QString& id)
    {
        const catalogue::FileEditor* e = catalogue::findFileEditor(id);
        if (!e) {
            QStringList ids;
            for (const catalogue::FileEditor& known : catalogue::fileEditors())
                ids << known.id;
            usageError(QStringLiteral("there is no editor \"%1\"; %2'quillbyte list' shows them all")
                           .arg(id, suggestion(id, ids, QString(), QStringLiteral(" "))));
        }
        return e;
    }

    int list(const Invocation& inv)
    {
        if (inv.json) {
            QJsonArray all;
            for (const catalogue::FileEditor& e : catalogue::fileEditors()) {
                QJsonObject o;
                o.insert(QStringLiteral("id"), e.id);
                o.insert(QStringLiteral("game"), e.game);
                o.insert(QStringLiteral("console"), e.console);
                o.insert(QStringLiteral("fileKinds"), e.fileKinds);
                all.append(o);
            }
            out_ << QJsonDocument(all).toJson();
            return kOk;
        }
        // Each column starts with its header, so the header becomes row 0 of the table.
        QList<QStringList> columns = {{QStringLiteral("ID")}, {QStringLiteral("CONSOLE")}, {QStringLiteral("GAME")},
                                      {QStringLiteral("FILES")}};
        for (const catalogue::FileEditor& e : catalogue::fileEditors()) {
            columns[0].append(e.id);
            columns[1].append(e.console);
            columns[2].append(e.game);
            columns[3].append(e.fileKinds);
        }
        printTable(out_, columns);
        return kOk;
    }

    int fields(const Invocation& inv)
    {
        // Exactly one argument: 'fields' with no game or with two is a usage error.
        if (inv.args.size() != 1)
            return usageError(QStringLiteral("'fields' takes one GAME"));
        const catalogue::FileEditor* e = editor(inv.args[0]);
        if (!e)
            return kUsage;
        // The table is held by value for the rest of the call.
        const FieldTable table = e->fields();
        if (inv.json) {
            QJsonArray fields;
            for (const FieldRow& f : table.fields)
                fields.append(fieldJson(f));
            QJsonArray commands;
            for (const ArmingRow& a : table.arming)
                commands.append(QJsonObject{{QStringLiteral("id"), a.id}, {QStringLiteral("caption"), a.caption}});
            QJsonObject o;
            o.insert(QStringLiteral("game"), e->id);
            o.insert(QStringLiteral("fields"), fields);
            o.insert(QStringLiteral("commands"), commands);
            out_ << QJsonDocument(o).toJson();
            return kOk;
        }
        QList<QStringList> columns = {{QStringLiteral("ID")}, {QStringLiteral("KIND")}, {QStringLiteral("RANGE")},
                                      {QStringLiteral("OFFSETS")}, {QStringLiteral("LABEL")}};
        for (const FieldRow& f : table.fields) {
            columns[0].append(f.id);
            columns[1].append(codec::kindName(f.codec.kind));
            columns[2].append(rangeText(f));
            columns[3].append(offsetsText(f.offsets));
            columns[4].append(f.label);
        }
        printTable(out_, columns);
        // The arming table follows after a blank line, and only for editors that have arming
        // commands.
        if (!table.arming.isEmpty()) {
            out_ << "\n";
            QList<QStringList> commands = {{QStringLiteral("COMMAND (--arm)")}, {QStringLiteral("CAPTION")}};
            for (const ArmingRow& a : table.arming) {
                commands[0].append(a.id);
                commands[1].append(a.caption);
            }
            printTable(out_, commands);
        }
        return kOk;
    }

    // Reads FILE into a session of the editor's fields; nothing on failure.
    std::unique_ptr<EditSession> load(const catalogue::FileEditor& e, const QString& file, int* status)
    {
        // status is written only on failure, so the caller must start it at kOk. A short file is
        // only warned about and the session is still returned.
        auto session = std::make_unique<EditSession>(e.fields());
        session->setFileName(file);
        const EditSession::LoadResult r = session->load();
        if (!r.ok()) {
            err_ << "quillbyte: " << r.error << "\n";
            *status = kFileError;
            return nullptr;
        }
        if (r.shortFile)
            err_ << "quillbyte: warning: " << session->shortFileMessage(r) << "\n";
        return session;
    }

    int show(const Invocation& inv)
    {
        if (inv.args.size() != 2)
            return usageError(QStringLiteral("'show' takes GAME and FILE"));
        const catalogue::FileEditor* e = editor(inv.args[0]);
        if (!e)
            return kUsage;
        int status = kOk;
        const std::unique_ptr<EditSession> session = load(*e, inv.args[1], &status);
        if (!session)
            return status;
        const FieldTable& table = session->table();
        if (inv.json) {
            QJsonObject values;
            QJsonArray unavailable;
            for (const FieldRow& f : table.fields) {
                // A field the file does not hold becomes JSON null; unavailable fields are also
                // gathered for the foreign-state report below.
                values.insert(f.id, session->holds(f.control) ? valueJson(f, session->text(f.control)) : QJsonValue());
                if (session->unavailable(f.control))
                    unavailable.append(f.id);
            }
            QJsonObject o;
            o.insert(QStringLiteral("game"), e->id);
            o.insert(QStringLiteral("file"), QDir::toNativeSeparators(inv.args[1]));
            // The format, the unavailable list and any read-only reason appear in JSON only for a
            // foreign state; the text output below prints a read-only reason whenever there is
            // one.
            if (session->isForeignState()) {
                // Another emulator's state: its format, and the fields it cannot hold.
                o.insert(QStringLiteral("format"), session->foreignFormat());
                o.insert(QStringLiteral("unavailable"), unavailable);
                if (!session->readOnlyReason().isEmpty())
                    o.insert(QStringLiteral("readOnly"), session->readOnlyReason());
            }
            o.insert(QStringLiteral("fields"), values);
            out_ << QJsonDocument(o).toJson();
            return kOk;
        }
        QList<QStringList> columns(3);
        for (QStringList& column : columns)
            column.reserve(table.fields.size());
        for (const FieldRow& f : table.fields) {
            columns[0].append(f.id);
            // Unavailable wins over held, and held over "(not in file)", so a field that is both
            // unavailable and held shows as unavailable.
            columns[1].append(session->unavailable(f.control) ? QStringLiteral("(%1)").arg(EditSession::unavailableText())
                              : session->holds(f.control)     ? session->text(f.control)
                                                              : QStringLiteral("(not in file)"));
            columns[2].append(f.label);
        }
        if (session->isForeignState())
            out_ << "format: " << session->foreignFormat() << "\n";
        if (!session->readOnlyReason().isEmpty())
            out_ << "read-only: " << session->readOnlyReason() << "\n";
        printTable(out_, columns);
        return kOk;
    }

    int set(const Invocation& inv)
    {
        // GAME and FILE come first; any further arguments are assignments, and GAME FILE with only
        // --arm is accepted by the next check.
        if (inv.args.size() < 2)
            return usageError(QStringLiteral("'set' takes GAME, FILE and at least one ID=VALUE or --arm COMMAND"));
        if (inv.args.size() == 2 && inv.arm.isEmpty())
            return usageError(QStringLiteral("'set' needs at least one ID=VALUE or --arm COMMAND"));
        const catalogue::FileEditor* e = editor(inv.args[0]);
        if (!e)
            return kUsage;
        const QString file = inv.args[1];
        // Refused before the table or the file is touched, so nothing is read for a live game with
        // --backup.
        if (inv.backup && retroarch::isLiveName(file))
            return usageError(QStringLiteral("--backup keeps a copy of a file, and the running game in RetroArch (\"%1\") "
                                             "is none; save a state in RetroArch first to keep one")
                                  .arg(file));
        const FieldTable table = e->fields();

        // Every assignment and command is checked against the table before the file is read,
        // and every value against the file before anything is written; all that is refused
        // is reported together.
        QStringList refused;
        QStringList ids;
        for (const FieldRow& f : table.fields)
            ids << f.id;
        QList<QPair<const FieldRow*, QString>> assignments;
        // Index 2 skips GAME and FILE.
        for (qsizetype i = 2; i < inv.args.size(); ++i) {
            const QString& a = inv.args[i];
            const qsizetype eq = a.indexOf(u'=');
            // No '=' (index -1) or an empty id ("=5") ends the command at once as wrong usage,
            // unlike an unknown id, which is collected. The value keeps everything after the first
            // '=', so it may be empty or hold more '='.
            if (eq <= 0)
                return usageError(QStringLiteral("\"%1\" is not ID=VALUE").arg(a));
            const QString id = a.left(eq);
            const FieldRow* f = fieldids::findField(table, id);
            if (!f) {
                refused << QStringLiteral("%1 has no field \"%2\"%3; 'quillbyte fields %1' lists them")
                               .arg(e->id, id, suggestion(id, ids, QStringLiteral(" ("), QStringLiteral(")")));
                continue;
            }
            // Compares the found row rather than the typed id, so two ids that findField resolves
            // to the same row also count as given twice.
            const bool twice = std::any_of(assignments.cbegin(), assignments.cend(), [f](const auto& earlier) { return earlier.first == f; });
            if (twice) {
                // The repeat is reported once, however often the field is given.
                if (!refused.contains(QStringLiteral("\"%1\" is given twice").arg(id)))
                    refused << QStringLiteral("\"%1\" is given twice").arg(id);
                continue;
            }
            assignments.append({f, a.mid(eq + 1)});
        }
        QStringList commandIds;
        for (const ArmingRow& a : table.arming)
            commandIds << a.id;
        QList<const ArmingRow*> commands;
        for (const QString& id : inv.arm) {
            // Repeated --arm commands are not checked for and are all kept.
            const ArmingRow* a = fieldids::findArming(table, id);
            if (!a) {
                refused << QStringLiteral("%1 has no arming command \"%2\"%3; 'quillbyte fields %1' lists them")
                               .arg(e->id, id, suggestion(id, commandIds, QStringLiteral(" ("), QStringLiteral(")")));
                continue;
            }
            commands.append(a);
        }

        // Another quillbyte saving this file waits until this one has read, changed and
        // written it (and this one for it), so both changes land. A file that cannot be
        // locked is left to the load to report.
        // (The running game in RetroArch is no file to lock.)
        std::optional<savefile::Lock> lock;
        // The lock is taken before the load and released when set returns, so it spans read,
        // change and write; it is skipped for the live game.
        if (!retroarch::isLiveName(file))
            lock.emplace(file);
        int status = kOk;
        const std::unique_ptr<EditSession> session = load(*e, file, &status);
        // When the file cannot be read but some assignments were already refused, those refusals
        // are reported with kRefused instead of the file error.
        if (!session)
            return refused.isEmpty() ? status : refuse(refused, file);
        for (const auto& [f, value] : assignments) {
            // A list takes one of its names exactly (or the text it shows now, unknown codes
            // included).
            const bool isList = f->codec.kind == ValueKind::Choice || f->codec.kind == ValueKind::OpenChoice;
            // The match is exact and case-sensitive; the field's current text is also accepted, so
            // a shown unknown code can be written back unchanged.
            if (isList && !f->codec.choices.contains(value) && value != session->text(f->control)) {
                refused << QStringLiteral("\"%1\" is not a name in the list of %2%3 ('quillbyte fields %4 --json' "
                                          "lists the names)")
                               .arg(value, f->id, suggestion(value, f->codec.choices, QStringLiteral("; "), QString()), e->id);
                continue;
            }
            // Values are set one by one and the session keeps its own refusals, which are gathered
            // once every value has been set.
            session->setText(f->control, value);
        }
        for (const EditSession::Refusal& r : session->refusals())
            refused << r.reason;
        if (!refused.isEmpty())
            return refuse(refused, file);
        // Arming fills are applied only once every value has been accepted, just before saving.
        for (const ArmingRow* a : commands)
            session->setArmed(a->control, true);

        const EditSession::SaveResult result = session->save(inv.backup);
        // A refusal at save time exits with 2 like an earlier refusal; any other failure exits
        // with 3.
        if (result.status == EditSession::SaveResult::Status::Refused) {
            err_ << "quillbyte: " << result.message << "\n";
            return kRefused;
        }
        if (!result.ok()) {
            err_ << "quillbyte: " << result.message << "\n";
            return kFileError;
        }
        if (!result.notKept.isEmpty())
            err_ << "quillbyte: warning: " << result.notKept << "\n";
        // Reports the counts the save returned, and the .bak name only when --backup was given.
        out_ << QStringLiteral("Saved \"%1\": %2 field(s) changed, %3 fill(s) applied%4.")
                    .arg(QDir::toNativeSeparators(file), QString::number(result.fieldsWritten),
                         QString::number(result.fillsApplied),
                         inv.backup ? QStringLiteral("; the previous file is kept as \"%1.bak\"").arg(QDir::toNativeSeparators(file))
                                    : QString())
             << "\n";
        return kOk;
    }

private:
    // Says what was refused, one line each, and that the file was left alone.
    int refuse(const QStringList& why, const QString& file)
    {
        const QString path = QDir::toNativeSeparators(file);
        // A single refusal fits on one line with the "nothing written" note; several are listed
        // one per line, followed by their count.
        if (why.size() == 1) {
            err_ << "quillbyte: " << why.first() << ". Nothing was written to \"" << path << "\".\n";
            return kRefused;
        }
        for (const QString& line : why)
            err_ << "quillbyte: " << line << ".\n";
        err_ << "quillbyte: " << why.size() << " values were refused. Nothing was written to \"" << path << "\".\n";
        return kRefused;
    }

    QTextStream& out_;
    QTextStream& err_;
};

// Parses arguments[1...]; on a usage error returns nothing after saying why.
std::optional<Invocation> parse(const QStringList& arguments, QTextStream& out, QTextStream& err, int* status)
{
    // ParseAsLongOptions makes "-json" mean "--json" and keeps "-hv" from splitting into -h and
    // -v.
    QCommandLineParser p;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption backup(QStringLiteral("backup"));
    // --arm takes a value and may be repeated; values() returns every occurrence in order.
    const QCommandLineOption arm(QStringLiteral("arm"), QString(), QStringLiteral("command"));
    p.addOptions({help, versionOption, json, backup, arm});
    if (!p.parse(arguments)) {
        err << "quillbyte: " << p.errorText() << "\nTry 'quillbyte --help'.\n";
        *status = kUsage;
        return std::nullopt;
    }
    // Help and version win over any command and return nothing with status kOk, so for callers
    // "nothing" means "stop and return status", which is not always an error.
    if (p.isSet(help)) {
        out << usage();
        *status = kOk;
        return std::nullopt;
    }
    if (p.isSet(versionOption)) {
        out << version() << "\n";
        *status = kOk;
        return std::nullopt;
    }
    Invocation inv;
    QStringList positional = p.positionalArguments();
    // value(0) gives an empty command when there is no positional argument.
    inv.command = positional.value(0);
    inv.args = positional.mid(1);
    inv.json = p.isSet(json);
    inv.backup = p.isSet(backup);
    inv.arm = p.values(arm);
    // Each option is allowed only with the commands listed; the checks run in the order json,
    // backup, arm, and only the first offending option is reported.
    const auto refuseOption = [&](bool given, const char* option, const QStringList& commands) {
        if (given && !commands.contains(inv.command)) {
            err << "quillbyte: --" << option << " is not an option of '" << inv.command << "'\nTry 'quillbyte --help'.\n";
            *status = kUsage;
            return true;
        }
        return false;
    };
    if (refuseOption(inv.json, "json", {QStringLiteral("list"), QStringLiteral("fields"), QStringLiteral("show")})
        || refuseOption(inv.backup, "backup", {QStringLiteral("set")})
        || refuseOption(!inv.arm.isEmpty(), "arm", {QStringLiteral("set")}))
        return std::nullopt;
    return inv;
}

} // namespace

// arguments[0] is the program itself. Nothing or an option gives the launcher, "open" the window,
// a known command or -h/-v a command, and an existing file gives Files.
Mode modeOf(const QStringList& arguments)
{
    const QString first = arguments.value(1);
    if (first == u"open")
        return Mode::Open;
    if (kCommands.contains(first) || first == u"-h" || first == u"--help" || first == u"-v" || first == u"--version")
        return Mode::Command;
    if (first.isEmpty() || first.startsWith(u'-'))
        return Mode::Launcher;
    // A command word wins over a file of the same name, because the command check runs first.
    if (QFileInfo(first).isFile())
        return Mode::Files;
    // For example "lst" that is no file is run as a command and reported as "there is no command".
    return Mode::Command; // an unknown command is reported as one
}

int run(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    int status = kOk;
    const std::optional<Invocation> inv = parse(arguments, out, err, &status);
    if (!inv)
        return status;
    Runner runner(out, err);
    if (inv->command == u"list")
        return inv->args.isEmpty() ? runner.list(*inv) : runner.usageError(QStringLiteral("'list' takes no argument"));
    if (inv->command == u"fields")
        return runner.fields(*inv);
    if (inv->command == u"show")
        return runner.show(*inv);
    if (inv->command == u"set")
        return runner.set(*inv);
    if (inv->command == u"help") {
        out << usage();
        return kOk;
    }
    // 'open' needs the window program, so run only points to the right way to start it.
    if (inv->command == u"open")
        return runner.usageError(QStringLiteral("'open' shows a window; run it as 'quillbyte open GAME [FILE]'"));
    return runner.usageError(QStringLiteral("there is no command \"%1\"").arg(inv->command));
}

// status starts at kOk, so when nothing comes back with kOk, help or version was printed. Both
// streams are err, which keeps stdout untouched.
std::optional<OpenRequest> openRequest(const QStringList& arguments, QTextStream& err, int* status)
{
    *status = kOk;
    const std::optional<Invocation> inv = parse(arguments, err, err, status);
    if (!inv)
        return std::nullopt;
    Runner runner(err, err);
    if (inv->args.isEmpty() || inv->args.size() > 2) {
        *status = runner.usageError(QStringLiteral("'open' takes GAME and, if you like, FILE"));
        return std::nullopt;
    }
    const catalogue::FileEditor* e = runner.editor(inv->args[0]);
    if (!e) {
        *status = kUsage;
        return std::nullopt;
    }
    // Filled from the editor's catalogue entry; the file stays empty when only GAME was given.
    OpenRequest r{e->id, e->game, e->window, {}};
    if (inv->args.size() == 2)
        r.file = inv->args[1];
    return r;
}

// Only the environment is checked: any one of the three variables being non-empty counts (a
// QT_QPA_PLATFORM of offscreen, for example), and no connection to a display is tried.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Shown by both programs before they exit with kNoDisplay.
QString noDisplayMessage()
{
    return QStringLiteral("quillbyte: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                          "It is a desktop program: start it from your desktop session (its menu entry, or a\n"
                          "terminal inside that session). The command line (quillbyte list, fields, show,\n"
                          "set) works without a display; see quillbyte --help. For automated use only, a\n"
                          "virtual X server works too: xvfb-run -a quillbyte\n");
}

} // namespace cli
