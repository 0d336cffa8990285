// The quillbyte program run as a user runs it from a shell, with no display: list, fields,
// show --json and set, their output streams and exit statuses.
#include "quillbyte_binary.h"
#include "support/files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include "support/testmain.h"

namespace {

struct Run {
    int status;
    QByteArray out;
    QByteArray err;
};

Run quillbyte(const QStringList& args)
{
    QProcess p;
    // No display of any kind: the command line must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLBYTE_BINARY), args);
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
