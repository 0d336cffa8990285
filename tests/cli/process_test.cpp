// The quillbyte program run as a user runs it from a shell, with no display: list, fields,
// show --json and set, their output streams and exit statuses.
#include "quillbyte_binary.h"
#include "support/files.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include "support/testmain.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Run {
    int status;
    QByteArray out;
    QByteArray err;
};

// prefix: a program that runs the rest (setpriv, to run it as another user), or nothing;
// extra: variables added to the environment.
Run quillbyte(const QStringList& args, const QStringList& prefix = {}, const QProcessEnvironment& extra = {})
{
    QProcess p;
    // No display of any kind: the command line must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(extra);
    p.setProcessEnvironment(env);
    if (prefix.isEmpty())
        p.start(QStringLiteral(QUILLBYTE_BINARY), args);
    else
        p.start(prefix.first(), prefix.mid(1) + QStringList{QStringLiteral(QUILLBYTE_BINARY)} + args);
    if (!p.waitForFinished(60000))
        return {-1, {}, "did not finish"};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

class ProcessTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void listNamesEveryEditor()
    {
        const Run r = quillbyte({QStringLiteral("list")});
        QCOMPARE(r.status, 0);
        QVERIFY(r.err.isEmpty());
        QVERIFY(r.out.contains("chrono-trigger"));
        QVERIFY(r.out.contains("Chrono Trigger"));
        QVERIFY(r.out.contains("*.zs*"));
    }

    void fieldsListsIdsKindsRangesAndCommands()
    {
        const Run r = quillbyte({QStringLiteral("fields"), QStringLiteral("chrono-trigger"), QStringLiteral("--json")});
        QCOMPARE(r.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        const QJsonArray fields = o.value(QStringLiteral("fields")).toArray();
        QCOMPARE(fields.size(), 86);
        const QJsonObject money = fields.first().toObject();
        QCOMPARE(money.value(QStringLiteral("id")).toString(), QStringLiteral("money"));
        QCOMPARE(money.value(QStringLiteral("kind")).toString(), QStringLiteral("number"));
        QCOMPARE(money.value(QStringLiteral("offsets")).toArray().first().toInt(), 0x3866);
        QCOMPARE(money.value(QStringLiteral("max")).toInt(), 65535);
        QCOMPARE(o.value(QStringLiteral("commands")).toArray().size(), 2);
        QVERIFY(quillbyte({QStringLiteral("fields"), QStringLiteral("chrono-trigger")}).out.contains("chrono.max-hp"));
    }

    void showThenSetFromTheShell()
    {
        const QString file = fixtures::writeFile(dir_, QStringLiteral("ct.zst"), fixtures::patterned(0x10C70));
        Run r = quillbyte({QStringLiteral("show"), QStringLiteral("chrono-trigger"), file, QStringLiteral("--json")});
        QCOMPARE(r.status, 0);
        const QJsonObject shown = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(shown.value(QStringLiteral("game")).toString(), QStringLiteral("chrono-trigger"));
        // Numbers are JSON numbers, names strings.
        const QJsonObject values = shown.value(QStringLiteral("fields")).toObject();
        const QJsonValue money = values.value(QStringLiteral("money"));
        QVERIFY(money.isDouble());
        const QByteArray pattern = fixtures::patterned(0x10C70);
        QCOMPARE(money.toInt(), quint8(pattern[0x3866]) | quint8(pattern[0x3867]) << 8);

        r = quillbyte({QStringLiteral("set"), QStringLiteral("chrono-trigger"), file, QStringLiteral("money=1234"),
                       QStringLiteral("marle.hp=999")});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("2 field(s) changed"));
        QByteArray expected = fixtures::patterned(0x10C70);
        expected[0x3866] = char(1234 & 0xFF);
        expected[0x3867] = char(1234 >> 8);
        expected[0x3266] = char(999 & 0xFF);
        expected[0x3267] = char(999 >> 8);
        QCOMPARE(fixtures::readFile(file), expected);

        r = quillbyte({QStringLiteral("set"), QStringLiteral("chrono-trigger"), file, QStringLiteral("money=99999")});
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains("Money"));
        QCOMPARE(fixtures::readFile(file), expected);
    }

    // The commands run on QtCore alone: the dynamic loader (its own log, which lists every
    // library it opens, at start-up and by dlopen alike) never opens Qt's GUI or widget
    // libraries. A window is the window program's job.
    void commandsLoadNoWidgetLibrary_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("list") << QStringList{QStringLiteral("list")};
        QTest::newRow("fields") << QStringList{QStringLiteral("fields"), QStringLiteral("super-mario-rpg")};
        QTest::newRow("show") << QStringList{QStringLiteral("show"), QStringLiteral("chrono-trigger")};
        QTest::newRow("set") << QStringList{QStringLiteral("set"), QStringLiteral("chrono-trigger"), {},
                                            QStringLiteral("money=77")};
        QTest::newRow("help") << QStringList{QStringLiteral("--help")};
    }
    void commandsLoadNoWidgetLibrary()
    {
        QFETCH(QStringList, args);
        const QString file = fixtures::writeFile(dir_, QStringLiteral("ct.zst"), fixtures::patterned(0x10C70));
        if (args.size() >= 2 && args[0] != u"fields" && args[0] != u"list")
            args.insert(2, file);
        args.removeAll(QString());
        const QString log = dir_.filePath(QStringLiteral("loader"));
        QProcessEnvironment env;
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), log);
        const Run r = quillbyte(args, {}, env);
        QVERIFY2(r.status == 0, r.err.constData());
        // The log is written per process: LOG.<pid>.
        const QStringList logs = QDir(dir_.path()).entryList({QStringLiteral("loader.*")});
        QCOMPARE(logs.size(), 1);
        const QByteArray opened = fixtures::readFile(dir_.filePath(logs.first()));
        QFile::remove(dir_.filePath(logs.first()));
        QVERIFY2(opened.contains("libQt6Core.so"), "the loader's log does not list the libraries it opened");
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libX11", "libxdo"})
            QVERIFY2(!opened.contains(library), library);
    }

    // A user who may write the file but not its folder is told the folder is the cause; one
    // who may write both saves, and is warned that the file's owner and group (root's) could
    // not be kept. Run as nobody, since root may write anywhere.
    void savesByAnotherUser_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told");
        QTest::newRow("folder not writable") << false << 3 << "cannot be written (Permission denied)";
        QTest::newRow("owner not kept") << true << 0 << "warning: \"%1\" was saved, but the new file could not keep the owner and group";
    }
    void savesByAnotherUser()
    {
        QFETCH(bool, folderWritable);
        QFETCH(int, status);
        QFETCH(QString, told);
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("needs root and setpriv to run as another user");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("saves"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), folderWritable ? 0777 : 0755) == 0);
        const QByteArray before = fixtures::patterned(0x10C70);
        const QString file = folder + QStringLiteral("/ct.zst");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(before) == before.size());
        f.close();
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0666) == 0);

        const Run r = quillbyte({QStringLiteral("set"), QStringLiteral("chrono-trigger"), file, QStringLiteral("money=1234")},
                                {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                 QStringLiteral("--clear-groups")});
        QVERIFY2(r.status == status, r.err.constData());
        QVERIFY2(QString::fromLocal8Bit(r.err).contains(told.contains(u'%') ? told.arg(file) : told), r.err.constData());
        QByteArray expected = before;
        if (status == 0) {
            expected[0x3866] = char(1234 & 0xFF);
            expected[0x3867] = char(1234 >> 8);
        } else {
            QVERIFY2(r.err.contains(QFile::encodeName(folder)), r.err.constData());
        }
        QCOMPARE(fixtures::readFile(file), expected);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("ct.zst")});
    }

    // A window with no display to show it on has an exit status of its own, not that of a
    // refused value.
    void windowsWithoutADisplayExitWithTheirOwnStatus_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("launcher") << QStringList{};
        QTest::newRow("open") << QStringList{"open", "chrono-trigger"};
    }
    void windowsWithoutADisplayExitWithTheirOwnStatus()
    {
        QFETCH(QStringList, args);
        const Run r = quillbyte(args);
        QCOMPARE(r.status, 4);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("no display found"), r.err.constData());
        QVERIFY(quillbyte({QStringLiteral("--help")}).out.contains("4 no display"));
    }
};

QB_TEST_GUILESS(ProcessTest)
#include "process_test.moc"
