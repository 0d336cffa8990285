// The file an editor has open, in one object that a main window shares with its character
// and part windows: its name (remembered between runs in the editor's settings file), the
// Limit and Back Up flags, the watch for other programs' writes, and the word that one of
// the program's own windows has just written it. Reading, showing and saving the fields
// stays with each window; this is what the windows of one file know together.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QFileSystemWatcher;

class FileController : public QObject {
    Q_OBJECT
public:
    // settingsFile: where the file name is remembered between runs (empty: nowhere).
    // flagsFrom: the controller whose Limit and Back Up flags hold while this one has no
    // menu items of its own for them (a window with a file of its own under a main window).
    explicit FileController(QString settingsFile = {}, FileController* flagsFrom = nullptr);
    ~FileController() override;

    // The file the main window has open.
    QString fileName() const { return fileName_; }
    void setFileName(const QString& name);
    // The file the character and part windows work on: what the main window's visible
    // file-name box says (the user may type over it), else the open file.
    QString partsFileName() const;
    void setTypedName(std::optional<QString> typed);

    // The remembered name (nullopt when the settings file is missing or unreadable), and
    // writing the open one back; a running game is never remembered, the file opened
    // before it is. remember() returns the error text, empty on success.
    std::optional<QString> remembered() const;
    QString remember() const;
    bool remembers() const { return !settingsFile_.isEmpty(); }

    // Limit (typing clamped to each field's maximum; on unless turned off) and Back Up
    // (a copy before each save; off unless turned on). The window that made the controller
    // sets them from its menu items when it has them.
    void setLimit(bool on);
    void setBackUp(bool on);
    bool limitOn() const;
    bool backUpOn() const;

    // Watches the open file, and the one the part windows work on, for writes by other
    // programs (again after a save replaced it, which ends a watch).
    void watch();

    // One of the program's windows has written name. Every window on that file, under
    // this controller or another, hears it through written().
    void announceWrite(QObject* writer, const QString& name);
    // Two names of one file: the same once links and relative parts are resolved.
    static bool sameFile(const QString& a, const QString& b);

signals:
    void written(QObject* writer, const QString& name);
    // A watched file changed on disk (possibly by the program's own write, which the
    // windows tell apart by what they last read).
    void changedOnDisk(const QString& name);

private:
    void onWatchedChange(const QString& name);
    void watchOnly(const QStringList& names);

    QString settingsFile_;
    QPointer<FileController> flagsFrom_;
    QString fileName_;
    QString beforeLive_; // the file open before a running game was
    std::optional<QString> typed_;
    std::optional<bool> limit_;
    std::optional<bool> backUp_;
    QFileSystemWatcher* watcher_ = nullptr;
};
