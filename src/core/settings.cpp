/*
 * Finds the settings folder and reads or writes one-line settings files in it. folder() returns
 * the test folder when one is set, else folderFor() of the program's folder. A program that is not
 * installed and whose folder is writable keeps its files there; otherwise they go under the XDG
 * state folder, which is created on demand. readLine() and writeLine() reach the file through
 * pathOf() and the savefile layer.
 */
#include "core/settings.h"

#include "core/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace settings {
namespace {
// Empty until setFolderForTesting() sets it.
QString g_testFolder;

bool writableFolder(const QString& dir)
{
    const QFileInfo info(dir);
    return !dir.isEmpty() && info.isDir() && info.isWritable();
}
} // namespace

QString folder()
{
    if (!g_testFolder.isEmpty())
        return g_testFolder;
    return folderFor(QCoreApplication::applicationDirPath());
}

QString folderFor(const QString& programFolder)
{
    // An installed program (bin/ beside share/ with the program's metainfo, or the window
    // program in libexec/quillbyte/) keeps its settings per user even where its folder is
    // writable (root, or a prefix in the home folder).
    const QString metainfo = QStringLiteral("/share/metainfo/io.github.quillbyte.Quillbyte.metainfo.xml");
    const QFileInfo program(programFolder);
    // Installed means bin/ whose parent holds the metainfo file under share/, or
    // libexec/quillbyte/ with that file two levels up.
    const bool installed =
        (program.fileName() == QLatin1String("bin") && QFileInfo::exists(programFolder + QStringLiteral("/..") + metainfo))
        || (program.fileName() == QLatin1String("quillbyte")
            && QFileInfo(program.path()).fileName() == QLatin1String("libexec")
            && QFileInfo::exists(programFolder + QStringLiteral("/../..") + metainfo));
    if (!installed && writableFolder(programFolder))
        return programFolder;
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored in favour of ~/.local/state.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString dir = state + QStringLiteral("/quillbyte");
    QDir().mkpath(dir);
    return dir;
}

QString pathOf(const QString& fileName)
{
    return folder() + u'/' + fileName;
}

std::optional<QString> readLine(const QString& fileName)
{
    const savefile::ReadResult r = savefile::read(pathOf(fileName), 64 * 1024);
    if (!r.ok())
        return std::nullopt;
    QString text = QString::fromUtf8(r.bytes);
    // Cutting at the first CR or LF drops the CR LF that writeLine() appends; text with no line
    // break comes back whole.
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

QString writeLine(const QString& fileName, const QString& line)
{
    return savefile::writeWhole(pathOf(fileName), line.toUtf8() + "\r\n");
}

void setFolderForTesting(const QString& folderPath)
{
    g_testFolder = folderPath;
}

} // namespace settings
