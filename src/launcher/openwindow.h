// "quillbyte open GAME [FILE]" in the window program: the editor's window, as the
// launcher would open it, loaded with FILE as Load would.
#pragma once

#include <QStringList>

class QTextStream;

namespace cli {

// Shows the editor's window (and loads FILE into it). Needs a QApplication with the window
// registry installed. Returns kOk when a window is showing.
int open(const QStringList& arguments, QTextStream& err);

// "quillbyte FILE..." (the desktop's "Open With"): each file opens in the editor whose
// kinds of file fit it; where several fit, the user picks one from a short list (Cancel
// skips the file). Returns kOk when a window is showing; the launcher shows when none is.
int openFiles(const QStringList& arguments, QTextStream& err);

} // namespace cli
