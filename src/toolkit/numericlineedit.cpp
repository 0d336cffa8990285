#include "toolkit/numericlineedit.h"

#include "toolkit/numericfield.h"

#include <QKeyEvent>

NumericLineEdit::NumericLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &NumericLineEdit::clampAfterEdit);
}

void NumericLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (keyFilter_) {
        // Control combinations (Ctrl+C/V/X arrive as characters 3, 22, 24) produce a
        // character code and are swallowed like any other non-digit; on platforms that
        // report no text for them the modifier tells.
        const bool controlChord = (event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A
            && event->key() <= Qt::Key_Z;
        const QString text = event->text();
        if (controlChord) {
            event->accept();
            return;
        }
        if (!text.isEmpty()) {
            int code = text.at(0).unicode();
            NumbersOnly(code);
            if (code == 0) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void NumericLineEdit::clampAfterEdit()
{
    if (!maximum_)
        return;
    if (limitOn_ && !limitOn_())
        return;
    LimitTextBox(*this, *maximum_);
}
