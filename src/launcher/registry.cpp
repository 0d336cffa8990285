#include "launcher/registry.h"

#include "editors/gameboy/pokemon.h"
#include "editors/snes/chronotrigger.h"
#include "launcher/launcherwindow.h"
#include "toolkit/editorwindow.h"
#include "toolkit/windows.h"

#include <QWidget>
#include <functional>
#include <map>

namespace registry {
namespace {

using Factory = std::function<QWidget*()>;

const std::map<QString, Factory>& table()
{
    static const std::map<QString, Factory> t = {
        {QStringLiteral("form1"), [] { return new LauncherWindow; }},
        {QStringLiteral("CTrigger"), [] { return new EditorWindow(chronoTriggerSpec()); }},
        {QStringLiteral("Pokemon"), [] { return new EditorWindow(pokemonSpec()); }},
    };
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

} // namespace registry
