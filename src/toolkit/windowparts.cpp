/*
 * WindowContext forwards each call to its EditorWindow. The windowparts tables collect what the
 * games register: Quirks and Window objects defined at namespace scope write into function-local
 * maps while statics are constructed. quirksFor and windows() read these maps later, when windows
 * are built or listed. Registering a name again replaces the earlier entry.
 */
#include "toolkit/windowparts.h"

#include "toolkit/editorwindow.h"

const EditorDescription& WindowContext::description() const
{
    return w_.description();
}

QString WindowContext::fieldText(const QString& control) const
{
    return w_.fieldText(control);
}

void WindowContext::setFieldText(const QString& control, const QString& text)
{
    w_.setFieldText(control, text);
}

QWidget* WindowContext::control(const QString& name) const
{
    return w_.control(name);
}

QString WindowContext::fileName() const
{
    return w_.fileName();
}

bool WindowContext::save()
{
    return w_.save();
}

void WindowContext::switchTo(const QString& window)
{
    w_.switchTo(window);
}

QAction* WindowContext::addMenuItem(const QString& menuName, const QString& menuCaption, const QString& itemName,
                                    const QString& caption)
{
    return w_.addMenuItem(menuName, menuCaption, itemName, caption);
}

QPushButton* WindowContext::addCommandButton(const QString& name, const QString& caption)
{
    return w_.addCommandButton(name, caption);
}

void WindowContext::addBelowRows(int page, QWidget* widget)
{
    w_.addBelowRows(page, widget);
}

QWidget* WindowContext::window() const
{
    // The EditorWindow itself, returned as its QWidget base.
    return &w_;
}

namespace windowparts {
namespace {

// Filled while static objects are constructed, so both live in functions: the order in
// which translation units initialise is unspecified.
std::map<QString, std::function<WindowQuirks(const QString&)>>& quirkTable()
{
    static std::map<QString, std::function<WindowQuirks(const QString&)>> t;
    return t;
}

std::map<QString, FileFactory>& windowTable()
{
    static std::map<QString, FileFactory> t;
    return t;
}

} // namespace

Quirks::Quirks(const QStringList& windows, std::function<WindowQuirks(const QString& window)> make)
{
    // Each named window gets its own copy of make; a name registered twice keeps the last maker.
    for (const QString& w : windows)
        quirkTable()[w] = make;
}

Window::Window(const QString& name, Factory create)
{
    // Wrapped so that both kinds share one FileFactory table; the file argument is ignored.
    windowTable()[name] = [create = std::move(create)](const QString&) { return create(); };
}

Window::Window(const QString& name, FileFactory createOn)
{
    windowTable()[name] = std::move(createOn);
}

WindowQuirks quirksFor(const QString& window)
{
    const auto it = quirkTable().find(window);
    // make runs anew for each build and receives the window's name, so one maker can serve several
    // windows.
    return it == quirkTable().end() ? WindowQuirks{} : it->second(window);
}

const std::map<QString, FileFactory>& windows()
{
    return windowTable();
}

} // namespace windowparts
