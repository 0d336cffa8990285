// The binder between an editor's field controls and their texts. Each kind of control has
// one accessor (get the text, set it without emitting the control's own signals, hear
// it change), looked up once when the control is bound. A control of a game's own kind
// declares its accessor with setOwnAccess when it is made.
//
// A bound control knows its field and the text it showed right after the last read,
// and marks itself (bold italics, see comforts::markChanged) whenever its text differs
// from that: a keystroke looks at its own control only, never at every field.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// How the frame reads and sets one kind of control.
class ControlAccess {
public:
    virtual ~ControlAccess() = default;
    // The text the control shows ("1"/"0" for a check box).
    virtual QString text(const QWidget* control) const = 0;
    // Shows text; the control's own signals stay silent.
    virtual void setText(QWidget* control, const QString& text) const = 0;
    // Calls changed whenever the control's text changes (by the user or the program),
    // for as long as both control and context live.
    virtual void watch(QWidget* control, QObject* context, const std::function<void()>& changed) const = 0;
};

// A game's own control: its accessor, kept with the control and found before the
// standard kinds'.
void setOwnAccess(QWidget* control, std::shared_ptr<const ControlAccess> access);

// The accessor for control: its own, else by kind (line edits, labels, combo boxes,
// check boxes); nullptr for any other widget.
const ControlAccess* accessFor(const QWidget* control);

class Binder {
public:
    // Whether a bound control marks itself; a window without the comforts leaves the
    // font alone.
    explicit Binder(bool marks = true)
        : marks_(marks)
    {
    }

    // Binds a field's control under its field id (its designer name). The control's
    // text now counts as read.
    void bind(const QString& field, QWidget* control, QObject* context);
    bool isBound(const QString& field) const { return slots_.contains(field); }
    // A bound field's place among the binder's fields, fixed once bound (-1: not bound).
    qsizetype slotOf(const QString& field) const { return slots_.value(field, -1); }
    QWidget* control(const QString& field) const;

    QString text(const QString& field) const;
    // Shows text in the field's control and marks it against what was read.
    void setText(const QString& field, const QString& text);

    // The field's control as it is now counts as what was read: its mark goes.
    void markAsRead(const QString& field);
    // Shows text in the control at slot (slotOf()) as what was read, in one step (no mark
    // comes and goes on the way); false when nothing is bound there.
    bool showAsReadAt(qsizetype slot, const QString& text);
    void markAllAsRead();
    QString shownAtRead(const QString& field) const
    {
        const qsizetype slot = slotOf(field);
        return slot < 0 ? QString() : entries_[slot].atRead;
    }

    bool isChanged(const QString& field) const
    {
        const qsizetype slot = slotOf(field);
        return slot >= 0 && entries_[slot].changed;
    }
    bool anyChanged() const { return changedCount_ > 0; }
    int changedCount() const { return changedCount_; }

    // After a field's mark is brought up to date (whether or not it changed), except for a
    // field shown as read that already showed that text, unmarked: nothing about it moved.
    std::function<void(const QString& field)> onMarked;
    // When anyChanged() turns.
    std::function<void(bool anyChanged)> onAnyChanged;

private:
    struct Entry {
        QString field;
        QPointer<QWidget> control;
        const ControlAccess* access = nullptr;
        QString atRead;
        bool changed = false;
    };
    // The entry of a slot whose control still lives; nullptr otherwise.
    const Entry* bound(qsizetype slot) const;
    void remark(qsizetype slot);
    void setChanged(Entry& e, bool changed);

    // The fields in the order they were first bound, and each one's place.
    std::vector<Entry> entries_;
    QHash<QString, qsizetype> slots_;
    int changedCount_ = 0;
    bool marks_ = true;
    bool showing_ = false; // showAsReadAt() is setting a control's text
};
