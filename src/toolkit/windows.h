// Opening windows by their designer names. The launcher installs the registry that
// knows every window; the toolkit only asks for a name (an editor closing returns to
// "form1", the launcher).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace windows {

using Opener = std::function<QWidget*(const QString& name)>;

void setOpener(Opener opener);
// Creates a fresh window of that name and shows it; nullptr when no such window exists.
QWidget* open(const QString& name);
// Shows a fresh launcher.
QWidget* showLauncher();

} // namespace windows
