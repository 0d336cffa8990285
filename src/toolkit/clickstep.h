// Controls whose value the user steps by clicking on them: a label that cycles a level
// from 1 to its highest value, a read-only box that flips between "Yes" and "No". The
// frame reads and sets them like any label or text box.
#pragma once

#include <QString>
#include <functional>

class QWidget;

using StepRule = std::function<QString(const QString& text)>;

enum class StepControl { Label, TextBox };

// A label or read-only text box whose text becomes next(text) on each click.
QWidget* makeClickStepper(StepControl kind, StepRule next);

// The step of a value that cycles from 1 to highest: a number from 0 to highest - 1
// goes up by one; highest, and anything else (a larger stored value, no number), goes
// back to 1, so the cycle never leaves what a byte can hold.
QString cycleUpTo(int highest, const QString& text);
