#include "launcher/registry.h"

#include "launcher/catalogue.h"
#include "launcher/launcherwindow.h"
#include "toolkit/windows.h"

#include <QWidget>
#include <algorithm>
#include <map>

namespace registry {
namespace {

int consoleRank(const QString& console)
{
    const QStringList order = {catalogue::kSuperNintendo, catalogue::kGenesis, catalogue::kGameBoy, catalogue::kNes,
                               catalogue::kComputer};
    const int i = order.indexOf(console);
    return i < 0 ? order.size() : i;
}

} // namespace

const QList<EditorEntry>& editors()
{
    static const QList<EditorEntry> all = [] {
        QList<EditorEntry> out;
        for (const catalogue::Row& row : catalogue::rows())
            out.append(row.editor());
        return out;
    }();
    return all;
}

namespace {

const std::map<QString, EditorEntry::Factory>& table()
{
    static const std::map<QString, EditorEntry::Factory> t = [] {
        std::map<QString, EditorEntry::Factory> m;
        m.emplace(QStringLiteral("form1"), [] { return new LauncherWindow; });
        for (const EditorEntry& e : editors())
            for (const auto& [name, factory] : e.windows)
                m.emplace(name, factory);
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
    static const QList<FileEditor> all = [] {
        QList<FileEditor> out;
        const QList<catalogue::Row>& rows = catalogue::rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const EditorEntry& e = editors()[i];
            if (rows[i].id.isEmpty() || !e.fields || e.windows.isEmpty())
                continue;
            out.append({rows[i].id, rows[i].game, rows[i].console, e.windows.first().first, e.fileKinds, e.fields});
        }
        // Grouped by console, in the catalogue's order within each.
        std::stable_sort(out.begin(), out.end(), [](const FileEditor& x, const FileEditor& y) {
            return consoleRank(x.console) < consoleRank(y.console);
        });
        return out;
    }();
    return all;
}

const FileEditor* findFileEditor(const QString& id)
{
    for (const FileEditor& e : fileEditors())
        if (e.id == id)
            return &e;
    return nullptr;
}

} // namespace registry
