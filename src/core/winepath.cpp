/*
 * Maps a Windows path with a drive letter onto the host file system under the Wine prefix. Each
 * name is resolved against the folder built so far, so a name whose case differs from the file on
 * disk still reaches the existing file.
 */
#include "core/winepath.h"

#include <QDir>
#include <QFileInfo>

QString winePrefix()
{
    const QString fromEnvironment = qEnvironmentVariable("WINEPREFIX");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return QDir::homePath() + QStringLiteral("/.wine");
}

namespace {

// The entry of folder named name, matched exactly when it exists, else without regard to
// case; name itself when there is no such entry.
QString resolveEntry(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + u'/' + name))
        return name;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

} // namespace

QString wineHostPath(const QString& windowsPath)
{
    QString rest = windowsPath;
    rest.replace(u'\\', u'/');
    // A path counts as having a drive only when a letter is followed by a colon, so "readme.txt"
    // comes back unchanged and "a\b" comes back as "a/b".
    const bool hasDrive = rest.size() >= 2 && rest.at(1) == u':' && rest.at(0).isLetter();
    if (!hasDrive)
        return rest;
    const QChar drive = rest.at(0).toLower();
    // "D:\x" goes through the dosdevices link named "d:", because the drive letter was lowered
    // above.
    QString path = drive == u'c' ? winePrefix() + QStringLiteral("/drive_c")
                                 : winePrefix() + QStringLiteral("/dosdevices/") + drive + u':';
    const QStringList parts = rest.mid(2).split(u'/', Qt::SkipEmptyParts);
    // A part with no matching entry keeps its own spelling, and the parts after it are then looked
    // up in a folder that may not exist.
    for (const QString& part : parts)
        path += u'/' + resolveEntry(path, part);
    return path;
}
