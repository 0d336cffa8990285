// The field table of an editor: every value it reads and writes, the bulk fills its
// arming buttons apply, and the game's own steps around file access. An editor's
// description builds one; the editing session, the window and the command line all work
// from it.
#pragma once

#include "core/codecs.h"
#include "core/fileadapters.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class EditSession;

struct FieldRow {
    QString control;          // designer name: "Text3", "Combo1", "Check1(2)"
    QString label;            // caption beside the control; names the field in messages unless messageName does
    QList<qint64> offsets;    // read from the first, written to all
    Codec codec;
    std::optional<qint32> max; // typing maximum (clamped while Limit is on)
    int page = 0;             // tab index
    QString labelName;        // designer name of the label, when the description gives one
    QString id;               // command-line name; derived from the label when empty (fieldids.h)
    // The field's name in messages where the caption alone is ambiguous or cryptic (one of
    // many units' "Class", a caption of "/"); empty: the label.
    QString messageName;
    // Where the window shows it: a combo box without a list that the value is typed into,
    // instead of the usual control for its kind.
    bool inComboBox = false;
    // The most characters the box takes when typed into (0: no limit); a longer stored
    // value is still shown whole.
    int typingLength = 0;
    // The caption the window shows beside the control where it is shorter than the label
    // (a row name under a column head); empty: the label.
    QString caption;
    // What the control shows until a file is read ("Load a File!!"); empty: nothing.
    QString textBeforeFile;
    // The control whose row this field's caption and control join, at its right ("HP [ ] / [ ]");
    // empty: a row of its own.
    QString beside;
    // A choice's list starts empty in the window (a command of the game fills it); the
    // value is shown and stored as ever.
    bool listFilledLater = false;
};

// A command button that arms and disarms a fill (its caption shows "OK!" while armed).
// While it is armed, every save first applies fill to the file's bytes.
struct ArmingRow {
    QString control;
    QString caption;
    std::function<void(QByteArray& image)> fill;
    int page = 0;
    QString focusAfterToggle; // control that takes the focus after a click, if any
    QString id;               // command-line name; derived from the caption when empty
    // Armed by a check box captioned caption instead of a button; every read of the file
    // clears it.
    bool checkBox = false;
    // The control whose row the button joins, at its right; empty: a row of its own.
    QString beside;
    // Another arming button that a click arming this one disarms, in the window.
    QString disarms;
};

struct FieldTable {
    QList<FieldRow> fields;   // read and written in this order
    QList<ArmingRow> arming;  // fills run in this order, before the fields

    // Runs before every read and every write of the file (e.g. to choose offsets by the
    // file's kind).
    std::function<void(EditSession&)> beforeFileAccess;
    // The console whose savestates the offsets are written for (ZSNES layout for the Super
    // Nintendo, Genecyst for the Genesis; on the Game Boy and the NES the native format
    // says whose). When set, other emulators' states of that console are opened through
    // their work RAM (fileadapters.h), and so are the battery saves of the games that
    // have an adapter; unset for every other kind of file.
    std::optional<fileadapters::Machine> machine;
    // The editor's own savestate kind: a ZSNES or Genecyst file without its header gets a
    // notice ("does not look like a ZSNES savestate"), nothing more.
    fileadapters::NativeFormat nativeFormat = fileadapters::NativeFormat::None;

    fileadapters::Declared declared() const { return {machine, nativeFormat}; }
    // Extra bytes a save writes after the fields (e.g. a checksum), on the patched image.
    std::function<void(const EditSession&, QByteArray& image)> afterFields;
    // The bytes afterFields may change (e.g. where the checksum is kept).
    QList<qint64> afterFieldsOffsets;
};
