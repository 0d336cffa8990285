// A text box that takes at most so many typed characters, while a longer text set by a
// read (a stored money value of four digits in a box of three) is still shown in full.
// QLineEdit's maximum length would cut such a text.
#pragma once

class QLineEdit;

void setTypedMaxLength(QLineEdit& box, int characters);
