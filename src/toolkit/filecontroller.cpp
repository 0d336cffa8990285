/*
 * Holds the state that the windows of one open file share: the file's name and any name typed over
 * it, the Limit and Back Up flags that fall back to another controller, a watch for writes on
 * disk, and a program-wide notice of the program's own writes. Each controller adds itself to a
 * static list when built and leaves it when destroyed, so announceWrite reaches windows of other
 * editors too. The watch is rebuilt after every change notice.
 */
#include "toolkit/filecontroller.h"

#include "core/retroarch.h"
#include "core/settings.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

namespace {
// Every controller alive, so that a write through one reaches the windows of another
// editor that have the same file open.
QList<FileController*>& controllers()
{
    static QList<FileController*> all;
    return all;
}
} // namespace

FileController::FileController(QString settingsFile, FileController* flagsFrom)
    : settingsFile_(std::move(settingsFile))
    , flagsFrom_(flagsFrom)
{
    controllers().append(this);
}

FileController::~FileController()
{
    controllers().removeOne(this);
}

void FileController::setFileName(const QString& name)
{
    // Only a switch from a file to a live game records beforeLive_: after a.sav, "retroarch:",
    // then "retroarch:HOST:PORT", beforeLive_ is still a.sav, so remember() writes a.sav.
    if (retroarch::isLiveName(name) && !retroarch::isLiveName(fileName_))
        beforeLive_ = fileName_;
    fileName_ = name;
    // The main window's box shows the name it opened.
    if (typed_)
        typed_ = name;
}

QString FileController::partsFileName() const
{
    // While the main window has a visible box, its trimmed text wins, even when that text is
    // empty.
    return typed_ ? typed_->trimmed() : fileName_;
}

void FileController::setTypedName(std::optional<QString> typed)
{
    typed_ = std::move(typed);
}

std::optional<QString> FileController::remembered() const
{
    if (settingsFile_.isEmpty())
        return std::nullopt;
    return settings::readLine(settingsFile_);
}

QString FileController::remember() const
{
    if (settingsFile_.isEmpty())
        return {};
    return settings::writeLine(settingsFile_, retroarch::isLiveName(fileName_) ? beforeLive_ : fileName_);
}

void FileController::setLimit(bool on)
{
    limit_ = on;
}

void FileController::setBackUp(bool on)
{
    backUp_ = on;
}

bool FileController::limitOn() const
{
    if (limit_)
        return *limit_;
    // With no flag of its own and no fallback (none given, or already destroyed), Limit is on and
    // Back Up is off.
    return flagsFrom_ ? flagsFrom_->limitOn() : true;
}

bool FileController::backUpOn() const
{
    if (backUp_)
        return *backUp_;
    return flagsFrom_ ? flagsFrom_->backUpOn() : false;
}

void FileController::watch()
{
    QStringList names;
    // Each name is added at most once, and only if the file exists now; an empty list clears every
    // watch.
    for (const QString& name : {fileName_, partsFileName()})
        if (!name.isEmpty() && !names.contains(name) && QFileInfo::exists(name))
            names.append(name);
    watchOnly(names);
}

void FileController::watchOnly(const QStringList& names)
{
    if (!watcher_) {
        if (names.isEmpty())
            return;
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, &FileController::onWatchedChange);
    }
    if (watcher_->files() == names)
        return;
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (!names.isEmpty())
        watcher_->addPaths(names);
}

void FileController::onWatchedChange(const QString& name)
{
    // Saving replaces the file by a rename, which ends the watch on the old one.
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    watch();
    emit changedOnDisk(name);
}

void FileController::announceWrite(QObject* writer, const QString& name)
{
    // A copy: a window that takes the write in may open or close others.
    const QList<FileController*> all = controllers();
    for (FileController* c : all)
        if (controllers().contains(c))
            emit c->written(writer, name);
}

bool FileController::sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    // Canonical paths are empty for a file that does not exist, so such names are compared by
    // absolute path.
    return !ca.isEmpty() && !cb.isEmpty() ? ca == cb : fa.absoluteFilePath() == fb.absoluteFilePath();
}
