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
    QString text(const QWidget* c) const override { return static_cast<const QLineEdit*>(c)->text(); }
    void setText(QWidget* c, const QString& text) const override
    {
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
    void setText(QWidget* c, const QString& text) const override { static_cast<QLabel*>(c)->setText(text); }
    void watch(QWidget*, QObject*, const std::function<void()>&) const override {}
};

class ComboAccess : public ControlAccess {
public:
    QString text(const QWidget* c) const override
    {
        const auto* combo = static_cast<const QComboBox*>(c);
        return combo->currentIndex() < 0 && !combo->isEditable() ? combo->placeholderText() : combo->currentText();
    }
    void setText(QWidget* c, const QString& text) const override
    {
        auto* combo = static_cast<QComboBox*>(c);
        const QSignalBlocker quiet(combo);
        const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (combo->isEditable()) {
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
        QObject::connect(combo, &QComboBox::currentIndexChanged, context, changed);
    }
};

class CheckAccess : public ControlAccess {
public:
    QString text(const QWidget* c) const override
    {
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
    delete control->findChild<OwnAccess*>(QStringLiteral("qb_own_access"), Qt::FindDirectChildrenOnly);
    new OwnAccess(control, std::move(access));
}

const ControlAccess* accessFor(const QWidget* control)
{
    static const LineEditAccess lineEdit;
    static const LabelAccess label;
    static const ComboAccess combo;
    static const CheckAccess check;
    if (!control)
        return nullptr;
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
    return nullptr;
}

void Binder::bind(const QString& field, QWidget* control, QObject* context)
{
    const ControlAccess* access = accessFor(control);
    if (!access)
        return;
    Entry& e = entries_[field];
    if (e.changed)
        setChanged(e, false);
    e.control = control;
    e.access = access;
    e.atRead = access->text(control);
    access->watch(control, context, [this, field] { remark(field); });
}

QWidget* Binder::control(const QString& field) const
{
    return entries_.value(field).control;
}

QString Binder::text(const QString& field) const
{
    const auto it = entries_.constFind(field);
    if (it == entries_.cend() || !it->control)
        return {};
    return it->access->text(it->control);
}

void Binder::setText(const QString& field, const QString& text)
{
    const auto it = entries_.find(field);
    if (it == entries_.end() || !it->control)
        return;
    it->access->setText(it->control, text);
    remark(field);
}

void Binder::markAsRead(const QString& field)
{
    const auto it = entries_.find(field);
    if (it == entries_.end() || !it->control)
        return;
    it->atRead = it->access->text(it->control);
    remark(field);
}

bool Binder::showAsRead(const QString& field, const QString& text)
{
    const auto it = entries_.find(field);
    if (it == entries_.end() || !it->control)
        return false;
    {
        // The control's own change signal would mark the field against the old reading
        // (and the window refresh its tooltip) only for this to set both again.
        const QScopedValueRollback<bool> showing(showing_, true);
        it->access->setText(it->control, text);
    }
    it->atRead = it->access->text(it->control);
    setChanged(*it, false);
    if (onMarked)
        onMarked(field);
    return true;
}

void Binder::markAllAsRead()
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!it->control)
            continue;
        it->atRead = it->access->text(it->control);
        setChanged(*it, false);
        if (onMarked)
            onMarked(it.key());
    }
}

void Binder::remark(const QString& field)
{
    if (showing_)
        return;
    const auto it = entries_.find(field);
    if (it == entries_.end() || !it->control)
        return;
    setChanged(*it, it->access->text(it->control) != it->atRead);
    if (onMarked)
        onMarked(field);
}

void Binder::setChanged(Entry& e, bool changed)
{
    if (e.changed == changed)
        return;
    e.changed = changed;
    if (marks_)
        comforts::markChanged(e.control, changed);
    const bool before = changedCount_ > 0;
    changedCount_ += changed ? 1 : -1;
    if (onAnyChanged && before != (changedCount_ > 0))
        onAnyChanged(changedCount_ > 0);
}
