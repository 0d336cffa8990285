// The editing session of a few editors on files of random content and size: a load reads
// the file, unless it starts like another emulator's state (for an editor of a console) and
// does not decode, when it names the problem; a save with nothing edited leaves every
// field's bytes as they were; a save of one edited field either is refused with a reason or
// changes no other field's bytes.
#include "core/fileadapters.h"
#include "core/savefile.h"
#include "core/session.h"
#include "fuzzsupport.h"
#include "editors/catalogue.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QStringList& editorIds()
{
    static const QStringList ids = {QStringLiteral("pokemon"), QStringLiteral("sailor-moon"), QStringLiteral("chrono-trigger"),
                                    QStringLiteral("paintbrawl")};
    return ids;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    fuzz::check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
                QStringLiteral("cannot write the test file"));
}

// The bytes of every field at every offset, as far as the file holds them.
QHash<QString, QByteArray> fieldBytes(const EditSession& s, const QByteArray& file)
{
    QHash<QString, QByteArray> out;
    for (const FieldRow& f : s.table().fields)
        for (qint64 o : s.offsets(f.control))
            out[f.control] += file.mid(o, f.codec.width);
    return out;
}

bool overlaps(const EditSession& s, const FieldRow& a, const FieldRow& b)
{
    for (qint64 x : s.offsets(a.control))
        for (qint64 y : s.offsets(b.control))
            if (x < y + b.codec.width && y < x + a.codec.width)
                return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    fuzz::Input in(data, size);
    const catalogue::FileEditor* editor = catalogue::findFileEditor(editorIds().value(in.byte() % editorIds().size()));
    if (!editor)
        return 0;
    EditSession session(editor->fields());
    const QString path = dir.filePath(QStringLiteral("state.bin"));
    session.setFileName(path);

    // A size around what the editor needs, shorter or longer; the content repeats the input.
    const qint64 needed = session.bytesNeeded();
    const quint16 pick = quint16(in.byte() | (in.byte() << 8));
    const qint64 fileSize = pick % 4 == 0 ? qint64(pick % 512) : needed - 256 + pick % 512;
    const QByteArray pattern = in.bytes(256);
    QByteArray content(qMax<qint64>(0, fileSize), '\0');
    for (qsizetype i = 0; i < content.size() && !pattern.isEmpty(); ++i)
        content[i] = pattern[i % pattern.size()];
    writeFile(path, content);

    const EditSession::LoadResult loaded = session.load();
    // The one rule every front end follows.
    // Adapters that decide by more than the first bytes (a battery save by its name and size,
    // Gambatte by walking its items, its mark being two bytes) pass a file that is not theirs
    // on to the next one, so starting like them is no promise: for those, what the adapters
    // decided on the whole file is the kind (their walk has table tests of its own).
    const fileadapters::FileAdapter& kind = fileadapters::recognise(content, session.table().declared());
    const bool weakMark = kind.name == QStringLiteral("Gambatte state") || kind.name.endsWith(QStringLiteral("battery save"));
    bool startsForeign = !kind.native;
    if (weakMark) {
        const fileadapters::Opened direct = fileadapters::open(content, session.table().declared(), path);
        const fileadapters::FileAdapter* decided = direct.image ? direct.image->adapter : direct.refusedBy;
        startsForeign = decided && !decided->native;
    }
    if (!loaded.ok()) {
        fuzz::check(startsForeign, QStringLiteral("%1: a file of no other kind does not load: %2").arg(editor->id, loaded.error));
        fuzz::check(loaded.error.contains(path), QStringLiteral("%1: a refusal that names no file: %2").arg(editor->id, loaded.error));
        const EditSession::SaveResult refused = session.save(false);
        fuzz::check(!refused.ok() && fileBytes(path) == content,
                    QStringLiteral("%1: a file that did not load was written").arg(editor->id));
        return 0;
    }
    fuzz::check(!startsForeign || session.isForeignState(),
                QStringLiteral("%1: a file that starts like another emulator's state was taken for a plain file").arg(editor->id));
    if (loaded.shortFile)
        fuzz::check(!session.shortFileMessage(loaded).isEmpty(), QStringLiteral("short file without a message"));

    const QHash<QString, QByteArray> before = fieldBytes(session, content);
    const EditSession::SaveResult unchanged = session.save(false);
    fuzz::check(unchanged.ok(), QStringLiteral("%1: an unchanged save fails: %2").arg(editor->id, unchanged.message));
    const QByteArray afterUnchanged = fileBytes(path);
    fuzz::check(afterUnchanged.size() == content.size(), QStringLiteral("%1: an unchanged save resized the file").arg(editor->id));
    fuzz::check(fieldBytes(session, afterUnchanged) == before, QStringLiteral("%1: an unchanged save rewrote a field").arg(editor->id));

    const QList<FieldRow>& fields = session.table().fields;
    if (fields.isEmpty())
        return 0;
    const FieldRow& edited = fields[(in.byte() | (in.byte() << 8)) % fields.size()];
    const QString text = in.byte() & 1 ? QString::number(qint64(in.byte()) * 257 - 300) : in.text(16);
    session.setText(edited.control, text);
    const EditSession::SaveResult saved = session.save(false);
    const QByteArray after = fileBytes(path);
    if (!saved.ok()) {
        fuzz::check(!saved.message.isEmpty(), QStringLiteral("%1: a refused save without a message").arg(editor->id));
        fuzz::check(after == afterUnchanged, QStringLiteral("%1: a refused save changed the file").arg(editor->id));
        return 0;
    }
    const QHash<QString, QByteArray> now = fieldBytes(session, after);
    for (const FieldRow& f : fields)
        if (!overlaps(session, f, edited))
            fuzz::check(now.value(f.control) == before.value(f.control) || f.control == edited.control,
                        QStringLiteral("%1: saving %2 changed %3").arg(editor->id, edited.control, f.control));
    return 0;
}
