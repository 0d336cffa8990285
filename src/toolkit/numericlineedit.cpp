#include "toolkit/numericlineedit.h"

#include "toolkit/numericfield.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

NumericLineEdit::NumericLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &NumericLineEdit::clampAfterEdit);
}

bool NumericLineEdit::exceedsTypingLength(const QString& inserted) const
{
    if (typingLength_ <= 0 || inserted.isEmpty())
        return false;
    return text().size() - selectedText().size() + inserted.size() > typingLength_;
}

void NumericLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (typingLength_ > 0) {
        const QString typed = event->text();
        const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
        const QString inserted = event->matches(QKeySequence::Paste) && QGuiApplication::clipboard()
            ? QGuiApplication::clipboard()->text()
            : printable ? typed : QString();
        if (exceedsTypingLength(inserted)) {
            event->accept();
            return;
        }
    }
    if (keyFilter_) {
        // Control combinations (Ctrl+C/V/X arrive as characters 3, 22, 24) produce a
        // character code and are swallowed like any other non-digit; on platforms that
        // report no text for them the modifier tells.
        const bool controlChord = (event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A
            && event->key() <= Qt::Key_Z;
        const QString text = event->text();
        // Select all, undo and redo edit the box without typing a character, so the
        // digits-only rule holds.
        if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Undo)
            || event->matches(QKeySequence::Redo)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // Shift+Insert pastes without producing a character; a keyboard paste is refused
        // like Ctrl+V.
        if (controlChord || event->matches(QKeySequence::Paste)) {
            event->accept();
            return;
        }
        // X11 reports the Delete key with the text DEL (127): an editing key like the arrows,
        // not a typed character, so the filter must not see it.
        if (!text.isEmpty() && text.at(0) != QChar(0x7F)) {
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
