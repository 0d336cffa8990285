// The numeric text field's clamp applied to a line edit; the rules themselves are in
// core/numericrules.h.
#pragma once

#include "core/numericrules.h"

class QLineEdit;

// Rewrites the box's text through ClampToMax and puts the caret at its end; an empty
// box is left alone.
void LimitTextBox(QLineEdit& box, qint32 maximum);
