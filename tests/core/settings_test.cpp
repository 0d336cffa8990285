// Per-editor settings files: one line, the last file an editor had open.
#include "support/files.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include "support/testmain.h"
#include <memory>
#include <optional>

// init() sets each test's own temporary folder as the settings folder, and cleanup() clears it, so
// no test reads or writes the usual settings location.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void missingFileGivesNothing();
    void readsTheFirstLineOnly();
    void installedProgramKeepsSettingsPerUser();

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

void SettingsTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    settings::setFolderForTesting(dir_->path());
}

void SettingsTest::cleanup()
{
    // An empty string clears the override, and only then is the folder deleted.
    settings::setFolderForTesting(QString());
    dir_.reset();
}

// The rows put accented characters in the file name and in the path, add spaces, and include an
// empty line. Each one must come back unchanged.
void SettingsTest::roundTrip_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "Tamsk-Zelda3.cfg" << "/home/me/saves/zelda3.zst";
    QTest::newRow("accented file name") << QStringLiteral("Tamsk-Pok\u00e9mon.cfg") << "/saves/pikachu.gs0";
    QTest::newRow("accented path, spaces") << "Tamsk-ChronoTriggerSaveGameEditor.cfg"
                                           << QStringLiteral("/home/me/Sauvegardes \u00e9t\u00e9/ct.zst");
    QTest::newRow("empty line") << "Tamsk-Empty.cfg" << "";
}

void SettingsTest::roundTrip()
{
    QFETCH(QString, fileName);
    QFETCH(QString, line);
    const QString error = settings::writeLine(fileName, line);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QString path = dir_->filePath(fileName);
    QCOMPARE(settings::pathOf(fileName), path);
    // The file holds the line as UTF-8 followed by CRLF. For the empty row that is just the two
    // line-end bytes.
    QCOMPARE(fixtures::readFile(path), line.toUtf8() + "\r\n");

    const std::optional<QString> back = settings::readLine(fileName);
    QVERIFY(back.has_value());
    QCOMPARE(*back, line);

    // Writing again replaces the line rather than appending.
    QVERIFY(settings::writeLine(fileName, QStringLiteral("/x")).isEmpty());
    QCOMPARE(fixtures::readFile(path), QByteArray("/x\r\n"));
    QCOMPARE(settings::readLine(fileName), std::optional<QString>(QStringLiteral("/x")));
}

void SettingsTest::missingFileGivesNothing()
{
    // A missing file gives an empty optional, which is not the same as an empty line, and reading
    // does not create the file.
    QCOMPARE(settings::readLine(QStringLiteral("Tamsk-Nothing.cfg")), std::optional<QString>());
    QVERIFY(!QFileInfo::exists(dir_->filePath(QStringLiteral("Tamsk-Nothing.cfg"))));
}

void SettingsTest::readsTheFirstLineOnly()
{
    // Files written by hand may end lines with LF alone, or hold more than one line.
    fixtures::writeFile(*dir_, QStringLiteral("a.cfg"), "/one.zst\n/two.zst\n");
    fixtures::writeFile(*dir_, QStringLiteral("b.cfg"), "/no-newline.zst");
    // a.cfg gives only its first line, without the LF. b.cfg, which has no line end at all, still
    // gives its whole content.
    QCOMPARE(settings::readLine(QStringLiteral("a.cfg")), std::optional<QString>(QStringLiteral("/one.zst")));
    QCOMPARE(settings::readLine(QStringLiteral("b.cfg")), std::optional<QString>(QStringLiteral("/no-newline.zst")));
}

void SettingsTest::installedProgramKeepsSettingsPerUser()
{
    // A writable program folder holds the settings, unless it is the bin/ of an installed
    // tree (the metainfo file beside it in share/).
    const QString root = dir_->path();
    QVERIFY(QDir().mkpath(root + QStringLiteral("/portable")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/prefix/bin")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/prefix/share/metainfo")));
    const QString state = root + QStringLiteral("/state");
    // The state folder is pointed inside the temporary folder, so the per-user folder is created
    // there.
    qputenv("XDG_STATE_HOME", state.toUtf8());
    QCOMPARE(settings::folderFor(root + QStringLiteral("/portable")), root + QStringLiteral("/portable"));
    // Without the metainfo file, a bin folder counts as a writable program folder and keeps its
    // own settings.
    QCOMPARE(settings::folderFor(root + QStringLiteral("/prefix/bin")), root + QStringLiteral("/prefix/bin"));
    QFile metainfo(root + QStringLiteral("/prefix/share/metainfo/io.github.quillbyte.Quillbyte.metainfo.xml"));
    QVERIFY(metainfo.open(QIODevice::WriteOnly));
    metainfo.close();
    // Once share/metainfo holds the file, the same bin folder maps to a subfolder of
    // XDG_STATE_HOME, which folderFor creates.
    QCOMPARE(settings::folderFor(root + QStringLiteral("/prefix/bin")), state + QStringLiteral("/quillbyte"));
    QVERIFY(QFileInfo(state + QStringLiteral("/quillbyte")).isDir());
    qunsetenv("XDG_STATE_HOME");
}

QB_TEST_GUILESS(SettingsTest)
#include "settings_test.moc"
