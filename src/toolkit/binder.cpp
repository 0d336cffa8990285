/*
 * Provides accessors for the standard kinds of control and the Binder, which keeps, for each
 * field, its control and the text the control showed at the last read. bind() picks an accessor
 * through accessFor(), preferring a game's own accessor stored as a named child of the control,
 * and connects the control's change signal to remark(). remark() compares the current text with
 * atRead and sets the mark through setChanged(), which keeps the count of marked fields and
 * reports only when anyChanged() turns. While showAsReadAt() writes to a control, showing_
 * silences remark().
 */
#include "toolkit/binder.h"

#include <QScopedValueRollback>

#include "toolkit/windowcomforts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Line edits, the numeric boxes among them.
class LineEditAccess : public ControlAccess {
public:
    // The static casts rely on accessFor() pairing this accessor only with QLineEdit controls.
    QString text(const QWidget* c) const override { return static_cast<const QLineEdit*>(c)->text(); }
    void setText(QWidget* c, const QString& text) const override
    {
        // The blocker silences textChanged until the end of scope, so watch()'s callback does not
        // run; Binder::setText calls remark() itself afterwards.
        const QSignalBlocker quiet(c);
        static_cast<QLineEdit*>(c)->setText(text);
    }
    void watch(QWidget* c, QObject* context, const std::function<void()>& changed) const override
    {
        QObject::connect(static_cast<QLineEdit*>(c), &QLineEdit::textChanged, context, changed);
    }
};

// A label has no signal of its own: only the program sets its text.
class LabelAccess : public ControlAccess {
public:
    QString text(const QWidget* c) const override { return static_cast<const QLabel*>(c)->text(); }
    // A QLabel emits no text signal, so nothing needs blocking.
    void setText(QWidget* c, const QString& text) const override { static_cast<QLabel*>(c)->setText(text); }
    void watch(QWidget*, QObject*, const std::function<void()>&) const override {}
};

class ComboAccess : public ControlAccess {
public:
    QString text(const QWidget* c) const override
    {
        const auto* combo = static_cast<const QComboBox*>(c);
        // A non-editable combo with no current item reports its placeholder. That placeholder is
        // the name setText() was given when the name was not in the list.
        return combo->currentIndex() < 0 && !combo->isEditable() ? combo->placeholderText() : combo->currentText();
    }
    void setText(QWidget* c, const QString& text) const override
    {
        auto* combo = static_cast<QComboBox*>(c);
        const QSignalBlocker quiet(combo);
        // The match is exact and case-sensitive, so a name that differs only in case counts as
        // outside the list.
        const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (combo->isEditable()) {
            // An editable combo shows the text as edit text even when it is not an item; an index
            // of -1 first clears the selection.
            combo->setCurrentIndex(index);
            combo->setEditText(text);
        } else {
            // A name outside the list shows as the placeholder of an empty selection.
            combo->setPlaceholderText(index < 0 ? text : QString());
            combo->setCurrentIndex(index);
        }
    }
    void watch(QWidget* c, QObject* context, const std::function<void()>& changed) const override
    {
        auto* combo = static_cast<QComboBox*>(c);
        QObject::connect(combo, &QComboBox::currentTextChanged, context, changed);
        // One change can emit both signals, so changed may run twice; remark() only recomputes the
        // mark, so running it again is harmless.
        QObject::connect(combo, &QComboBox::currentIndexChanged, context, changed);
    }
};

class CheckAccess : public ControlAccess {
public:
    QString text(const QWidget* c) const override
    {
        // Reads as "1" or "0". setText() checks the box only for exactly "1"; any other text
        // unchecks it.
        return static_cast<const QCheckBox*>(c)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    void setText(QWidget* c, const QString& text) const override
    {
        const QSignalBlocker quiet(c);
        static_cast<QCheckBox*>(c)->setChecked(text == u"1");
    }
    void watch(QWidget* c, QObject* context, const std::function<void()>& changed) const override
    {
        QObject::connect(static_cast<QCheckBox*>(c), &QCheckBox::toggled, context, changed);
    }
};

// Keeps a game's own accessor alive exactly as long as its control.
class OwnAccess : public QObject {
public:
    // Parented to the control, so Qt deletes it with the control, and that releases this holder's
    // share of the accessor.
    OwnAccess(QWidget* control, std::shared_ptr<const ControlAccess> access)
        : QObject(control)
        , access(std::move(access))
    {
        setObjectName(QStringLiteral("qb_own_access"));
    }
    std::shared_ptr<const ControlAccess> access;
};

} // namespace

void setOwnAccess(QWidget* control, std::shared_ptr<const ControlAccess> access)
{
    if (!control)
        return;
    // Any previous own accessor is deleted first, so a control holds at most one. Deleting the
    // nullptr findChild returns when there is none does nothing.
    delete control->findChild<OwnAccess*>(QStringLiteral("qb_own_access"), Qt::FindDirectChildrenOnly);
    new OwnAccess(control, std::move(access));
}

const ControlAccess* accessFor(const QWidget* control)
{
    // Stateless shared instances with static lifetime, so the pointers handed out stay valid until
    // the program exits.
    static const LineEditAccess lineEdit;
    static const LabelAccess label;
    static const ComboAccess combo;
    static const CheckAccess check;
    if (!control)
        return nullptr;
    // Only direct children are searched, so an own accessor set on a parent widget does not apply
    // to its children.
    if (auto* own = control->findChild<OwnAccess*>(QStringLiteral("qb_own_access"), Qt::FindDirectChildrenOnly))
        return own->access.get();
    if (qobject_cast<const QLineEdit*>(control))
        return &lineEdit;
    if (qobject_cast<const QLabel*>(control))
        return &label;
    if (qobject_cast<const QComboBox*>(control))
        return &combo;
    if (qobject_cast<const QCheckBox*>(control))
        return &check;
    // Any other widget gets nullptr, and bind() then leaves the field unbound.
    return nullptr;
}

void Binder::bind(const QString& field, QWidget* control, QObject* context)
{
    const ControlAccess* access = accessFor(control);
    if (!access)
        return;
    // A field keeps the slot of its first bind, and a rebind reuses it.
    qsizetype slot = slots_.value(field, -1);
    if (slot < 0) {
        slot = qsizetype(entries_.size());
        slots_.insert(field, slot);
        entries_.push_back({field, {}, nullptr, {}, false});
    }
    Entry& e = entries_[slot];
    // Clearing the old mark first keeps changedCount_ right and restores the old control's font
    // before the entry moves to the new control.
    if (e.changed)
        setChanged(e, false);
    e.control = control;
    e.access = access;
    e.atRead = access->text(control);
    // The callback captures the slot rather than a reference to the entry, because entries_ may
    // reallocate as later fields are bound.
    access->watch(control, context, [this, slot] { remark(slot); });
}

const Binder::Entry* Binder::bound(qsizetype slot) const
{
    // A control destroyed since binding leaves its QPointer null, so the entry counts as unbound
    // even though slotOf() still finds it.
    if (slot < 0 || slot >= qsizetype(entries_.size()) || !entries_[slot].control)
        return nullptr;
    return &entries_[slot];
}

QWidget* Binder::control(const QString& field) const
{
    const Entry* e = bound(slotOf(field));
    return e ? e->control.data() : nullptr;
}

QString Binder::text(const QString& field) const
{
    const Entry* e = bound(slotOf(field));
    return e ? e->access->text(e->control) : QString();
}

void Binder::setText(const QString& field, const QString& text)
{
    const qsizetype slot = slotOf(field);
    const Entry* e = bound(slot);
    if (!e)
        return;
    // The accessor keeps the control quiet, so the mark is updated here. For example, setting the
    // text back to what was read clears the mark.
    e->access->setText(e->control, text);
    remark(slot);
}

void Binder::markAsRead(const QString& field)
{
    const qsizetype slot = slotOf(field);
    if (!bound(slot))
        return;
    Entry& e = entries_[slot];
    e.atRead = e.access->text(e.control);
    remark(slot);
}

bool Binder::showAsReadAt(qsizetype slot, const QString& text)
{
    if (!bound(slot))
        return false;
    Entry& e = entries_[slot];
    // A control that already shows the text is left alone: a read again of a file that
    // holds what is shown (Cancel, a sibling window's write) touches only what differs, and
    // setting a line edit's text lays it out anew. Unmarked, nothing about it changes, so
    // onMarked is not called either.
    QString shown = e.access->text(e.control);
    if (shown == text && !e.changed) {
        e.atRead = std::move(shown); // unmarked: what it shows is what was read
        return true;
    }
    if (shown != text) {
        // The control's own change signal would mark the field against the old reading
        // (and the window refresh its tooltip) only for this to set both again.
        const QScopedValueRollback<bool> showing(showing_, true);
        e.access->setText(e.control, text);
        shown = e.access->text(e.control);
    }
    e.atRead = std::move(shown);
    // The mark clears, the count drops if the field was marked, and onMarked runs because
    // something moved.
    setChanged(e, false);
    if (onMarked)
        onMarked(e.field);
    return true;
}

void Binder::markAllAsRead()
{
    // Entries whose control is gone are skipped, and their changed flag is left as it is.
    for (Entry& e : entries_) {
        if (!e.control)
            continue;
        e.atRead = e.access->text(e.control);
        setChanged(e, false);
        if (onMarked)
            onMarked(e.field);
    }
}

void Binder::remark(qsizetype slot)
{
    // showing_ stops the remark a control's own signal would trigger while showAsReadAt() writes
    // to it.
    if (showing_ || !bound(slot))
        return;
    Entry& e = entries_[slot];
    setChanged(e, e.access->text(e.control) != e.atRead);
    if (onMarked)
        onMarked(e.field);
}

void Binder::setChanged(Entry& e, bool changed)
{
    // Only a real flip adjusts the count, so changedCount_ always equals the number of entries
    // marked changed.
    if (e.changed == changed)
        return;
    e.changed = changed;
    if (marks_)
        comforts::markChanged(e.control, changed);
    const bool before = changedCount_ > 0;
    changedCount_ += changed ? 1 : -1;
    // onAnyChanged fires only when the count crosses between 0 and 1. Going from 2 marked fields
    // to 1 says nothing, while going from 1 to 0 reports false.
    if (onAnyChanged && before != (changedCount_ > 0))
        onAnyChanged(changedCount_ > 0);
}
