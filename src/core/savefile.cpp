#include "core/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace savefile {
namespace {

testing::Fault g_fault = testing::Fault::None;
int g_faultErrno = 0;

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString failure(const char* verb, const QString& path, const QString& cause)
{
    return QStringLiteral("Could not %1 \"%2\": %3.").arg(QString::fromLatin1(verb), shown(path), cause);
}

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// Why path cannot be used as an existing regular file, or empty when it can.
QString notAFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!info.dir().exists())
            return QStringLiteral("the folder %1 does not exist").arg(shown(info.absolutePath()));
        return QStringLiteral("the file does not exist");
    }
    if (info.isDir())
        return QStringLiteral("it is a folder, not a file");
    if (!info.isFile())
        return QStringLiteral("it is a device or other special file, not a regular file");
    return {};
}

bool injected(testing::Fault stage, QSaveFile& out, QString* why)
{
    if (g_fault != stage)
        return false;
    out.cancelWriting();
    *why = errnoText(g_faultErrno);
    return true;
}

QString causeOf(const QFileDevice& f)
{
    QString s = f.errorString();
    if (s.isEmpty())
        s = QStringLiteral("unknown error");
    return s.left(1).toLower() + s.mid(1);
}

} // namespace

QString backupPath(const QString& path)
{
    return path + QStringLiteral(".bak");
}

ReadResult read(const QString& path, qint64 limit)
{
    ReadResult result;
    if (path.isEmpty()) {
        result.error = QStringLiteral("No file is open.");
        return result;
    }
    if (const QString why = notAFile(path); !why.isEmpty()) {
        result.error = failure("read", path, why);
        return result;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        result.error = failure("read", path, causeOf(f));
        return result;
    }
    result.bytes = limit < 0 ? f.readAll() : f.read(limit);
    if (f.error() != QFileDevice::NoError) {
        result.error = failure("read", path, causeOf(f));
        result.bytes.clear();
    }
    return result;
}

QString writeWhole(const QString& path, const QByteArray& data)
{
    // Write through a symbolic link to the file it names, so the link stays a link.
    const QFileInfo info(path);
    const QString target = info.exists() ? info.canonicalFilePath() : path;
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isFile())
        return failure("save", path, notAFile(target));
    if (!targetInfo.dir().exists())
        return failure("save", path, QStringLiteral("the folder %1 does not exist").arg(shown(targetInfo.absolutePath())));

    QSaveFile out(target);
    QString why;
    if (injected(testing::Fault::Open, out, &why) || !out.open(QIODevice::WriteOnly)) {
        return failure("save", path, why.isEmpty() ? causeOf(out) : why);
    }
    if (injected(testing::Fault::Write, out, &why) || out.write(data) != data.size()) {
        const QString cause = why.isEmpty() ? causeOf(out) : why;
        out.cancelWriting();
        return failure("save", path, cause);
    }
    if (injected(testing::Fault::Commit, out, &why) || !out.commit())
        return failure("save", path, why.isEmpty() ? causeOf(out) : why);
    return {};
}

namespace {

// The .bak copy is written before the patch runs unless the patch may refuse: then it
// runs first, so a refusal leaves no copy behind either.
QString rewriteWith(const QString& path, const std::function<QString(QByteArray&)>& patch, bool backup,
                    bool patchBeforeBackup)
{
    if (path.isEmpty())
        return QStringLiteral("No file is open.");
    if (const QString why = notAFile(path); !why.isEmpty())
        return failure("save", path, why);
    const QFileInfo target(QFileInfo(path).canonicalFilePath());
    if (!(target.permissions() & QFileDevice::WriteOwner))
        return failure("save", path, QStringLiteral("the file is read-only"));

    ReadResult current = read(path);
    if (!current.ok())
        return current.error;
    QByteArray image = current.bytes;
    if (patchBeforeBackup) {
        if (const QString refused = patch(image); !refused.isEmpty())
            return refused;
    }
    if (backup) {
        if (QString err = writeWhole(backupPath(path), current.bytes); !err.isEmpty())
            return QStringLiteral("%1 Nothing was written to \"%2\".").arg(err, shown(path));
    }
    if (!patchBeforeBackup)
        patch(image);
    return writeWhole(path, image);
}

} // namespace

QString rewrite(const QString& path, const std::function<void(QByteArray&)>& patch, bool backup)
{
    return rewriteWith(
        path,
        [&patch](QByteArray& image) {
            patch(image);
            return QString();
        },
        backup, false);
}

QString rewriteChecked(const QString& path, const std::function<QString(QByteArray&)>& patch, bool backup)
{
    return rewriteWith(path, patch, backup, true);
}

namespace testing {
void injectFault(Fault fault, int errnoValue)
{
    g_fault = fault;
    g_faultErrno = errnoValue;
}
} // namespace testing

} // namespace savefile
