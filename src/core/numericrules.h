// Rules of the numeric text fields: only digits and backspace can be typed, and while
// the window's Limit switch is on every change is clamped to the field's maximum.
#pragma once

#include <QString>
#include <QtGlobal>

// Key filter: leaves the character codes of "0".."9" and backspace (8); sets every
// other code to 0, which swallows the key.
void NumbersOnly(int& keyCode);

// The decimal text of the number in valueText, or of maximum when it is greater.
// Empty text stays empty. Digit runs too long for a 32-bit integer, and text that is
// no number at all, count as greater than any maximum.
QString ClampToMax(const QString& valueText, qint32 maximum);
