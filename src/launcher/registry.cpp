#include "launcher/registry.h"

#include "launcher/catalogue.h"
#include "toolkit/editorwindow.h"
#include "toolkit/windows.h"

#include <QWidget>
#include <algorithm>
#include <map>

namespace registry {
namespace {

using catalogue::Described;
using catalogue::Factory;
using catalogue::Group;

const QList<Group>& groups()
{
    static const QList<Group> g = {
        catalogue::firstEditors(),
        catalogue::superNintendoButtonEditors(),
        catalogue::superNintendoNameEditors(),
        catalogue::superNintendoSmallEditors(),
        catalogue::otherConsoleEditors(),
    };
    return g;
}

int consoleRank(const QString& console)
{
    const QStringList order = {catalogue::kSuperNintendo, catalogue::kGenesis, catalogue::kGameBoy, catalogue::kNes,
                               catalogue::kComputer};
    const int i = order.indexOf(console);
    return i < 0 ? order.size() : i;
}

const std::map<QString, Factory>& table()
{
    static const std::map<QString, Factory> t = [] {
        std::map<QString, Factory> m;
        for (const Group& g : groups()) {
            for (const auto& [name, factory] : g.windows)
                m.emplace(name, factory);
            for (const Described& d : g.described) {
                const auto describe = d.describe;
                m.emplace(describe().windowName, [describe] { return new EditorWindow(describe()); });
            }
        }
        return m;
    }();
    return t;
}

} // namespace

QWidget* create(const QString& name)
{
    const auto it = table().find(name);
    return it == table().end() ? nullptr : it->second();
}

bool has(const QString& name)
{
    return table().count(name) > 0;
}

QStringList names()
{
    QStringList out;
    for (const auto& [name, factory] : table())
        out << name;
    return out;
}

void install()
{
    windows::setOpener(&create);
}

const QList<FileEditor>& fileEditors()
{
    static const QList<FileEditor> editors = [] {
        QList<FileEditor> out;
        for (const Group& g : groups()) {
            for (const Described& d : g.described) {
                const EditorDescription desc = d.describe();
                const auto describe = d.describe;
                out.append({d.id, d.game, d.console, desc.windowName, desc.filter.pattern,
                            [describe] { return fieldTableOf(describe()); }});
            }
            out.append(g.fileEditors);
        }
        // Grouped by console, in the order the groups list them.
        std::stable_sort(out.begin(), out.end(), [](const FileEditor& x, const FileEditor& y) {
            return consoleRank(x.console) < consoleRank(y.console);
        });
        return out;
    }();
    return editors;
}

const FileEditor* findFileEditor(const QString& id)
{
    for (const FileEditor& e : fileEditors())
        if (e.id == id)
            return &e;
    return nullptr;
}

} // namespace registry
