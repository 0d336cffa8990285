#include "toolkit/numericfield.h"

#include <QLineEdit>

void LimitTextBox(QLineEdit& box, qint32 maximum)
{
    const QString text = box.text();
    if (text.isEmpty())
        return;
    const QString clamped = ClampToMax(text, maximum);
    if (clamped != text)
        box.setText(clamped);
    box.setCursorPosition(int(clamped.size()));
}
