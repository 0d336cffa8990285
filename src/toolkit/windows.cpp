/*
 * Keeps one opener function, installed by the launcher, and uses it to create windows by name and
 * bring them to the front.
 */
#include "toolkit/windows.h"

#include <QWidget>

namespace windows {
namespace {
Opener& opener()
{
    static Opener o;
    return o;
}
} // namespace

void setOpener(Opener o)
{
    opener() = std::move(o);
}

QWidget* open(const QString& name)
{
    // Returns nullptr while no opener is installed.
    if (!opener())
        return nullptr;
    QWidget* w = opener()(name);
    if (w) {
        // Deleted when it closes, so each open() shows a new window.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->raise();
        w->activateWindow();
    }
    return w;
}

QWidget* showLauncher()
{
    return open(QStringLiteral("form1"));
}

} // namespace windows
