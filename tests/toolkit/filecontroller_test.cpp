// What the windows of one file know together: the name they work on, the flags a window
// under a main window follows, the remembered name around a running game, and the word of
// a write, which reaches every controller with that file open under any of its names.
#include "core/settings.h"
#include "toolkit/filecontroller.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include "support/testmain.h"

namespace {
// The QFile closes when it goes out of scope here, so the bytes are on disk before the caller goes
// on. A failed QVERIFY returns only from this helper: the test is marked failed but its body keeps
// running.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class FileControllerTest : public QObject {
    Q_OBJECT
private slots:
    // The typed name is trimmed of surrounding spaces and steers partsFileName, while fileName
    // keeps the opened file until the next setFileName, which also takes over the typed name.
    void partWindowsFollowTheTypedName()
    {
        FileController files;
        files.setFileName(QStringLiteral("/saves/a.zst"));
        QCOMPARE(files.partsFileName(), QStringLiteral("/saves/a.zst"));
        // The main window's box, typed over: the part windows work on what it names.
        files.setTypedName(QStringLiteral("  /saves/b.zst "));
        QCOMPARE(files.partsFileName(), QStringLiteral("/saves/b.zst"));
        QCOMPARE(files.fileName(), QStringLiteral("/saves/a.zst"));
        // Opening a file puts its name in the box.
        files.setFileName(QStringLiteral("/saves/c.zst"));
        QCOMPARE(files.partsFileName(), QStringLiteral("/saves/c.zst"));
    }

    // Each flag is looked up in three places: a value set on this controller, then the main
    // controller's value, then the default (limit on, backup off).
    void flagsComeFromTheMainWindowsController()
    {
        auto main = std::make_unique<FileController>();
        FileController own(QString(), main.get());
        QCOMPARE(own.limitOn(), true);
        QCOMPARE(own.backUpOn(), false);
        main->setLimit(false);
        main->setBackUp(true);
        QCOMPARE(own.limitOn(), false);
        QCOMPARE(own.backUpOn(), true);
        // Its own items win over the main window's.
        own.setLimit(true);
        QCOMPARE(own.limitOn(), true);
        QCOMPARE(own.backUpOn(), true);
        // The main window gone: the defaults.
        main.reset();
        QCOMPARE(own.limitOn(), true);
        QCOMPARE(own.backUpOn(), false);
    }

    // The settings folder is pointed at a temporary directory so the stored name goes there, and
    // it is set back at the end so later tests do not use a directory that has been deleted.
    void aRunningGameIsNotRemembered()
    {
        QTemporaryDir dir;
        settings::setFolderForTesting(dir.path());
        const QString cfg = QStringLiteral("Tamsk-FileController.cfg");
        {
            FileController files(cfg);
            QVERIFY(files.remembers());
            QVERIFY(!files.remembered());
            files.setFileName(QStringLiteral("/saves/a.zst"));
            files.setFileName(QStringLiteral("retroarch:"));
            files.setFileName(QStringLiteral("retroarch:localhost:55355"));
            QCOMPARE(files.remember(), QString());
        }
        QCOMPARE(FileController(cfg).remembered().value_or(QString()), QStringLiteral("/saves/a.zst"));
        // Built without a cfg name, a controller has nothing to remember into.
        QVERIFY(!FileController().remembers());
        settings::setFolderForTesting({});
    }

    void aWriteReachesEveryControllerOnThatFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("game.zst"));
        write(path, "state");
        const QString link = dir.filePath(QStringLiteral("link.zst"));
        QVERIFY(QFile::link(path, link));

        FileController mine, other;
        // Both spies are set up before the announcement, so a signal sent during announceWrite is
        // counted.
        QSignalSpy heard(&other, &FileController::written);
        QSignalSpy own(&mine, &FileController::written);
        QObject writer;
        mine.announceWrite(&writer, path);
        QCOMPARE(heard.count(), 1);
        QCOMPARE(own.count(), 1); // the writer's siblings under its own controller hear it too
        // The signal carries the writing object first and the path second, so a listener can tell
        // its own writes apart from others'.
        QCOMPARE(heard.at(0).at(0).value<QObject*>(), &writer);
        QVERIFY(FileController::sameFile(heard.at(0).at(1).toString(), link));
    }

    // In the rows, '@' becomes the temporary directory. Bare names are resolved against the
    // current directory, which the test sets to that directory. An empty name never matches, not
    // even another empty name.
    void sameFile_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("one name") << "game.zst" << "game.zst" << true;
        QTest::newRow("relative and absolute") << "game.zst" << "@/game.zst" << true;
        QTest::newRow("through a link") << "@/link.zst" << "@/game.zst" << true;
        QTest::newRow("through a dot-dot") << "@/sub/../game.zst" << "@/game.zst" << true;
        QTest::newRow("another file") << "@/other.zst" << "@/game.zst" << false;
        QTest::newRow("neither exists, one name") << "@/gone.zst" << "@/gone.zst" << true;
        QTest::newRow("empty") << "" << "@/game.zst" << false;
        QTest::newRow("both empty") << "" << "" << false;
    }

    void sameFile()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("game.zst")), "state");
        write(dir.filePath(QStringLiteral("other.zst")), "state");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("game.zst")), dir.filePath(QStringLiteral("link.zst"))));
        // The current directory belongs to the whole process, so it is restored before QCOMPARE,
        // which returns early on a mismatch and would otherwise leave it changed.
        const QString cwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        a.replace(QLatin1Char('@'), dir.path());
        b.replace(QLatin1Char('@'), dir.path());
        const bool result = FileController::sameFile(a, b);
        QDir::setCurrent(cwd);
        QCOMPARE(result, same);
    }

    void aReplacedFileStaysWatched()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("game.zst"));
        write(path, "one");
        FileController files;
        files.setFileName(path);
        files.watch();
        QSignalSpy changed(&files, &FileController::changedOnDisk);
        // Replaced by a rename, as a save (ours or another program's) replaces it.
        for (const QByteArray bytes : {QByteArray("two"), QByteArray("three")}) {
            const QString temp = dir.filePath(QStringLiteral("temp"));
            write(temp, bytes);
            // QFile::rename refuses to overwrite an existing file; ::rename replaces the target in
            // one step, as a save through a temporary file does.
            QVERIFY(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0);
            const int before = changed.count();
            // The change arrives through the event loop, so the test waits up to five seconds
            // instead of checking at once.
            QTRY_VERIFY_WITH_TIMEOUT(changed.count() > before, 5000);
            QCOMPARE(changed.last().at(0).toString(), path);
        }
    }
};

QB_TEST_GUILESS(FileControllerTest)
#include "filecontroller_test.moc"
