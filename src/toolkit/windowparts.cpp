#include "toolkit/windowparts.h"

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
    for (const QString& w : windows)
        quirkTable()[w] = make;
}

Window::Window(const QString& name, Factory create)
{
    windowTable()[name] = [create = std::move(create)](const QString&) { return create(); };
}

Window::Window(const QString& name, FileFactory createOn)
{
    windowTable()[name] = std::move(createOn);
}

WindowQuirks quirksFor(const QString& window)
{
    const auto it = quirkTable().find(window);
    return it == quirkTable().end() ? WindowQuirks{} : it->second(window);
}

const std::map<QString, FileFactory>& windows()
{
    return windowTable();
}

} // namespace windowparts
