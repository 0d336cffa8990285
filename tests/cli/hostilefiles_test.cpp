// Files that are not what they seem, through every front end: the editor window (offscreen,
// scripted dialogs) and "quillbyte show" / "quillbyte set". One table of cases; each row says
// what the file holds afterwards and what the user was told. Also: settings files in the same
// state, two windows on one file, and saves killed half-way.
#include "cli/commandline.h"
#include "quillbyte_binary.h"
#include "core/bytes.h"
#include "core/savefile.h"
#include "core/settings.h"
#include "editors/catalogue.h"
#include "launcher/registry.h"
#include "support/clirun.h"
#include "support/files.h"
#include "support/scriptedplatform.h"
#include "toolkit/editorwindow.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>
#include "support/testmain.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kEditorId = QStringLiteral("chrono-trigger");
constexpr qint64 kTwoGiB = 2LL * 1024 * 1024 * 1024;

using fixtures::CliResult;
using fixtures::runCli;

const catalogue::FileEditor& editor()
{
    const catalogue::FileEditor* e = catalogue::findFileEditor(kEditorId);
    if (!e)
        qFatal("no editor %s", qPrintable(kEditorId));
    return *e;
}

// The first two number fields kept at one offset: the ones the cases edit.
const FieldRow& numberField(int which)
{
    static const FieldTable table = editor().fields();
    int seen = 0;
    for (const FieldRow& f : table.fields)
        if (f.codec.kind == ValueKind::Number && f.offsets.size() == 1 && f.codec.width == 2 && seen++ == which)
            return f;
    qFatal("no number field");
}

qint64 needed()
{
    qint64 end = 0;
    for (const FieldRow& f : editor().fields().fields)
        for (qint64 o : f.offsets)
            end = qMax(end, o + f.codec.width);
    return end;
}

// bytes with field set to value, grown with zeros when the field lies past its end.
QByteArray withField(QByteArray bytes, const FieldRow& field, const QString& value)
{
    QString why;
    const QByteArray stored = *field.codec.store(value, &why);
    const qint64 o = field.offsets.first();
    if (bytes.size() < o + stored.size())
        bytes.resize(o + stored.size(), '\0');
    bytes.replace(o, stored.size(), stored);
    return bytes;
}

QByteArray fileHead(const QString& path, qint64 n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*qbsave*")}, QDir::Files | QDir::Hidden | QDir::System);
}

enum class FrontEnd { Window, Show, Set };

// One hostile case. setup() makes the file and returns the path the user gives; between()
// runs after the window read it and before it saves (another program at work); expected()
// is what the file must hold afterwards (nothing: it must not exist), for each front end.
struct Case {
    const char* name;
    std::function<QString(const QTemporaryDir&)> setup;
    std::function<QByteArray(FrontEnd)> expected; // compared to the file's first bytes
    qint64 expectedSize = -1;                       // when the file is too large to compare whole
    QString windowTold;   // every message of the window, joined; must contain this
    int showStatus = cli::kOk;
    QString showTold;     // standard error of show must contain this (empty: says nothing)
    int setStatus = cli::kOk;
    QString setTold;
    std::function<void(const QString&)> between;
    QList<MessageAnswer> answers; // the window's Yes/No answers, in order
    savefile::testing::Fault fault = savefile::testing::Fault::None;
    int faultErrno = 0;
    bool backup = false;
    // Checks of other files the case involves; returns what is wrong, or nothing.
    std::function<QString(const QTemporaryDir&, FrontEnd)> others;
    // Another program at work during the first save, just before it replaces the file.
    std::function<void(const QString&)> duringSave;
};

const QByteArray& original()
{
    static const QByteArray bytes = fixtures::patterned(needed());
    return bytes;
}

const QString kValue = QStringLiteral("4321");

QByteArray edited(const QByteArray& before)
{
    return withField(before, numberField(0), kValue);
}

// The file as the front end leaves it when it writes the edit (Set and Window) or only
// reads (Show).
std::function<QByteArray(FrontEnd)> editedUnlessShown(QByteArray before)
{
    return [before](FrontEnd fe) { return fe == FrontEnd::Show ? before : edited(before); };
}

std::function<QByteArray(FrontEnd)> unchanged(QByteArray before)
{
    return [before](FrontEnd) { return before; };
}

QList<Case> cases()
{
    const QByteArray orig = original();
    const QByteArray changedByOther = [&] {
        QByteArray b = orig;
        bytes::writeWord(b, numberField(1).offsets.first(), 777);
        return b;
    }();
    const auto write = [](const QString& name, const QByteArray& bytes) {
        return [name, bytes](const QTemporaryDir& d) { return fixtures::writeFile(d, name, bytes); };
    };
    const QString shortText = QStringLiteral("is shorter than this editor expects");
    // A field past a short file's end is not in the file: setting it is refused, and a save
    // never makes the file longer.
    const QString pastTheEnd = QStringLiteral("lies past the end of");
    QList<Case> list;

    list.append({"empty file", write(QStringLiteral("empty.zst"), {}), unchanged({}), -1, pastTheEnd, cli::kOk,
                 shortText, cli::kRefused, pastTheEnd});
    list.append({"shorter than needed", write(QStringLiteral("short.zst"), orig.left(16)), unchanged(orig.left(16)), -1,
                 pastTheEnd, cli::kOk, shortText, cli::kRefused, pastTheEnd});
    {
        Case c{"2 GB sparse file",
               [](const QTemporaryDir& d) {
                   const QString path = d.filePath(QStringLiteral("huge.zst"));
                   QFile f(path);
                   if (!f.open(QIODevice::WriteOnly) || f.write(original()) != original().size() || !f.resize(kTwoGiB))
                       qFatal("cannot make a sparse file");
                   return path;
               },
               editedUnlessShown(orig)};
        c.expectedSize = kTwoGiB;
        list.append(c);
    }
    list.append({"a folder",
                 [](const QTemporaryDir& d) {
                     QDir(d.path()).mkdir(QStringLiteral("folder.zst"));
                     return d.filePath(QStringLiteral("folder.zst"));
                 },
                 nullptr, -1, QStringLiteral("it is a folder, not a file"), cli::kFileError, QStringLiteral("it is a folder"),
                 cli::kFileError, QStringLiteral("it is a folder")});
    list.append({"a FIFO",
                 [](const QTemporaryDir& d) {
                     const QString path = d.filePath(QStringLiteral("fifo.zst"));
                     if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0)
                         qFatal("mkfifo failed");
                     return path;
                 },
                 nullptr, -1, QStringLiteral("not a regular file"), cli::kFileError, QStringLiteral("not a regular file"),
                 cli::kFileError, QStringLiteral("not a regular file")});
    list.append({"/dev/zero", [](const QTemporaryDir&) { return QStringLiteral("/dev/zero"); }, nullptr, -1,
                 QStringLiteral("not a regular file"), cli::kFileError, QStringLiteral("not a regular file"), cli::kFileError,
                 QStringLiteral("not a regular file")});
    list.append({"dangling symbolic link",
                 [](const QTemporaryDir& d) {
                     const QString path = d.filePath(QStringLiteral("link.zst"));
                     QFile::link(d.filePath(QStringLiteral("gone.zst")), path);
                     return path;
                 },
                 nullptr, -1, QStringLiteral("which does not exist"), cli::kFileError, QStringLiteral("which does not exist"),
                 cli::kFileError, QStringLiteral("which does not exist")});
    // The longest names the system allows save too: the temporary file's name is short.
    list.append({"a 250-byte name", write(QString(246, u'n') + QStringLiteral(".zst"), orig), editedUnlessShown(orig)});
    list.append({"a 255-byte name", write(QString(251, u'n') + QStringLiteral(".zst"), orig), editedUnlessShown(orig)});
    // A file that starts like another emulator's state but is none is refused with the
    // reason, the same way by every front end, and left as it was.
    {
        const QByteArray bst = QByteArray("BST1") + orig.left(0x100);
        list.append({"starts like a bsnes-mercury state, too short", write(QStringLiteral("bst.zst"), bst), unchanged(bst), -1,
                     QStringLiteral("bsnes-mercury"), cli::kFileError, QStringLiteral("bsnes-mercury"), cli::kFileError,
                     QStringLiteral("bsnes-mercury")});
        const QByteArray gz = QByteArray("\x1f\x8b", 2) + orig;
        list.append({"starts like gzip, is not", write(QStringLiteral("gz.zst"), gz), unchanged(gz), -1,
                     QStringLiteral("compressed data is damaged"), cli::kFileError, QStringLiteral("compressed data is damaged"),
                     cli::kFileError, QStringLiteral("compressed data is damaged")});
        const QByteArray genesis = QByteArray("GENPLUS-GX 1.7.5") + orig + QByteArray(0x10000, '\0');
        const QString otherConsole = QStringLiteral("Genesis Plus GX state of the Genesis, not a Super Nintendo savestate");
        list.append({"a state of another console", write(QStringLiteral("genesis.state"), genesis), unchanged(genesis), -1,
                     otherConsole, cli::kFileError, otherConsole, cli::kFileError, otherConsole});
    }
    list.append({"spaces and non-ASCII in the path", write(QStringLiteral("Sauvegarde \u00e9t\u00e9 \u65e5\u672c 1.zst"), orig),
                 editedUnlessShown(orig)});
    list.append({"%1 in the file name of a short file", write(QStringLiteral("save%1%2.zst"), orig.left(8)),
                 unchanged(orig.left(8)), -1, QStringLiteral("save%1%2.zst\" is shorter"), cli::kOk,
                 QStringLiteral("save%1%2.zst\" is shorter"), cli::kRefused, QStringLiteral("save%1%2.zst\" (8 bytes)")});
    list.append({"read-only file",
                 [orig](const QTemporaryDir& d) {
                     const QString path = fixtures::writeFile(d, QStringLiteral("ro.zst"), orig);
                     ::chmod(QFile::encodeName(path).constData(), 0444);
                     return path;
                 },
                 unchanged(orig), -1, QStringLiteral("the file is read-only"), cli::kOk, {}, cli::kFileError,
                 QStringLiteral("the file is read-only")});
    {
        // The folder is named as the cause, not the file (which is writable).
        const QString folderCause = QStringLiteral("cannot be written (%1)").arg(QString::fromLocal8Bit(std::strerror(EACCES)));
        Case c{"read-only folder", write(QStringLiteral("rofolder.zst"), orig), unchanged(orig), -1, folderCause, cli::kOk, {},
               cli::kFileError, folderCause};
        c.fault = savefile::testing::Fault::Open;
        c.faultErrno = EACCES;
        list.append(c);
    }
    {
        Case c{"full disk", write(QStringLiteral("full.zst"), orig), unchanged(orig), -1, QStringLiteral("No space left on device"),
               cli::kOk, {}, cli::kFileError, QStringLiteral("No space left on device")};
        c.fault = savefile::testing::Fault::Write;
        c.faultErrno = ENOSPC;
        list.append(c);
    }
    // Another program at work between the window's read and its save (the window only).
    {
        Case c{"replaced after the read, answer No", write(QStringLiteral("replaced.zst"), orig), unchanged(changedByOther), -1,
               QStringLiteral("has changed since it was read")};
        c.between = [changedByOther](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(changedByOther); };
        c.answers = {MessageAnswer::No};
        list.append(c);
    }
    {
        Case c{"replaced after the read, answer Yes", write(QStringLiteral("replaced.zst"), orig),
               [changedByOther](FrontEnd) { return edited(changedByOther); }, -1, QStringLiteral("has changed since it was read")};
        c.between = [changedByOther](const QString& p) {
            // A new file renamed over the old one, as most programs save.
            QFile::remove(p);
            QFile f(p);
            f.open(QIODevice::WriteOnly);
            f.write(changedByOther);
        };
        c.answers = {MessageAnswer::Yes};
        list.append(c);
    }
    {
        // Another program replaces the file while the save runs: the save puts it back and
        // reports the change (the window asks, and the answer No writes nothing).
        Case c{"replaced during the save", write(QStringLiteral("during.zst"), orig),
               [orig, changedByOther](FrontEnd fe) { return fe == FrontEnd::Show ? orig : changedByOther; }, -1,
               QStringLiteral("has changed since it was read"), cli::kOk, {}, cli::kFileError,
               QStringLiteral("has changed since it was read")};
        c.duringSave = [changedByOther](const QString& p) {
            const QString fresh = p + QStringLiteral(".other");
            QFile f(fresh);
            f.open(QIODevice::WriteOnly);
            f.write(changedByOther);
            f.close();
            QFile::remove(p);
            QFile::rename(fresh, p);
        };
        c.answers = {MessageAnswer::No};
        list.append(c);
    }
    {
        const QByteArray cut = orig.left(numberField(0).offsets.first());
        Case c{"truncated after the read", write(QStringLiteral("cut.zst"), orig), unchanged(cut), -1,
               QStringLiteral("Nothing was written; the file is not padded")};
        c.between = [cut](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly | QIODevice::Truncate); f.write(cut); };
        c.answers = {MessageAnswer::Yes};
        list.append(c);
    }
    {
        Case c{"deleted after the read", write(QStringLiteral("deleted.zst"), orig), nullptr, -1,
               QStringLiteral("the file does not exist")};
        c.between = [](const QString& p) { QFile::remove(p); };
        list.append(c);
    }
    {
        // A second window reads the file too, edits another field and saves first. That
        // write is the program's own: the first window's save asks nothing (an empty
        // answer queue would say No) and the file keeps both edits.
        Case c{"a second window saved in between", write(QStringLiteral("shared.zst"), orig),
               [orig](FrontEnd) { return edited(withField(orig, numberField(1), QStringLiteral("99"))); }, -1, {}};
        c.between = [](const QString& p) {
            std::unique_ptr<QWidget> w(registry::create(editor().window));
            auto* second = qobject_cast<EditorWindow*>(w.get());
            second->openFile(p);
            second->setFieldText(numberField(1).control, QStringLiteral("99"));
            second->save();
        };
        list.append(c);
    }
    {
        // "game.zst " as chosen, next to "game.zst": only the chosen one changes.
        Case c{"trailing space in the chosen name",
               [orig](const QTemporaryDir& d) {
                   fixtures::writeFile(d, QStringLiteral("game.zst"), orig);
                   return fixtures::writeFile(d, QStringLiteral("game.zst "), orig);
               },
               editedUnlessShown(orig)};
        c.others = [orig](const QTemporaryDir& d, FrontEnd) {
            return fixtures::readFile(d.filePath(QStringLiteral("game.zst"))) == orig ? QString()
                                                                                    : QStringLiteral("game.zst was written");
        };
        list.append(c);
    }
    {
        // A symbolic link planted at the backup's name is replaced, its target left alone.
        Case c{"symbolic link at the .bak name",
               [orig](const QTemporaryDir& d) {
                   fixtures::writeFile(d, QStringLiteral("victim"), "precious");
                   QFile::link(d.filePath(QStringLiteral("victim")), d.filePath(QStringLiteral("bak.zst.bak")));
                   return fixtures::writeFile(d, QStringLiteral("bak.zst"), orig);
               },
               editedUnlessShown(orig)};
        c.backup = true;
        c.others = [orig](const QTemporaryDir& d, FrontEnd fe) {
            const QFileInfo bak(d.filePath(QStringLiteral("bak.zst.bak")));
            if (fixtures::readFile(d.filePath(QStringLiteral("victim"))) != "precious")
                return QStringLiteral("the link's target was overwritten");
            if (fe != FrontEnd::Show && (bak.isSymLink() || fixtures::readFile(bak.filePath()) != orig))
                return QStringLiteral("the backup is not a copy of the file");
            return QString();
        };
        list.append(c);
    }
    if (::geteuid() == 0) {
        // Root saving another user's file leaves it theirs.
        Case c{"another user's file saved by root",
               [orig](const QTemporaryDir& d) {
                   const QString path = fixtures::writeFile(d, QStringLiteral("theirs.zst"), orig);
                   if (::chown(QFile::encodeName(path).constData(), 4242, 4343) != 0)
                       qFatal("chown failed");
                   return path;
               },
               editedUnlessShown(orig)};
        c.others = [](const QTemporaryDir& d, FrontEnd) {
            struct stat st {};
            ::stat(QFile::encodeName(d.filePath(QStringLiteral("theirs.zst"))).constData(), &st);
            return st.st_uid == 4242 && st.st_gid == 4343 ? QString() : QStringLiteral("owner or group changed");
        };
        list.append(c);
    }
    return list;
}

} // namespace

Q_DECLARE_METATYPE(FrontEnd)

class HostileFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<QTemporaryDir> dir_;

    std::unique_ptr<EditorWindow> window()
    {
        std::unique_ptr<QWidget> w(registry::create(editor().window));
        auto* editorWindow = qobject_cast<EditorWindow*>(w.get());
        if (!editorWindow)
            return nullptr;
        w.release();
        return std::unique_ptr<EditorWindow>(editorWindow);
    }

    // What the window told the user, every message joined.
    QString told() const
    {
        QStringList texts;
        for (const RecordedMessage& m : platform_->messages)
            texts << m.text;
        return texts.join(u'\n');
    }

private slots:
    void initTestCase() { registry::install(); }

    void init()
    {
        platform_ = std::make_unique<ScriptedPlatform>();
        dir_ = std::make_unique<QTemporaryDir>();
        settings::setFolderForTesting(dir_->path());
    }

    void cleanup()
    {
        savefile::testing::injectFault(savefile::testing::Fault::None, 0);
        savefile::testing::beforeReplace({});
        settings::setFolderForTesting({});
        platform_.reset();
        dir_.reset();
    }

    void files_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<FrontEnd>("frontEnd");
        const QList<Case> all = cases();
        for (int i = 0; i < all.size(); ++i) {
            const QByteArray name(all[i].name);
            QTest::newRow((name + " / window").constData()) << i << FrontEnd::Window;
            if (all[i].between)
                continue; // the command line reads and writes in one go
            QTest::newRow((name + " / show").constData()) << i << FrontEnd::Show;
            QTest::newRow((name + " / set").constData()) << i << FrontEnd::Set;
        }
    }

    void files()
    {
        QFETCH(int, index);
        QFETCH(FrontEnd, frontEnd);
        const Case c = cases().at(index);
        const QString path = c.setup(*dir_);
        const FieldRow& field = numberField(0);
        if (c.duringSave) {
            auto once = std::make_shared<bool>(false);
            savefile::testing::beforeReplace([c, path, once] {
                if (!std::exchange(*once, true))
                    c.duringSave(path);
            });
        }

        QString toldNow;
        if (frontEnd == FrontEnd::Window) {
            std::unique_ptr<EditorWindow> w = window();
            QVERIFY(w);
            if (c.backup && !w->description().hasBackUp)
                QSKIP("this editor's window keeps no backup; the command line's --backup covers the case");
            platform_->openAnswers.enqueue(path);
            w->pickFile();
            if (c.between)
                c.between(path);
            for (MessageAnswer a : c.answers)
                platform_->yesNoAnswers.enqueue(a);
            w->setFieldText(field.control, kValue);
            if (c.backup && !w->backUpOn())
                w->toggleBackUp();
            savefile::testing::injectFault(c.fault, c.faultErrno);
            w->save();
            savefile::testing::injectFault(savefile::testing::Fault::None, 0);
            toldNow = told();
            if (c.windowTold.isEmpty())
                QCOMPARE(platform_->lastMessage(), QStringLiteral("Saved!"));
        } else {
            savefile::testing::injectFault(c.fault, c.faultErrno);
            const CliResult r = frontEnd == FrontEnd::Show
                ? runCli({QStringLiteral("show"), kEditorId, path})
                : runCli(QStringList{QStringLiteral("set"), kEditorId, path, field.id + u'=' + kValue}
                         + (c.backup ? QStringList{QStringLiteral("--backup")} : QStringList()));
            savefile::testing::injectFault(savefile::testing::Fault::None, 0);
            const int status = frontEnd == FrontEnd::Show ? c.showStatus : c.setStatus;
            QVERIFY2(r.status == status, qPrintable(QStringLiteral("status %1: %2").arg(QString::number(r.status), r.err)));
            const QString expectedText = frontEnd == FrontEnd::Show ? c.showTold : c.setTold;
            if (expectedText.isEmpty())
                QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
            toldNow = r.err;
            if (frontEnd == FrontEnd::Show && status == cli::kOk)
                QVERIFY2(r.out.contains(field.id), qPrintable(r.out));
        }
        const QString expectedText = frontEnd == FrontEnd::Window ? c.windowTold
            : frontEnd == FrontEnd::Show                          ? c.showTold
                                                                  : c.setTold;
        QVERIFY2(toldNow.contains(expectedText), qPrintable(toldNow));

        if (path.startsWith(QLatin1String("/dev/")))
            return;
        const QFileInfo info(path);
        if (!c.expected) {
            // Nothing may have been created at the name, nor through a dangling link.
            QVERIFY2(!info.exists() || info.isDir() || !info.isFile(), qPrintable(path));
            QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("gone.zst"))));
        } else {
            const QByteArray expected = c.expected(frontEnd);
            if (c.expectedSize >= 0) {
                QCOMPARE(info.size(), c.expectedSize);
                QVERIFY(fileHead(path, expected.size()) == expected);
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadOnly) && f.seek(c.expectedSize - 4096));
                QCOMPARE(f.read(4096), QByteArray(4096, '\0'));
            } else {
                const QByteArray now = fixtures::readFile(path);
                QVERIFY2(now == expected, fixtures::firstDifference(now, expected));
            }
        }
        if (c.others) {
            const QString wrong = c.others(*dir_, frontEnd);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
        QCOMPARE(leftovers(dir_->path()), QStringList());
    }

    // The settings file that names the editor's last file, in every bad state: the window
    // still opens (reading nothing it cannot), and still closes, telling the user once when
    // the line cannot be written.
    void settingsFiles_data()
    {
        QTest::addColumn<QByteArray>("content");   // the settings file's bytes
        QTest::addColumn<bool>("folderInPlace");   // a folder where the settings file goes
        QTest::addColumn<int>("closeErrno");       // the write on closing fails with this
        QTest::addColumn<bool>("loads");           // the remembered savestate is read
        QTest::addColumn<QString>("toldOnClose");  // the one message on closing, if any

        QByteArray garbage(4096, '\0');
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char(QRandomGenerator(7).bounded(256) ^ (i * 31));
        const QByteArray path = "@SAVE@";
        QTest::newRow("binary garbage") << garbage << false << 0 << false << QString();
        QTest::newRow("no line end") << path << false << 0 << true << QString();
        QTest::newRow("10 MB") << QByteArray(10 * 1024 * 1024, 'x') << false << 0 << false << QString();
        QTest::newRow("10 MB after the line") << path + "\r\n" + QByteArray(10 * 1024 * 1024, 'y') << false << 0 << true
                                               << QString();
        QTest::newRow("names a missing file") << QByteArray("/nonexistent/quillbyte/save.zst\r\n") << false << 0 << false
                                              << QString();
        QTest::newRow("a folder in its place") << QByteArray() << true << 0 << false << QStringLiteral("it is a folder");
        QTest::newRow("unwritable settings folder") << path + "\r\n" << false << EACCES << true
                                                    << QString::fromLocal8Bit(std::strerror(EACCES));
    }

    void settingsFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, folderInPlace);
        QFETCH(int, closeErrno);
        QFETCH(bool, loads);
        QFETCH(QString, toldOnClose);

        const QByteArray orig = original();
        const QString save = fixtures::writeFile(*dir_, QStringLiteral("remembered.zst"), orig);
        std::unique_ptr<EditorWindow> probe = window();
        QVERIFY(probe);
        const QString settingsName = probe->description().settingsFile;
        probe.reset();
        if (folderInPlace)
            QVERIFY(QDir(dir_->path()).mkdir(settingsName));
        else
            fixtures::writeFile(*dir_, settingsName, content.replace("@SAVE@", save.toUtf8()));
        platform_->messages.clear();
        // The window remembers the name it was given, read or not, up to the first line end.
        const std::optional<QString> remembered = settings::readLine(settingsName);

        std::unique_ptr<EditorWindow> w = window();
        QVERIFY(w);
        const FieldRow& field = numberField(0);
        const QString shown = w->fieldText(field.control);
        if (loads)
            QCOMPARE(shown, field.codec.show(orig.mid(field.offsets.first(), field.codec.width)));
        else
            QVERIFY2(shown.isEmpty() || shown == u"0", qPrintable(shown));
        QCOMPARE(platform_->messages.size(), 0);

        savefile::testing::injectFault(closeErrno ? savefile::testing::Fault::Open : savefile::testing::Fault::None, closeErrno);
        QVERIFY(w->close());
        savefile::testing::injectFault(savefile::testing::Fault::None, 0);
        const QList<RecordedMessage> onClose = platform_->messages;
        if (toldOnClose.isEmpty()) {
            QCOMPARE(onClose.size(), 0);
            QCOMPARE(fixtures::readFile(settings::pathOf(settingsName)), remembered.value_or(QString()).toUtf8() + "\r\n");
        } else {
            QCOMPARE(onClose.size(), 1);
            QVERIFY2(onClose.first().text.contains(toldOnClose), qPrintable(onClose.first().text));
            QVERIFY2(onClose.first().text.contains(settingsName), qPrintable(onClose.first().text));
        }
        QCOMPARE(fixtures::readFile(save), orig);
    }

    // Two "set" processes on different fields of one file at once, again and again: each
    // either writes its edit or exits 3 having written nothing, and no edit that was
    // reported saved is lost.
    void concurrentSetsLoseNothing()
    {
        const FieldRow& first = numberField(0);
        const FieldRow& second = numberField(1);
        QByteArray expected = fixtures::patterned(8 * 1024 * 1024);
        const QString path = fixtures::writeFile(*dir_, QStringLiteral("both.zst"), expected);
        int bothSaved = 0;
        for (int round = 1; round <= 12; ++round) {
            const QString a = QString::number(round);
            const QString b = QString::number(1000 + round);
            QProcess pa;
            QProcess pb;
            pa.start(QStringLiteral(QUILLBYTE_BINARY), {QStringLiteral("set"), kEditorId, path, first.id + u'=' + a});
            pb.start(QStringLiteral(QUILLBYTE_BINARY), {QStringLiteral("set"), kEditorId, path, second.id + u'=' + b});
            QVERIFY(pa.waitForFinished(60000) && pb.waitForFinished(60000));
            for (QProcess* p : {&pa, &pb})
                QVERIFY2(p->exitCode() == cli::kOk || p->exitCode() == cli::kFileError, p->readAllStandardError().constData());
            QVERIFY(pa.exitCode() == cli::kOk || pb.exitCode() == cli::kOk);
            if (pa.exitCode() == cli::kOk)
                expected = withField(expected, first, a);
            if (pb.exitCode() == cli::kOk)
                expected = withField(expected, second, b);
            bothSaved += pa.exitCode() == cli::kOk && pb.exitCode() == cli::kOk;
            const QByteArray now = fixtures::readFile(path);
            QVERIFY2(now == expected, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(
                                          QString::fromLatin1(fixtures::firstDifference(now, expected)))));
        }
        qInfo("both edits saved in %d of 12 rounds", bothSaved);
        QCOMPARE(leftovers(dir_->path()), QStringList());
    }

    // A save killed at any moment leaves the old file or the new one, never a mix, and the
    // next save in that folder leaves no temporary file behind.
    void killedSavesLeaveOldOrNew()
    {
        const FieldRow& field = numberField(0);
        const QByteArray orig = fixtures::patterned(32 * 1024 * 1024);
        const QString path = fixtures::writeFile(*dir_, QStringLiteral("big.zst"), orig);
        QList<QByteArray> valid = {orig};
        QRandomGenerator random(1234);
        for (int i = 1; i <= 8; ++i) {
            QProcess p;
            p.start(QStringLiteral(QUILLBYTE_BINARY),
                    {QStringLiteral("set"), kEditorId, path, field.id + u'=' + QString::number(i)});
            QVERIFY(p.waitForStarted());
            valid.append(withField(orig, field, QString::number(i)));
            QTest::qWait(int(random.bounded(20, 400)));
            p.kill(); // SIGKILL, when it still runs
            p.waitForFinished(60000);
            QCOMPARE(p.state(), QProcess::NotRunning);
            const QByteArray now = fixtures::readFile(path);
            QVERIFY2(valid.contains(now), qPrintable(QStringLiteral("after kill %1 the file is a mix").arg(i)));
        }
        QProcess last;
        last.start(QStringLiteral(QUILLBYTE_BINARY), {QStringLiteral("set"), kEditorId, path, field.id + QStringLiteral("=999")});
        QVERIFY(last.waitForFinished(120000));
        QCOMPARE(last.exitCode(), cli::kOk);
        QVERIFY(fixtures::readFile(path) == withField(orig, field, QStringLiteral("999")));
        QCOMPARE(leftovers(dir_->path()), QStringList());
    }
};

QB_TEST(HostileFilesTest)
#include "hostilefiles_test.moc"
