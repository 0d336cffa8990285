// "quillbyte open GAME [FILE]" in the window program: the editor's window, as the
// launcher would open it, loaded with FILE as Load would.
#pragma once

#include <QStringList>

class QTextStream;

namespace cli {

// Shows the editor's window (and loads FILE into it). Needs a QApplication with the window
// registry installed. Returns kOk when a window is showing.
int open(const QStringList& arguments, QTextStream& err);

} // namespace cli
