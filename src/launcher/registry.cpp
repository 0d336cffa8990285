/*
 * Maps designer names to window factories in one table, built once from the launcher, each
 * catalogue editor's described windows and the windowparts windows. create(), has() and names()
 * all answer from that table, and install() points windows::open() at create().
 */
#include "launcher/registry.h"

#include "editors/catalogue.h"
#include "launcher/launcherwindow.h"
#include "toolkit/editorwindow.h"
#include "toolkit/windowparts.h"
#include "toolkit/windows.h"

#include <QWidget>
#include <functional>
#include <map>

namespace registry {
namespace {

using Factory = std::function<QWidget*(const QString& file)>;

const std::map<QString, Factory>& table()
{
    // std::map::emplace keeps the first entry for a name, so a later source never replaces the
    // launcher or an earlier window registered under the same name.
    static const std::map<QString, Factory> t = [] {
        std::map<QString, Factory> m;
        m.emplace(QStringLiteral("form1"), [](const QString&) { return new LauncherWindow; });
        for (const EditorSpec& e : catalogue::specs()) {
            for (const DescribedWindow& w : e.windows) {
                // w is copied into the factory. When w.over is not empty, an open EditorWindow by
                // that name is looked up each time a window is created.
                m.emplace(w.name, [w](const QString& file) {
                    EditorWindow* over = w.over.isEmpty() ? nullptr : EditorWindow::findOpen(w.over);
                    return new EditorWindow(w.describe(), over, file);
                });
            }
        }
        for (const auto& [name, factory] : windowparts::windows())
            m.emplace(name, factory);
        return m;
    }();
    return t;
}

} // namespace

QWidget* create(const QString& name, const QString& file)
{
    const auto it = table().find(name);
    return it == table().end() ? nullptr : it->second(file);
}

bool has(const QString& name)
{
    return table().count(name) > 0;
}

QStringList names()
{
    // Names come out in the map's key order, which is sorted by QString comparison.
    QStringList out;
    for (const auto& [name, factory] : table())
        out << name;
    return out;
}

void install()
{
    // The opener passes no file, so windows opened this way start on the file they remember.
    windows::setOpener([](const QString& name) { return create(name); });
}

} // namespace registry
