/*
 * Turns a table of field rows into per-name editing state and carries it through load, edit and
 * save of one file. The constructor merges the rows that share a control name into one State slot,
 * reached through slot_. load() goes through readFile(), which reads RetroArch's live memory, the
 * head of a native file, or another emulator's state whole, into image_ and read_, then decodes
 * each field's loaded bytes and text. save() and apply() build a patch and pass it to
 * rewriteImage(), which sends it to RetroArch or to savefile::rewriteOrRefuse and then makes read_
 * and image_ describe what was written, so a later save compares against that. A save or a live
 * write works from what an earlier load left in image_ and read_.
 */
#include "core/session.h"

#include "core/retroarch.h"
#include "core/savefile.h"

#include <QDir>

// Rows that share a control name share one slot: the last such row gives the offsets, the widest
// codec gives the width, and the first row is the field. Example: rows A(width 2, offsets {10}),
// B, A(width 4, offsets {20}) give A slot 0 with offsets {20}, width 4, row 0, and give B slot 1.
EditSession::EditSession(FieldTable table)
    : table_(std::move(table))
{
    // An upper bound, since names may repeat.
    slot_.reserve(table_.fields.size());
    state_.reserve(table_.fields.size());
    for (qsizetype i = 0; i < table_.fields.size(); ++i) {
        const FieldRow& f = table_.fields.at(i);
        qsizetype at = slotOf(f.control);
        if (at < 0) {
            // A fresh State must start with a negative row, as the check below relies on.
            at = qsizetype(state_.size());
            slot_.insert(f.control, at);
            state_.emplace_back();
        }
        State& st = state_[at];
        st.offsets = f.offsets; // a later row of the name places it
        st.width = qMax(st.width, f.codec.width);
        if (st.row < 0)         // the first row of a name is the field
            st.row = i;
    }
}

const EditSession::State& EditSession::stateOf(const QString& control) const
{
    // An unknown name gets one shared default State: no offsets, no texts, and a negative row, so
    // field() gives null.
    static const State none;
    const qsizetype at = slotOf(control);
    return at < 0 ? none : state_[at];
}

const FieldRow* EditSession::field(const QString& control) const
{
    const qsizetype row = stateOf(control).row;
    return row < 0 ? nullptr : &table_.fields.at(row);
}

// Prefers the row's messageName, then its label, and falls back to the control name itself.
QString EditSession::fieldName(const QString& control) const
{
    const FieldRow* f = field(control);
    if (!f)
        return control;
    if (!f->messageName.isEmpty())
        return f->messageName;
    return !f->label.isEmpty() ? f->label : control;
}

QList<qint64> EditSession::offsets(const QString& control) const
{
    return stateOf(control).offsets;
}

void EditSession::setOffsets(const QString& control, const QList<qint64>& offsets)
{
    const qsizetype at = slotOf(control);
    if (at < 0)
        return;
    state_[at].offsets = offsets;
    // Clears the cached end so the next bytesNeeded() computes it again from the new offsets.
    bytesNeeded_ = -1;
}

qint64 EditSession::bytesNeeded() const
{
    // Cached; only setOffsets() clears it.
    if (bytesNeeded_ >= 0)
        return bytesNeeded_;
    // The end of the furthest byte that any copy of any field touches, or that any afterFields
    // offset names. Example: width 4 at offsets {8, 100} and an afterFields offset of 200 give
    // max(12, 104, 201) = 201; an empty table gives 0.
    qint64 end = 0;
    for (const State& st : state_)
        for (qint64 offset : st.offsets)
            end = qMax(end, offset + st.width);
    for (qint64 offset : std::as_const(table_.afterFieldsOffsets))
        end = qMax(end, offset + 1);
    bytesNeeded_ = end;
    return end;
}

void EditSession::runFileAccessStep()
{
    // The table's optional hook, given the whole session; readFile() calls it once the format is
    // known, and save() and apply() call it before they check or write.
    if (table_.beforeFileAccess)
        table_.beforeFileAccess(*this);
}

// ---------------------------------------------------------------- reading

savefile::ReadResult EditSession::readFile(std::optional<fileadapters::FileImage>* opened)
{
    // Both are cleared first, so a failed read leaves no image or format from an earlier one.
    opened->reset();
    foreignFormat_.clear();
    const fileadapters::Declared declared = table_.declared();
    if (retroarch::isLiveName(fileName_)) {
        // The running game: its console's RAM, read through RetroArch's network commands.
        savefile::ReadResult live;
        QString why;
        if (const std::optional<retroarch::Endpoint> endpoint = retroarch::parseName(fileName_, &why)) {
            retroarch::Connection connection(*endpoint);
            retroarch::Status status;
            if (std::optional<fileadapters::FileImage> image = retroarch::open(connection, declared, &status, &why)) {
                foreignFormat_ = image->format;
                *opened = std::move(image);
            }
        }
        // why holds the reason from whichever of parseName or open failed.
        if (!*opened)
            live.error = QStringLiteral("\"%1\" cannot be read: %2.").arg(fileName_, why);
        runFileAccessStep();
        // This result has no bytes and keeps size -1, so save() never sets an expected file or a
        // minimum size for a live game.
        return live;
    }
    if (!table_.machine) {
        runFileAccessStep();
        // Only what the fields need, and the header a notice looks at.
        savefile::ReadResult file = savefile::read(fileName_, qMax(bytesNeeded(), fileadapters::kHeadSize));
        if (file.ok())
            *opened = fileadapters::open(file.bytes, declared, fileName_).image;
        return file;
    }
    // Another emulator's state is read whole. The format is known before the file-access
    // step runs: a game may lay its fields out by the kind of file.
    savefile::ReadResult file = savefile::read(fileName_, fileadapters::kMaxInflated + 1);
    if (file.ok()) {
        const QString shownName = QDir::toNativeSeparators(fileName_);
        // A file past the bound is still accepted when its first bytes are in the native format.
        if (file.bytes.size() > fileadapters::kMaxInflated && !fileadapters::recognise(file.bytes, declared).native) {
            file.error = QStringLiteral("\"%1\" is too large to be a savestate: it is larger than the %2 MiB this program "
                                        "reads of another emulator's state.")
                             .arg(shownName, QString::number(fileadapters::kMaxInflated / (1024 * 1024)));
        } else {
            fileadapters::Opened o = fileadapters::open(file.bytes, declared, fileName_);
            if (!o.image) {
                file.error = QStringLiteral("\"%1\" cannot be read: %2.").arg(shownName, o.error);
            } else {
                // foreignFormat_ names the format in refusal messages; it stays empty for a native
                // file.
                if (!o.image->native)
                    foreignFormat_ = o.image->format;
                *opened = std::move(o.image);
            }
        }
    }
    runFileAccessStep();
    return file;
}

bool EditSession::unavailable(const QString& control) const
{
    // With nothing loaded, no field counts as unavailable.
    if (!image_)
        return false;
    const State& st = stateOf(control);
    return st.row >= 0 && unavailable(table_.fields.at(st.row), st);
}

qsizetype EditSession::slotOf(const QString& control) const
{
    return slot_.value(control, -1);
}

EditSession::Shown EditSession::shownAt(qsizetype slot) const
{
    // A slot out of range gives an empty, available Shown.
    if (slot < 0 || slot >= qsizetype(state_.size()))
        return {};
    const State& st = state_[slot];
    return {st.text, image_ && unavailable(table_.fields.at(st.row), st)};
}

bool EditSession::unavailable(const FieldRow& f, const State& st) const
{
    // A native image is the file: a value read from past its end is not in it either (its
    // copies past the end are simply not written).
    if (image_->native)
        return !st.offsets.isEmpty() && st.offsets.first() + f.codec.width > image_->bytes.size();
    // Any copy that falls outside the foreign state's regions makes the field unavailable.
    for (qint64 offset : st.offsets)
        if (!image_->holds(offset, f.codec.width))
            return true;
    return false;
}

EditSession::LoadResult EditSession::load()
{
    // Cleared before reading, so a failed read leaves every field empty and unchanged.
    for (State& st : state_) {
        st.loadedText.clear();
        st.loadedBytes.clear();
        st.text.clear();
    }
    LoadResult result;
    read_ = readFile(&image_);
    readPath_ = fileName_;
    if (!read_.ok()) {
        result.error = read_.error;
        return result;
    }
    const QByteArray& image = image_->bytes;
    // A native image is the file, of which the fields need bytesNeeded().
    const qint64 needed = bytesNeeded();
    // A native image can hold more than the fields need, so the size shown is capped at
    // bytesNeeded(). Example: 512 needed and a 300-byte file give 300, and the file is short.
    result.fileSize = image_->native ? qMin<qint64>(image.size(), needed) : image.size();
    result.shortFile = image_->native && result.fileSize < needed;
    // Each name once, in the table's order.
    for (State& st : state_) {
        const FieldRow& f = table_.fields.at(st.row);
        const qint64 first = st.offsets.value(0, -1);
        // loadedBytes stays empty here, so holds() is false and save() writes nothing for it.
        if (unavailable(f, st)) {
            // Outside the state's work RAM or past the file's end: no value, and nothing
            // to write.
            result.shortFile = result.shortFile || image_->native;
        } else if (first >= 0 && first + f.codec.width <= image.size()) {
            // Only the first copy is decoded; the others are taken to match.
            st.loadedBytes = image.mid(first, f.codec.width);
            st.loadedText = f.codec.show(st.loadedBytes);
        } else {
            // A field with no offsets does not make the file short.
            result.shortFile = result.shortFile || first >= 0;
        }
        // Text starts equal to the loaded text, so no field counts as changed.
        st.text = st.loadedText;
    }
    return result;
}

QString EditSession::shortFileMessage(const LoadResult& result) const
{
    return QStringLiteral("\"%1\" is shorter than this editor expects (%2 bytes, %3 needed). The fields past its "
                          "end are not in the file and cannot be edited; a save never makes the file longer.")
        .arg(QDir::toNativeSeparators(fileName_), QString::number(result.fileSize), QString::number(bytesNeeded()));
}

// ---------------------------------------------------------------- texts

bool EditSession::holds(const QString& control) const
{
    // True only when load() read bytes for the name or save() wrote them.
    return !stateOf(control).loadedBytes.isEmpty();
}

QString EditSession::loadedText(const QString& control) const
{
    return stateOf(control).loadedText;
}

QString EditSession::text(const QString& control) const
{
    return stateOf(control).text;
}

void EditSession::setText(const QString& control, const QString& text)
{
    if (const qsizetype at = slotOf(control); at >= 0)
        state_[at].text = text;
}

bool EditSession::isChanged(const QString& control) const
{
    const State& st = stateOf(control);
    // An unknown name has two empty texts and so never counts as changed.
    return st.text != st.loadedText;
}

bool EditSession::anyChanged() const
{
    for (const State& st : state_)
        if (st.text != st.loadedText)
            return true;
    return false;
}

void EditSession::revert()
{
    for (State& st : state_)
        st.text = st.loadedText;
}

void EditSession::setArmed(const QString& control, bool armed)
{
    // save() runs the fill of every arming row whose control is in this set.
    if (armed)
        armed_.insert(control);
    else
        armed_.remove(control);
}

bool EditSession::isArmed(const QString& control) const
{
    return armed_.contains(control);
}

// ---------------------------------------------------------------- saving

std::optional<QByteArray> EditSession::storedBytes(const FieldRow& f, QString* why) const
{
    const State& st = stateOf(f.control);
    // When the field was read, storeOver gets its loaded bytes as well, so the stored value can
    // start from them; otherwise store() encodes the text alone. On failure why receives the
    // reason.
    if (f.codec.storeOver && !st.loadedBytes.isEmpty())
        return f.codec.storeOver(st.text, st.loadedBytes, why);
    return f.codec.store(st.text, why);
}

std::optional<EditSession::Refusal> EditSession::validate() const
{
    // The first refusal, in table order.
    const QList<Refusal> all = refusals();
    if (all.isEmpty())
        return std::nullopt;
    return all.first();
}

QList<EditSession::Refusal> EditSession::refusals() const
{
    QList<Refusal> all;
    const auto refuse = [&](const QString& control, const QString& reason) {
        all.append({control, reason,
                    QStringLiteral("%1. Nothing was written to \"%2\".").arg(reason, QDir::toNativeSeparators(fileName_))});
    };
    // A name with several rows is checked once for each of its rows.
    for (const FieldRow& f : std::as_const(table_.fields)) {
        if (!isChanged(f.control))
            continue;
        // unavailable() is false with no image, so image_ is read only when one is loaded.
        if (unavailable(f.control) && image_->native) {
            refuse(f.control, QStringLiteral("\"%1\" cannot be saved: it lies past the end of \"%2\" (%3 bytes), and a "
                                             "save never makes the file longer")
                                  .arg(fieldName(f.control), QDir::toNativeSeparators(fileName_),
                                       QString::number(image_->bytes.size())));
            continue;
        }
        if (unavailable(f.control)) {
            refuse(f.control, QStringLiteral("\"%1\" cannot be saved: %2 holds no such value").arg(fieldName(f.control), foreignFormat_));
            continue;
        }
        QString why;
        if (!storedBytes(f, &why))
            refuse(f.control, QStringLiteral("\"%1\" cannot be saved: %2").arg(fieldName(f.control), why));
    }
    return all;
}

EditSession::SaveResult EditSession::save(bool backup, IfFileChanged ifChanged)
{
    SaveResult result;
    if (fileName_.isEmpty()) {
        result.status = SaveResult::Status::Failed;
        result.message = QStringLiteral("No file is open.");
        return result;
    }
    // The hook runs before validation, so it may move offsets that the checks and writes then use.
    runFileAccessStep();

    // Every edited field is checked before a byte is written.
    if (const std::optional<Refusal> refusal = validate()) {
        result.status = SaveResult::Status::Refused;
        result.control = refusal->control;
        result.message = refusal->message;
        return result;
    }
    struct Write {
        QString control;
        QList<qint64> offsets;
        QByteArray bytes;
    };
    QList<Write> writes;
    // The furthest byte any write reaches, which bounds the minimum size below.
    qint64 writesEnd = 0;
    for (const FieldRow& f : std::as_const(table_.fields)) {
        if (!isChanged(f.control))
            continue;
        QString why;
        // validate() has already stored every changed field without failure, so the value is
        // present.
        writes.append({f.control, offsets(f.control), *storedBytes(f, &why)});
        for (qint64 offset : writes.last().offsets)
            writesEnd = qMax(writesEnd, offset + writes.last().bytes.size());
    }
    QList<std::function<void(QByteArray&)>> fills;
    for (const ArmingRow& a : std::as_const(table_.arming))
        if (armed_.contains(a.control) && a.fill)
            fills.append(a.fill);

    // Fills run first and field values then overwrite them; afterFields runs last and sees the
    // final bytes.
    const auto patch = [&](QByteArray& image) {
        for (const auto& fill : fills)
            fill(image);
        for (const Write& w : writes)
            for (qint64 offset : w.offsets)
                for (qsizetype i = 0; i < w.bytes.size(); ++i) {
                    // A write past the end grows the image with zero bytes; for a native file
                    // rewriteImage may cut it back.
                    if (offset + i >= image.size())
                        image.resize(offset + i + 1, '\0');
                    image[offset + i] = w.bytes[i];
                }
        if (table_.afterFields)
            table_.afterFields(*this, image);
    };
    savefile::RewriteOptions options;
    options.backup = backup;
    // What the last load read of this file, if it read it.
    const bool readThisFile = read_.ok() && read_.size >= 0 && readPath_ == fileName_ && image_;
    // Only Ask makes the rewrite refuse a file that changed since it was read; otherwise the
    // current file is patched.
    if (readThisFile && ifChanged == IfFileChanged::Ask)
        options.expected = &read_;
    // Fields past the end of a file that was short when read were filled in on purpose
    // and lengthen it; a file that shrank since is refused.
    if (readThisFile && image_->native)
        options.minimumSize = qMin(writesEnd, read_.size);
    QByteArray patched;
    const savefile::RewriteResult rewritten = rewriteImage(patch, options, &patched);
    if (!rewritten.ok()) {
        // changed marks a file that differs from what was read, so the caller can tell it from a
        // plain failure.
        result.status = rewritten.changed ? SaveResult::Status::Changed : SaveResult::Status::Failed;
        result.message = rewritten.error;
        return result;
    }
    result.notKept = notKeptText(rewritten);
    // Written fields now count as loaded, and so as unchanged.
    for (const Write& w : writes) {
        State& st = state_[slotOf(w.control)];
        st.loadedText = st.text;
        st.loadedBytes = w.bytes;
    }
    result.fieldsWritten = int(writes.size());
    result.fillsApplied = int(fills.size());
    return result;
}

EditSession::SaveResult EditSession::apply(const std::function<void(QByteArray&)>& patch, const QStringList& reread,
                                          bool backup)
{
    SaveResult result;
    if (fileName_.isEmpty()) {
        result.status = SaveResult::Status::Failed;
        result.message = QStringLiteral("No file is open.");
        return result;
    }
    runFileAccessStep();
    QByteArray written;
    // No validation and no expected file: the patch runs on the file as it is now, followed by
    // afterFields.
    const auto nativePatch = [&](QByteArray& image) {
        if (patch)
            patch(image);
        if (table_.afterFields)
            table_.afterFields(*this, image);
        written = image;
    };
    savefile::RewriteOptions options;
    options.backup = backup;
    const savefile::RewriteResult rewritten = rewriteImage(nativePatch, options, &written);
    if (!rewritten.ok()) {
        result.status = SaveResult::Status::Failed;
        result.message = rewritten.error;
        return result;
    }
    result.notKept = notKeptText(rewritten);
    // Unknown names and fields ending past the written bytes keep their old texts.
    for (const QString& control : reread) {
        const FieldRow* f = field(control);
        if (!f)
            continue;
        State& st = state_[slotOf(control)];
        const qint64 first = st.offsets.value(0, -1);
        if (first < 0 || first + f->codec.width > written.size())
            continue;
        st.loadedBytes = written.mid(first, f->codec.width);
        st.loadedText = f->codec.show(st.loadedBytes);
        st.text = st.loadedText;
    }
    // The whole patch counts as one fill.
    result.fillsApplied = 1;
    return result;
}

bool EditSession::changedOnDisk() const
{
    // A running game changes all the time; a save writes only the edited fields into it.
    if (retroarch::isLiveName(fileName_))
        return false;
    // A stat against the last read or write; false when no file is open, the last read failed, or
    // it was of another path.
    return !fileName_.isEmpty() && read_.ok() && readPath_ == fileName_ && !savefile::unchangedSince(fileName_, read_);
}

bool EditSession::differsFromFile()
{
    if (fileName_.isEmpty())
        return false;
    std::optional<fileadapters::FileImage> opened;
    // Reading again replaces foreignFormat_ and runs the file-access step, but leaves image_ and
    // read_ alone.
    const savefile::ReadResult file = readFile(&opened);
    if (!file.ok() || !opened)
        return false;
    const QByteArray& image = opened->bytes;
    for (const FieldRow& f : std::as_const(table_.fields)) {
        const QList<qint64> at = offsets(f.control);
        const qint64 first = at.value(0, -1);
        bool held = true;
        for (qint64 offset : at)
            held = held && opened->holds(offset, f.codec.width);
        // Fields the file cannot hold are skipped.
        if (!held)
            continue;
        // A field with no offsets compares an empty text with its current one.
        const QString inFile = first >= 0 && first + f.codec.width <= image.size()
            ? f.codec.show(image.mid(first, f.codec.width))
            : QString();
        if (inFile != text(f.control))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- writing

QString EditSession::notKeptText(const savefile::RewriteResult& rewritten) const
{
    // Empty when the new file kept everything of the original.
    if (rewritten.notKept.isEmpty())
        return {};
    return QStringLiteral("\"%1\" was saved, but the new file could not keep %2.")
        .arg(QDir::toNativeSeparators(fileName_), rewritten.notKept.join(QStringLiteral(", ")));
}

savefile::RewriteResult EditSession::rewriteImage(const std::function<void(QByteArray&)>& patch,
                                                  const savefile::RewriteOptions& options, QByteArray* patched)
{
    const QString shownName = QDir::toNativeSeparators(fileName_);
    if (retroarch::isLiveName(fileName_))
        return rewriteLive(patch, patched);
    // The load found another emulator's state at this path; a file that has since become native is
    // refused, because the offsets in use were set for the foreign one.
    const bool keptForeign = image_ && !image_->native && readPath_ == fileName_;
    std::optional<fileadapters::FileImage> used;
    const auto patchFile = [&](QByteArray& file, bool asExpected) -> QString {
        // asExpected is always false when no expected read was given, so apply() and any save
        // without Ask open the file again from its current bytes.
        if (asExpected) {
            // The file is as the load read it: its image is the one kept.
            used = image_;
        } else {
            // The file's shape is taken from the disk as it is now: a state that could not
            // be decoded at load (or became another emulator's since) never gets native
            // offsets.
            fileadapters::Opened now = fileadapters::open(file, table_.declared(), fileName_);
            if (!now.image || (keptForeign && now.image->native))
                return QStringLiteral("\"%1\" is not a savestate this program can read%2. Nothing was written.")
                    .arg(shownName, now.error.isEmpty() ? QString() : QStringLiteral(": ") + now.error);
            used = std::move(now.image);
        }
        // A non-empty readOnly is the reason this format cannot be written.
        if (!used->readOnly.isEmpty())
            return QStringLiteral("\"%1\" (a %2) cannot be changed: %3. Nothing was written.")
                .arg(shownName, used->format, used->readOnly);
        if (used->native) {
            // A save never makes the file longer (an emulator refuses a state of the wrong
            // size): what a copy or a fill would write past its end is not written. (When
            // only the file's head is in memory, its end is further on.)
            const qsizetype before = file.size();
            patch(file);
            // Growth is cut back only when the bytes in memory reach the size read at load.
            // Example: a 300-byte file grown to 320 returns to 300; with only the head of a larger
            // file in memory, before is below read_.size and nothing is cut.
            if (file.size() > before && before >= read_.size)
                file.truncate(before);
            used->bytes = file;
            *patched = file;
            return {};
        }
        // Another emulator's state takes only what its regions hold; checked before
        // anything, the ".bak" copy included, is written.
        QByteArray image = used->bytes;
        patch(image);
        const QByteArray& before = used->bytes;
        // The size must stay the same, and every changed byte must lie in a region the state
        // holds. Example: a change at byte 5 where holds(5, 1) is false refuses the save.
        bool outside = image.size() != before.size();
        for (qsizetype i = 0; !outside && i < image.size(); ++i)
            outside = image[i] != before[i] && !used->holds(i, 1);
        if (outside)
            return QStringLiteral("This save would change bytes that \"%1\" (a %2) does not hold. Nothing was written.")
                .arg(shownName, used->format);
        // The file's bytes become the re-encoded state, while the image keeps the decoded form.
        file = used->encode(image);
        used->bytes = image;
        *patched = image;
        return {};
    };
    savefile::RewriteOptions whole = options;
    if (table_.machine) {
        // Another emulator's state is decoded whole, never from its first part alone.
        const fileadapters::Declared declared = table_.declared();
        // A native head is enough (0); a foreign state is taken whole up to kMaxInflated.
        whole.wholeFileUpTo = [declared](const QByteArray& head) {
            return fileadapters::recognise(head, declared).native ? 0 : fileadapters::kMaxInflated;
        };
    }
    const savefile::RewriteResult rewritten = savefile::rewriteOrRefuse(fileName_, patchFile, whole);
    if (rewritten.ok()) {
        // The file is now as this session wrote it: a later save compares against that.
        read_ = rewritten.written;
        readPath_ = fileName_;
        // used is set inside patchFile, which ran on this successful path.
        image_ = std::move(used);
        foreignFormat_ = image_->native ? QString() : image_->format;
    }
    return rewritten;
}

savefile::RewriteResult EditSession::rewriteLive(const std::function<void(QByteArray&)>& patch, QByteArray* patched)
{
    savefile::RewriteResult result;
    // A live write needs a live image loaded from this same name.
    if (!image_ || readPath_ != fileName_ || !read_.ok()) {
        result.error = QStringLiteral("\"%1\" was not read from RetroArch: load it first. Nothing was written.").arg(fileName_);
        return result;
    }
    QByteArray image = image_->bytes;
    patch(image);
    // The same check as for a foreign state: the same length, and changes only where the console
    // memory is reached.
    bool outside = image.size() != image_->bytes.size();
    for (qsizetype i = 0; !outside && i < image.size(); ++i)
        outside = image[i] != image_->bytes[i] && !image_->holds(i, 1);
    if (outside) {
        result.error = QStringLiteral("This save would change bytes outside the console memory \"%1\" reaches. Nothing "
                                      "was written.")
                           .arg(fileName_);
        return result;
    }
    QString why;
    const std::optional<retroarch::Endpoint> endpoint = retroarch::parseName(fileName_, &why);
    if (endpoint) {
        retroarch::Connection connection(*endpoint);
        // Only the difference between the old and the new image is sent.
        why = retroarch::writeChanges(connection, table_.declared(), image_->bytes, image);
    }
    if (!why.isEmpty()) {
        result.error = QStringLiteral("The running game (\"%1\") could not be changed: %2.").arg(fileName_, why);
        return result;
    }
    // The image is updated only after RetroArch took the changes.
    image_->bytes = image;
    *patched = image;
    // The read record comes back unchanged, and rewriteImage() does not replace read_ on the live
    // path.
    result.written = read_;
    return result;
}
