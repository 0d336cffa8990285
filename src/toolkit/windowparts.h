// What a game adds to its windows beyond their descriptions: quirks about its widgets, and
// windows it builds itself. They live in the game's window file
// (src/editors/<console>/<game>window.cpp), which registers them once at start-up:
//
//   const windowparts::Quirks quirks({QStringLiteral("Zelda")}, [](const QString&) {
//       WindowQuirks q;
//       q.afterBuild = [](EditorWindow& w) { ... };
//       return q;
//   });
//   const windowparts::Window about(QStringLiteral("PS4about"), [] { return new AboutWindow; });
//
// The game's description (its other file) stays free of widgets, so the command line
// links it without the widget libraries.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class EditorWindow;
class QWidget;
struct FieldRow;

// What went wrong, for an editor that reports failures in a box of its own.
enum class Failure { Read, Refused, Write };

struct WindowQuirks {
    // A game's own control for a field (a label clicked to step its value); nullptr builds
    // the usual control for the field's codec.
    std::function<QWidget*(const FieldRow&)> makeControl;
    // Runs after the widgets are built.
    std::function<void(EditorWindow&)> afterBuild;
    // Shows a failed read or save, or a field a save refused (control), instead of the
    // frame's box.
    std::function<void(EditorWindow&, Failure, const QString& control, const QString& message)> failureBox;
};

namespace windowparts {

using Factory = std::function<QWidget*()>;
// A window that opens on a file it is given ("quillbyte open GAME FILE"); an empty name:
// its usual file.
using FileFactory = std::function<QWidget*(const QString& file)>;

// Registers the quirks of the described windows named windows; make receives the name of
// the window being built.
struct Quirks {
    Quirks(const QStringList& windows, std::function<WindowQuirks(const QString& window)> make);
};

// Registers a window the game builds itself, by designer name.
struct Window {
    Window(const QString& name, Factory create);
    Window(const QString& name, FileFactory createOn);
};

// The quirks registered for a described window; none when there are none.
WindowQuirks quirksFor(const QString& window);
// Every window registered by a game's window file.
const std::map<QString, FileFactory>& windows();

} // namespace windowparts
