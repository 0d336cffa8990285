#include "toolkit/clickstep.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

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
        if (event->type() != QEvent::MouseButtonRelease
            || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        if (auto* label = qobject_cast<QLabel*>(watched))
            label->setText(next_(label->text()));
        else if (auto* box = qobject_cast<QLineEdit*>(watched))
            box->setText(next_(box->text()));
        return false;
    }

private:
    StepRule next_;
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
    new StepOnClick(w, std::move(next));
    return w;
}

QString cycleUpTo(int highest, const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 0 && n < highest ? QString::number(n + 1) : QStringLiteral("1");
}
