// What a game adds to its windows beyond their descriptions: quirks about its widgets, and
// windows it builds itself. They live in the game's window file
// (src/editors/<console>/<game>window.cpp), which registers them once at start-up:
//
//   const windowparts::Quirks quirks({QStringLiteral("Zelda")}, [](const QString&) {
//       WindowQuirks q;
//       q.afterBuild = [](WindowContext& w) { ... };
//       return q;
//   });
//   const windowparts::Window about(QStringLiteral("PS4about"), [] { return new AboutWindow; });
//
// The game's description (its other file) stays free of widgets, so the command line
// links it without the widget libraries.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class EditorWindow;
class QAction;
class QPushButton;
class QWidget;
struct EditorDescription;
struct FieldRow;

// What a game's window file reaches of a window: its description, its fields and controls
// by designer name, the file commands (save, switch to another part window), places to
// add commands of its own (a button, a menu item, a group below a page's rows), and the
// window as the parent of its dialogs and the owner of its connections. Not the frame's
// layouts, captions or editing session. It lives as long as its window.
class WindowContext {
public:
    explicit WindowContext(EditorWindow& window) : w_(window) {}

    const EditorDescription& description() const;
    QString fieldText(const QString& control) const;
    void setFieldText(const QString& control, const QString& text);
    QWidget* control(const QString& name) const;
    template <class T>
    T* controlAs(const QString& name) const
    {
        return qobject_cast<T*>(control(name));
    }

    QString fileName() const;
    // Saves as the window's Save does; false when refused, cancelled or failed.
    bool save();
    // Closes this part window and opens the named one on the same file.
    void switchTo(const QString& window);

    // A menu item (its menu is created before Help when missing; an empty itemName adds a
    // separator) and a command button beside the window's own, by designer name.
    QAction* addMenuItem(const QString& menuName, const QString& menuCaption, const QString& itemName,
                         const QString& caption);
    QPushButton* addCommandButton(const QString& name, const QString& caption);
    // A group of the game's own controls across a page, below its rows.
    void addBelowRows(int page, QWidget* widget);

    QWidget* window() const;

private:
    EditorWindow& w_;
};

// What went wrong, for an editor that reports failures in a box of its own.
enum class Failure { Read, Refused, Write };

struct WindowQuirks {
    // A game's own control for a field (a label clicked to step its value); nullptr builds
    // the usual control for the field's codec.
    std::function<QWidget*(const FieldRow&)> makeControl;
    // Runs after the widgets are built.
    std::function<void(WindowContext&)> afterBuild;
    // Shows a failed read or save, or a field a save refused (control), instead of the
    // frame's box.
    std::function<void(WindowContext&, Failure, const QString& control, const QString& message)> failureBox;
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
