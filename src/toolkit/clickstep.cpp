/*
 * Makes label or read-only text-box controls whose text a left click replaces with the result of a
 * step rule, plus one such rule, cycleUpTo. makeClickStepper builds the widget, attaches a
 * StepOnClick event filter owned by it, and replaces the widget's control access with a
 * StepperAccess that reads and writes through the access it had before. Text boxes report the new
 * text through their usual change signal; labels have none, so the filter calls every callback
 * that StepperAccess::watch registered.
 */
#include "toolkit/clickstep.h"

#include "toolkit/binder.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Parented to its widget, so it is deleted with it.
class StepOnClick : public QObject {
public:
    StepOnClick(QWidget* target, StepRule next)
        : QObject(target)
        , next_(std::move(next))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a left-button release steps; a press or another button leaves the text alone.
        if (event->type() != QEvent::MouseButtonRelease
            || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        if (auto* label = qobject_cast<QLabel*>(watched)) {
            label->setText(next_(label->text()));
            // A label says nothing when its text changes; the step tells whoever watches.
            for (const auto& changed : stepped)
                changed();
        } else if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            box->setText(next_(box->text()));
        }
        // Returning false lets the widget handle the release as usual.
        return false;
    }

public:
    // Change callbacks for labels, filled by StepperAccess::watch.
    QList<std::function<void()>> stepped;

private:
    StepRule next_;
};

// Read and set as the label or text box it is; a stepped label also reports its steps.
class StepperAccess : public ControlAccess {
public:
    StepperAccess(const ControlAccess* base, StepOnClick* steps)
        : base_(base)
        , steps_(steps)
    {
    }
    QString text(const QWidget* c) const override { return base_->text(c); }
    void setText(QWidget* c, const QString& text) const override { base_->setText(c, text); }
    void watch(QWidget* c, QObject* context, const std::function<void()>& changed) const override
    {
        base_->watch(c, context, changed);
        if (qobject_cast<QLabel*>(c))
            steps_->stepped.append([context = QPointer<QObject>(context), changed] {
                if (context)
                    changed();
            });
    }

private:
    const ControlAccess* base_;
    StepOnClick* steps_;
};

} // namespace

QWidget* makeClickStepper(StepControl kind, StepRule next)
{
    QWidget* w = nullptr;
    if (kind == StepControl::Label) {
        auto* label = new QLabel;
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
        w = label;
    } else {
        auto* box = new QLineEdit;
        box->setReadOnly(true);
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 8);
        w = box;
    }
    w->setCursor(Qt::PointingHandCursor);
    auto* steps = new StepOnClick(w, std::move(next));
    // The access is read before setOwnAccess replaces it, so the wrapper delegates to the widget's
    // usual label or text-box access.
    const ControlAccess* base = accessFor(w);
    setOwnAccess(w, std::make_shared<StepperAccess>(base, steps));
    return w;
}

QString cycleUpTo(int highest, const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Example with highest 4: "3" gives "4", "4" gives "1", "-2" or "x" gives "1", and "0" gives
    // "1".
    return ok && n >= 0 && n < highest ? QString::number(n + 1) : QStringLiteral("1");
}
