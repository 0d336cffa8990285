// Every window the program can open, by designer name: the launcher, each catalogue
// editor's described windows (editors/catalogue.h) and the windows games build themselves
// (toolkit/windowparts.h). The launcher's menu, the editors' return paths, "quillbyte
// open" and the tests create windows only through here.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace registry {

// Creates a fresh, unshown window; nullptr when the name is unknown or not built yet.
// With file, an editor's main window opens on that file in place of the one it
// remembers (nothing else is read first).
QWidget* create(const QString& name, const QString& file = {});
bool has(const QString& name);
QStringList names();
// Makes windows::open() use this registry.
void install();

} // namespace registry
