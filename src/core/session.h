// The editing session: one editor's field table working on one file, without any widget.
// It reads the file, holds each field's text as read and as edited, checks every edited
// text before writing, applies the armed fills and the game's after-fields step, and
// writes through the file layer (re-read, optional .bak copy, atomic replace). Failures
// come back as values naming the field or the file and the cause.
//
// A save writes only the fields whose text differs from what was read, so an untouched
// field keeps the bytes the file holds at that moment: an unknown code or a value above a
// typing maximum survives, two fields on one byte cannot undo each other's edit, and a
// byte another program changed since the load stays as that program left it. A save that
// finds the file changed since the load (its size, modification time or the bytes read)
// writes nothing unless told to apply the edits to the file as it is now, and a file that
// became shorter than the edited fields is refused, never padded.
#pragma once

#include "core/fieldtable.h"
#include "core/savefile.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <QString>
#include <optional>
#include <vector>

class EditSession {
public:
    explicit EditSession(FieldTable table);

    const FieldTable& table() const { return table_; }
    const FieldRow* field(const QString& control) const;
    // The name a message uses for a field: its message name, else its label, else its
    // control.
    QString fieldName(const QString& control) const;

    // A file name "retroarch:" or "retroarch:HOST:PORT" is the game running in RetroArch
    // (core/retroarch.h): a load reads its console memory, a save writes the changed bytes.
    QString fileName() const { return fileName_; }
    void setFileName(const QString& path) { fileName_ = path; }

    // Where a field is kept; a game's file-access step may choose other places.
    QList<qint64> offsets(const QString& control) const;
    void setOffsets(const QString& control, const QList<qint64>& offsets);
    // One past the highest byte any field (or the after-fields step) covers.
    qint64 bytesNeeded() const;

    // ------------------------------------------------------------------ reading
    struct LoadResult {
        QString error;          // empty on success
        qint64 fileSize = 0;    // bytes the file held up to bytesNeeded()
        bool shortFile = false; // some field lies past the file's end
        bool ok() const { return error.isEmpty(); }
    };
    // Reads every field from the open file. Every field is emptied first, so a read that
    // fails leaves nothing of a previous file behind to be saved into this one.
    LoadResult load();
    // The notice for a file shorter than the editor expects.
    QString shortFileMessage(const LoadResult& result) const;

    // The file's format when it is another emulator's state of the table's machine
    // ("snes9x state (gzip)"); empty for the editor's own kind of file. Known from the
    // start of a load, so a file-access step may already ask.
    QString foreignFormat() const { return foreignFormat_; }
    bool isForeignState() const { return !foreignFormat_.isEmpty(); }
    // Why the open file must not be changed (a battery save whose checksum does not
    // match: every save is refused); empty when it may.
    QString readOnlyReason() const { return image_ ? image_->readOnly : QString(); }
    // A field the open file cannot hold: it lies outside the work RAM another emulator's
    // state keeps. It shows no value and refuses any text.
    bool unavailable(const QString& control) const;
    static QString unavailableText() { return QStringLiteral("unavailable"); }
    // The file as the last load or save left it, opened; null when it could not be read.
    const fileadapters::FileImage* fileImage() const { return image_ ? &*image_ : nullptr; }

    // ------------------------------------------------------------------ texts
    bool holds(const QString& control) const;       // the last load found the field in the file
    QString loadedText(const QString& control) const;
    QString text(const QString& control) const;
    // A field's place among the session's fields (-1 for a name the table lacks), fixed
    // for the session's life; and by that place, its text and whether the open file holds
    // it, without a look-up by name (for showing every field after a read).
    qsizetype slotOf(const QString& control) const;
    struct Shown {
        QString text;
        bool unavailable = false;
    };
    Shown shownAt(qsizetype slot) const;
    void setText(const QString& control, const QString& text);
    bool isChanged(const QString& control) const;
    bool anyChanged() const;
    // Every text back to what was read.
    void revert();

    void setArmed(const QString& control, bool armed);
    bool isArmed(const QString& control) const;

    // ------------------------------------------------------------------ saving
    struct Refusal {
        QString control;
        QString reason;  // names the field and why
        QString message; // the reason, and that nothing was written
    };
    // The first edited field whose text cannot be stored, if any.
    std::optional<Refusal> validate() const;
    // Every edited field whose text cannot be stored, in table order.
    QList<Refusal> refusals() const;

    struct SaveResult {
        // Changed: the file changed on disk since it was read; nothing was written, and
        // message asks whether to apply the edits to the file as it is now.
        enum class Status { Saved, Refused, Failed, Changed };
        Status status = Status::Saved;
        QString control;     // the refused field
        QString message;     // empty when saved
        int fieldsWritten = 0;
        int fillsApplied = 0;
        // After a save: what of the file's attributes the new file could not keep (its
        // owner, its ACL on a file system without one), as a sentence; empty when all was.
        QString notKept;
        bool ok() const { return status == Status::Saved; }
    };
    // Checks every edited field, then rewrites the file: fills in table order, the
    // edited fields in table order, then the after-fields step. backup keeps the file's
    // previous bytes as "<name>.bak".
    enum class IfFileChanged { Ask, Apply };
    SaveResult save(bool backup, IfFileChanged ifChanged = IfFileChanged::Ask);

    // Rewrites the file at once with patch applied to its current bytes (a command that
    // is not a field: no edited field and no armed fill is written), then the after-fields
    // step. The fields named in reread are read again from the result; every other field
    // keeps its pending edit.
    SaveResult apply(const std::function<void(QByteArray& image)>& patch, const QStringList& reread, bool backup);

    // Whether any field's text differs from what the file holds now.
    bool differsFromFile();
    // Whether the file on disk is no longer the one the last load or save saw (its size or
    // modification time moved; a stat, no read).
    bool changedOnDisk() const;

private:
    struct State {
        QList<qint64> offsets;
        QString loadedText;
        QByteArray loadedBytes; // empty when the file did not hold the field
        QString text;
        qsizetype row = -1; // the field's row in table_.fields: the first row of its name
        int width = 0;      // the widest codec among the rows of its name
    };
    // The state of a field by control name; an empty one for a name the table lacks.
    const State& stateOf(const QString& control) const;
    // Whether the open image lacks the field whose first row is f.
    bool unavailable(const FieldRow& f, const State& st) const;
    void runFileAccessStep();
    // Reads the file and opens it through the adapter that recognises it; the table's
    // file-access step runs once the format is known. *opened gets the image, or nothing
    // when the read or the open failed (the result's error says why).
    savefile::ReadResult readFile(std::optional<fileadapters::FileImage>* opened);
    // Rewrites the file with patch applied to its image, in the shape the file has: the
    // image kept from the last read when the file is still as read, else the file opened as
    // it is now. Refuses a patch that reaches outside what the file holds. On success the
    // kept image and read_ are the file as written, and *patched the image patched.
    savefile::RewriteResult rewriteImage(const std::function<void(QByteArray&)>& patch,
                                         const savefile::RewriteOptions& options, QByteArray* patched);
    // rewriteImage() for the running game in RetroArch: the changed bytes written to it.
    savefile::RewriteResult rewriteLive(const std::function<void(QByteArray&)>& patch, QByteArray* patched);
    std::optional<QByteArray> storedBytes(const FieldRow& f, QString* why) const;
    QString notKeptText(const savefile::RewriteResult& rewritten) const;

    FieldTable table_;
    mutable qint64 bytesNeeded_ = -1; // bytesNeeded() until an offset moves; -1: not known
    QString fileName_;
    savefile::ReadResult read_; // the file as the last load or save left it
    QString readPath_;          // the file read_ is of
    // One state per field name, in the order of the names' first rows, and each name's place.
    std::vector<State> state_;
    QHash<QString, qsizetype> slot_;
    QSet<QString> armed_;
    QString foreignFormat_;
    std::optional<fileadapters::FileImage> image_; // the file as read_ found it, opened
};
