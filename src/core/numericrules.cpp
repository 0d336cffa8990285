/*
 * Digit-only key filtering and clamping of numeric field text to a maximum.
 */
#include "core/numericrules.h"

#include <limits>

void NumbersOnly(int& keyCode)
{
    if (keyCode >= '0' && keyCode <= '9')
        return;
    if (keyCode != 8)
        keyCode = 0;
}

QString ClampToMax(const QString& valueText, qint32 maximum)
{
    if (valueText.isEmpty())
        return {};
    bool ok = false;
    const qint64 value = valueText.toLongLong(&ok);
    bool digitsOnly = true;
    for (QChar c : valueText)
        digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    // A sign, space or other non-digit fails digitsOnly even where toLongLong succeeds, so "-5"
    // and "+5" both give the maximum.
    if (!ok || !digitsOnly || value > std::numeric_limits<qint32>::max() || value > maximum)
        return QString::number(maximum);
    return QString::number(value);
}
