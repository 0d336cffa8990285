#include "launcher/registry.h"

#include "editors/gameboy/pokemon.h"
#include "editors/pc/hommii.h"
#include "editors/pc/paintbrawl.h"
#include "editors/snes/breathoffire2.h"
#include "editors/snes/chronotrigger.h"
#include "editors/snes/lufia2.h"
#include "editors/snes/magicknightrayearth.h"
#include "editors/snes/sailormoon.h"
#include "editors/snes/secretofevermore.h"
#include "editors/snes/secretofmana.h"
#include "editors/snes/seventhsaga.h"
#include "editors/snes/talesofphantasia.h"
#include "launcher/launcherwindow.h"
#include "toolkit/editorwindow.h"
#include "toolkit/windows.h"

#include <QWidget>
#include <map>

namespace registry {
namespace {

using Factory = std::function<QWidget*()>;

const QString kSuperNintendo = QStringLiteral("Super Nintendo");
const QString kGameBoy = QStringLiteral("Game Boy");
const QString kComputer = QStringLiteral("Computer");

// An editor that is one described window: the window, its field table and its
// command-line entry all come from the description.
struct Described {
    QString id;
    QString game;
    QString console;
    EditorDescription (*describe)();
};

const QList<Described>& described()
{
    static const QList<Described> d = {
        {QStringLiteral("seventh-saga"), QStringLiteral("The 7th Saga"), kSuperNintendo, seventhSagaDescription},
        {QStringLiteral("breath-of-fire-2"), QStringLiteral("Breath of Fire II"), kSuperNintendo, breathOfFireIIDescription},
        {QStringLiteral("chrono-trigger"), QStringLiteral("Chrono Trigger"), kSuperNintendo, chronoTriggerDescription},
        {QStringLiteral("lufia-2"), QStringLiteral("Lufia II"), kSuperNintendo, lufiaIIDescription},
        {QStringLiteral("magic-knight-rayearth"), QStringLiteral("Magic Knight Rayearth"), kSuperNintendo,
         magicKnightRayearthDescription},
        {QStringLiteral("sailor-moon"), QStringLiteral("Sailor Moon: Another Story"), kSuperNintendo, sailorMoonDescription},
        {QStringLiteral("secret-of-evermore"), QStringLiteral("Secret of Evermore"), kSuperNintendo,
         secretOfEvermoreDescription},
        {QStringLiteral("secret-of-mana"), QStringLiteral("Secret of Mana"), kSuperNintendo, secretOfManaDescription},
        {QStringLiteral("tales-of-phantasia"), QStringLiteral("Tales of Phantasia"), kSuperNintendo,
         talesOfPhantasiaDescription},
        {QStringLiteral("pokemon"), QStringLiteral("Pok\u00e9mon - Pikachu"), kGameBoy, pokemonDescription},
    };
    return d;
}

const std::map<QString, Factory>& table()
{
    static const std::map<QString, Factory> t = [] {
        std::map<QString, Factory> m = {
            {QStringLiteral("form1"), [] { return new LauncherWindow; }},
            {QStringLiteral("HOMMII"), [] { return new HommiiWindow; }},
            {QStringLiteral("HOMMIIcastle"), [] { return new HommiiCastleWindow; }},
            {QStringLiteral("HOMMIIhero"), [] { return new HommiiHeroWindow; }},
            {QStringLiteral("HOMMIIskills"), [] { return new HommiiSkillsWindow; }},
            {QStringLiteral("HOMMIIarmy"), [] { return new HommiiArmyWindow; }},
            {QStringLiteral("HOMMIIitem"), [] { return new HommiiItemWindow; }},
            {QStringLiteral("PaintBrawl"), [] { return new PaintBrawlWindow; }},
        };
        for (const Described& d : described()) {
            const auto describe = d.describe;
            m.emplace(describe().windowName, [describe] { return new EditorWindow(describe()); });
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
        for (const Described& d : described()) {
            const EditorDescription desc = d.describe();
            const auto describe = d.describe;
            out.append({d.id, d.game, d.console, desc.windowName, desc.filter.pattern,
                        [describe] { return fieldTableOf(describe()); }});
        }
        out.append({QStringLiteral("paintbrawl"), QStringLiteral("PaintBrawl"), kComputer, QStringLiteral("PaintBrawl"),
                    QStringLiteral("Player.dat"), paintbrawl::fieldTable});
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
