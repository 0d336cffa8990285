#include "core/session.h"

#include "core/savefile.h"

#include <QDir>

EditSession::EditSession(FieldTable table)
    : table_(std::move(table))
{
    for (const FieldRow& f : table_.fields)
        state_.insert(f.control, State{f.offsets, {}, {}, {}});
}

const FieldRow* EditSession::field(const QString& control) const
{
    for (const FieldRow& f : table_.fields)
        if (f.control == control)
            return &f;
    return nullptr;
}

QString EditSession::fieldName(const QString& control) const
{
    const FieldRow* f = field(control);
    return f && !f->label.isEmpty() ? f->label : control;
}

QList<qint64> EditSession::offsets(const QString& control) const
{
    return state_.value(control).offsets;
}

void EditSession::setOffsets(const QString& control, const QList<qint64>& offsets)
{
    if (state_.contains(control))
        state_[control].offsets = offsets;
}

qint64 EditSession::bytesNeeded() const
{
    qint64 end = 0;
    for (const FieldRow& f : table_.fields)
        for (qint64 offset : state_.value(f.control).offsets)
            end = qMax(end, offset + f.codec.width);
    return end;
}

void EditSession::runFileAccessStep()
{
    if (table_.beforeFileAccess)
        table_.beforeFileAccess(*this);
}

// ---------------------------------------------------------------- reading

std::optional<savefile::ReadResult> EditSession::readForeign()
{
    foreignFormat_.clear();
    if (!table_.machine)
        return std::nullopt;
    const savefile::ReadResult head = savefile::read(fileName_, stateformats::kHeadSize);
    if (!head.ok() || !stateformats::mayBeForeign(head.bytes))
        return std::nullopt;
    savefile::ReadResult whole = savefile::read(fileName_, stateformats::kMaxInflated + 1);
    if (!whole.ok())
        return whole;
    if (whole.bytes.size() > stateformats::kMaxInflated) {
        whole.error = QStringLiteral("\"%1\" is too large to be a savestate.").arg(QDir::toNativeSeparators(fileName_));
        return whole;
    }
    const stateformats::Recognition r = stateformats::decode(*table_.machine, whole.bytes);
    if (!r.error.isEmpty()) {
        whole.error = QStringLiteral("\"%1\" cannot be read: %2.").arg(QDir::toNativeSeparators(fileName_), r.error);
        return whole;
    }
    if (!r.decoded)
        return std::nullopt;
    foreignFormat_ = r.decoded->name;
    whole.bytes = r.decoded->image;
    return whole;
}

bool EditSession::unavailable(const QString& control) const
{
    if (!isForeignState() || !table_.machine)
        return false;
    const FieldRow* f = field(control);
    if (!f)
        return false;
    const stateformats::Window window = stateformats::nativeWorkRam(*table_.machine);
    for (qint64 offset : offsets(control))
        if (!window.contains(offset, f->codec.width))
            return true;
    return false;
}

EditSession::LoadResult EditSession::load()
{
    for (State& st : state_) {
        st.loadedText.clear();
        st.loadedBytes.clear();
        st.text.clear();
    }
    LoadResult result;
    // The format is known before the file-access step runs: a game may lay its fields out
    // by the kind of file.
    const std::optional<savefile::ReadResult> foreign = readForeign();
    runFileAccessStep();
    const savefile::ReadResult file = foreign ? *foreign : savefile::read(fileName_, bytesNeeded());
    if (!file.ok()) {
        result.error = file.error;
        return result;
    }
    result.fileSize = file.bytes.size();
    for (const FieldRow& f : table_.fields) {
        State& st = state_[f.control];
        const qint64 first = st.offsets.value(0, -1);
        if (unavailable(f.control))
            continue;
        if (first >= 0 && first + f.codec.width <= file.bytes.size()) {
            st.loadedBytes = file.bytes.mid(first, f.codec.width);
            st.loadedText = f.codec.show(st.loadedBytes);
        } else {
            result.shortFile = result.shortFile || first >= 0;
        }
        st.text = st.loadedText;
    }
    return result;
}

QString EditSession::shortFileMessage(const LoadResult& result) const
{
    return QStringLiteral("\"%1\" is shorter than this editor expects (%2 bytes, %3 needed). The fields past its "
                          "end are left empty and are not written unless you fill them in.")
        .arg(QDir::toNativeSeparators(fileName_), QString::number(result.fileSize), QString::number(bytesNeeded()));
}

// ---------------------------------------------------------------- texts

bool EditSession::holds(const QString& control) const
{
    return !state_.value(control).loadedBytes.isEmpty();
}

QString EditSession::loadedText(const QString& control) const
{
    return state_.value(control).loadedText;
}

QString EditSession::text(const QString& control) const
{
    return state_.value(control).text;
}

void EditSession::setText(const QString& control, const QString& text)
{
    if (state_.contains(control))
        state_[control].text = text;
}

bool EditSession::isChanged(const QString& control) const
{
    const State st = state_.value(control);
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
    const State& st = state_[f.control];
    if (f.codec.storeOver && !st.loadedBytes.isEmpty())
        return f.codec.storeOver(st.text, st.loadedBytes, why);
    return f.codec.store(st.text, why);
}

std::optional<EditSession::Refusal> EditSession::validate() const
{
    for (const FieldRow& f : table_.fields) {
        if (!isChanged(f.control))
            continue;
        if (unavailable(f.control))
            return Refusal{f.control, QStringLiteral("\"%1\" cannot be saved: %2 holds no such value. Nothing was "
                                                     "written to \"%3\".")
                                          .arg(fieldName(f.control), foreignFormat_, QDir::toNativeSeparators(fileName_))};
        QString why;
        if (!storedBytes(f, &why)) {
            return Refusal{f.control, QStringLiteral("\"%1\" cannot be saved: %2. Nothing was written to \"%3\".")
                                          .arg(fieldName(f.control), why, QDir::toNativeSeparators(fileName_))};
        }
    }
    return std::nullopt;
}

EditSession::SaveResult EditSession::save(bool backup)
{
    SaveResult result;
    if (fileName_.isEmpty()) {
        result.status = SaveResult::Status::Failed;
        result.message = QStringLiteral("No file is open.");
        return result;
    }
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
    for (const FieldRow& f : table_.fields) {
        if (!isChanged(f.control))
            continue;
        QString why;
        writes.append({f.control, offsets(f.control), *storedBytes(f, &why)});
    }
    QList<std::function<void(QByteArray&)>> fills;
    for (const ArmingRow& a : table_.arming)
        if (armed_.contains(a.control) && a.fill)
            fills.append(a.fill);

    const auto patch = [&](QByteArray& image) {
        for (const auto& fill : fills)
            fill(image);
        for (const Write& w : writes)
            for (qint64 offset : w.offsets)
                for (qsizetype i = 0; i < w.bytes.size(); ++i) {
                    if (offset + i >= image.size())
                        image.resize(offset + i + 1, '\0');
                    image[offset + i] = w.bytes[i];
                }
        if (table_.afterFields)
            table_.afterFields(*this, image);
    };
    // The file's shape is taken from the disk as it is now: a state that could not be
    // decoded at load (or became another emulator's since) never gets native offsets.
    bool foreign = isForeignState();
    if (!foreign && table_.machine) {
        const savefile::ReadResult head = savefile::read(fileName_, stateformats::kHeadSize);
        foreign = head.ok() && stateformats::mayBeForeign(head.bytes);
    }
    const QString error = foreign ? rewriteForeign(patch, backup) : savefile::rewrite(fileName_, patch, backup);
    if (!error.isEmpty()) {
        result.status = SaveResult::Status::Failed;
        result.message = error;
        return result;
    }
    for (const Write& w : writes) {
        State& st = state_[w.control];
        st.loadedText = st.text;
        st.loadedBytes = w.bytes;
    }
    result.fieldsWritten = int(writes.size());
    result.fillsApplied = int(fills.size());
    return result;
}

// Another emulator's state is decoded again as it is on disk now, patched in its native
// image, and encoded in the shape it was read. A fill or step that would change bytes
// outside the work RAM the state holds is refused: those bytes have no place in the file.
QString EditSession::rewriteForeign(const std::function<void(QByteArray&)>& patch, bool backup)
{
    const stateformats::Machine machine = *table_.machine;
    const QString shownName = QDir::toNativeSeparators(fileName_);
    return savefile::rewriteChecked(
        fileName_,
        [&](QByteArray& file) -> QString {
            const stateformats::Recognition r = stateformats::decode(machine, file);
            if (!r.decoded)
                return QStringLiteral("\"%1\" is not a savestate this program can read%2. Nothing was written.")
                    .arg(shownName, r.error.isEmpty() ? QString() : QStringLiteral(": ") + r.error);
            QByteArray image = r.decoded->image;
            patch(image);
            const stateformats::Window window = stateformats::nativeWorkRam(machine);
            const QByteArray& before = r.decoded->image;
            bool outside = image.size() != before.size();
            for (qsizetype i = 0; !outside && i < image.size(); ++i)
                outside = image[i] != before[i] && !window.contains(i, 1);
            if (outside)
                return QStringLiteral("This save would change bytes that \"%1\" (a %2) does not hold. Nothing was "
                                      "written.")
                    .arg(shownName, r.decoded->name);
            file = r.decoded->encode(image);
            return QString();
        },
        backup);
}

bool EditSession::differsFromFile()
{
    if (fileName_.isEmpty())
        return false;
    const std::optional<savefile::ReadResult> foreign = readForeign();
    runFileAccessStep();
    const savefile::ReadResult file = foreign ? *foreign : savefile::read(fileName_, bytesNeeded());
    if (!file.ok())
        return false;
    for (const FieldRow& f : table_.fields) {
        if (unavailable(f.control))
            continue;
        const qint64 first = offsets(f.control).value(0, -1);
        const QString inFile = first >= 0 && first + f.codec.width <= file.bytes.size()
            ? f.codec.show(file.bytes.mid(first, f.codec.width))
            : QString();
        if (inFile != text(f.control))
            return true;
    }
    return false;
}
