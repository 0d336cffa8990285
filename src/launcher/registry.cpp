#include "launcher/registry.h"

#include "editors/gameboy/pokemon.h"
#include "editors/pc/hommii.h"
#include "editors/pc/paintbrawl.h"
#include "editors/snes/chronotrigger.h"
#include "editors/snes/magicknightrayearth.h"
#include "editors/snes/sailormoon.h"
#include "editors/snes/secretofevermore.h"
#include "editors/snes/talesofphantasia.h"
#include "editors/snes/breathoffire2.h"
#include "editors/snes/lufia2.h"
#include "editors/snes/secretofmana.h"
#include "editors/snes/seventhsaga.h"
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
        {QStringLiteral("HOMMII"), [] { return new HommiiWindow; }},
        {QStringLiteral("HOMMIIcastle"), [] { return new HommiiCastleWindow; }},
        {QStringLiteral("HOMMIIhero"), [] { return new HommiiHeroWindow; }},
        {QStringLiteral("HOMMIIskills"), [] { return new HommiiSkillsWindow; }},
        {QStringLiteral("HOMMIIarmy"), [] { return new HommiiArmyWindow; }},
        {QStringLiteral("HOMMIIitem"), [] { return new HommiiItemWindow; }},
        {QStringLiteral("PaintBrawl"), [] { return new PaintBrawlWindow; }},
        {QStringLiteral("CTrigger"), [] { return new EditorWindow(chronoTriggerDescription()); }},
        {QStringLiteral("SOE"), [] { return new EditorWindow(secretOfEvermoreDescription()); }},
        {QStringLiteral("Tales"), [] { return new EditorWindow(talesOfPhantasiaDescription()); }},
        {QStringLiteral("SailorMoon"), [] { return new EditorWindow(sailorMoonDescription()); }},
        {QStringLiteral("MagicKnightRayearth"), [] { return new EditorWindow(magicKnightRayearthDescription()); }},
        {QStringLiteral("LufiaII"), [] { return new EditorWindow(lufiaIIDescription()); }},
        {QStringLiteral("BOFII"), [] { return new EditorWindow(breathOfFireIIDescription()); }},
        {QStringLiteral("SeventhSaga"), [] { return new EditorWindow(seventhSagaDescription()); }},
        {QStringLiteral("SOM"), [] { return new EditorWindow(secretOfManaDescription()); }},
        {QStringLiteral("Pokemon"), [] { return new EditorWindow(pokemonDescription()); }},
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
