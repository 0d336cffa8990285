/*
 * Holds one static row per editor in launcher-menu order and derives every other list from those
 * rows. Each row carries a factory rather than a built EditorSpec, so nothing is described until
 * it is asked for. specs() runs every factory once, and fileEditors() pairs rows with specs by
 * index, keeping only those that name a file. findFileEditor() runs just the one factory it needs
 * and caches the answer, and editorsFor() filters fileEditors() by a file's name. rows() and
 * specs() stay index-aligned because specs() is built by walking rows() in order.
 */
#include "editors/catalogue.h"

#include "editors/gameboy/pokemon.h"
#include "editors/gameboy/pokemongold.h"
#include "editors/genesis/phantasystar4.h"
#include "editors/genesis/shadowrun.h"
#include "editors/genesis/shiningforce2.h"
#include "editors/nes/finalfantasy1.h"
#include "editors/pc/paintbrawl.h"
#include "editors/snes/breathoffire2.h"
#include "editors/snes/chronotrigger.h"
#include "editors/snes/earthbound.h"
#include "editors/snes/finalfantasy3.h"
#include "editors/snes/finalfantasy5.h"
#include "editors/snes/illusionofgaia.h"
#include "editors/snes/kingofdragons.h"
#include "editors/snes/lufia2.h"
#include "editors/snes/magicknightrayearth.h"
#include "editors/snes/megaman9.h"
#include "editors/snes/megamanx.h"
#include "editors/snes/ogrebattle.h"
#include "editors/snes/sailormoon.h"
#include "editors/snes/secretofevermore.h"
#include "editors/snes/secretofmana.h"
#include "editors/snes/secretofmana2.h"
#include "editors/snes/seventhsaga.h"
#include "editors/snes/supermariorpg.h"
#include "editors/snes/talesofphantasia.h"
#include "editors/snes/terranigma.h"
#include "editors/snes/tokimeki.h"
#include "editors/snes/zelda3.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <optional>

namespace catalogue {
namespace {

// One described window.
std::function<EditorSpec()> one(EditorDescription (*describe)())
{
    // The lambda captures only the function pointer, so the description is built each time the
    // factory runs, not when the row table is built.
    return [describe] { return describedEditor(describe); };
}

// An editor whose windows its window file builds (toolkit/windowparts.h), of no file.
std::function<EditorSpec()> ownWindows(const char* mainWindow)
{
    // Only mainWindow is set, so fileEditorOf() turns such a spec down and the editor never
    // appears among the file editors.
    return [mainWindow] {
        EditorSpec e;
        e.mainWindow = QString::fromLatin1(mainWindow);
        return e;
    };
}

// A main window whose character windows add fields to its file's table.
std::function<EditorSpec()> joined(EditorDescription (*describe)(), FieldTable (*fields)())
{
    // Both pointers are captured, and describedEditor() receives the field table function as well
    // as the description; nothing runs until the factory is called.
    return [describe, fields] { return describedEditor(describe, fields); };
}

int consoleRank(const QString& console)
{
    const QStringList order = {kSuperNintendo, kGenesis, kGameBoy, kNes, kComputer};
    const int i = order.indexOf(console);
    // A console outside the list ranks 5, after all five known ones, so its editors sort last;
    // Super Nintendo ranks 0 and Computer ranks 4.
    return i < 0 ? order.size() : i;
}

MenuEntry entry(Menu menu, const char* name, const char* caption)
{
    // Designer names are plain ASCII, while captions may hold letters such as é, which is why only
    // the caption is read as UTF-8.
    return {menu, QString::fromLatin1(name), QString::fromUtf8(caption)};
}

} // namespace

const QList<Row>& rows()
{
    using M = Menu;
    // A function-local static, built on the first call and then shared. Its order is also the
    // tiebreak order that fileEditors() keeps. A row with an id but no menu entry is still a file
    // editor: it can be reached by id even though it is absent from the menu.
    static const QList<Row> all = {
        {{}, QStringLiteral("Heroes of Might and Magic II"), kComputer,
         entry(M::Computer, "MenuEditorsComputerHOMMII", "&Heroes of Might and Magic II"), ownWindows("HOMMII")},
        {QStringLiteral("paintbrawl"), QStringLiteral("PaintBrawl"), kComputer,
         entry(M::Computer, "MenuEditorsComputerPaintBrawl", "&PaintBrawl"), paintbrawl::editor},

        {QStringLiteral("pokemon-gold"), QStringLiteral("Pok\u00e9mon Gold"), kGameBoy,
         entry(M::GameBoy, "MenuEditorsGameBoyPokemonGold", "Pok\u00e9mon &Gold"), one(pokemonGoldDescription)},
        {QStringLiteral("pokemon"), QStringLiteral("Pok\u00e9mon - Pikachu"), kGameBoy,
         entry(M::GameBoy, "MenuEditorsGameBoyPokemon", "&Pok\u00e9mon - Pikachu"), one(pokemonDescription)},

        {QStringLiteral("phantasy-star-4"), QStringLiteral("Phantasy Star IV"), kGenesis,
         entry(M::Genesis, "MenuEditorsGenesisPS4", "&Phantasy Star IV"), phantasystar4::editor},
        {QStringLiteral("shadowrun"), QStringLiteral("Shadowrun"), kGenesis,
         entry(M::Genesis, "MenuEditorsGenesisShadowrun", "&Shadowrun"), one(shadowrunDescription)},
        {QStringLiteral("shining-force-2"), QStringLiteral("Shining Force II"), kGenesis,
         entry(M::Genesis, "MenuEditorsGenesisShiningForceII", "Shining &Force II"), shiningforce2::editor},

        {QStringLiteral("final-fantasy-1"), QStringLiteral("Final Fantasy I"), kNes,
         entry(M::Nintendo, "MenuEditorsNintendoFinalFantasyI", "&Final Fantasy I"), one(finalFantasyIDescription)},

        {QStringLiteral("seventh-saga"), QStringLiteral("The 7th Saga"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendo7thSaga", "&7th Saga"), one(seventhSagaDescription)},
        {QStringLiteral("breath-of-fire-2"), QStringLiteral("Breath of Fire II"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendoBreathOfFireII", "&Breath of Fire II"),
         one(breathOfFireIIDescription)},
        {QStringLiteral("chrono-trigger"), QStringLiteral("Chrono Trigger"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendoChronoTrigger", "&Chrono Trigger"),
         one(chronoTriggerDescription)},
        {QStringLiteral("earthbound"), QStringLiteral("EarthBound"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendoEarthBound", "&EarthBound"), one(earthBoundDescription)},
        {QStringLiteral("final-fantasy-3"), QStringLiteral("Final Fantasy III"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendoFinalFantasy3", "Final Fantasy &3"),
         one(finalFantasy3Description)},
        {QStringLiteral("final-fantasy-5"), QStringLiteral("Final Fantasy V"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendoFF5", "&Final Fantasy V"),
         joined(finalFantasyVDescription, finalFantasyVFieldTable)},
        {QStringLiteral("illusion-of-gaia"), QStringLiteral("Illusion of Gaia"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendoIllusionOfGaia", "&Illusion of Gaia"),
         one(illusionOfGaiaDescription)},
        {QStringLiteral("lufia-2"), QStringLiteral("Lufia II"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendoLufia2", "&Lufia II"), one(lufiaIIDescription)},
        {QStringLiteral("magic-knight-rayearth"), QStringLiteral("Magic Knight Rayearth"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendoMagicKnightRayearth", "Magic Knight &Rayearth"),
         one(magicKnightRayearthDescription)},
        {QStringLiteral("mega-man-9"), QStringLiteral("Mega Man 9"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendoMegaMan9", "Me&ga Man 9"), one(megaMan9Description)},
        {QStringLiteral("mega-man-x"), QStringLiteral("Mega Man X"), kSuperNintendo,
         entry(M::SuperNintendoPart1, "MenuEditorsSuperNintendoMegaManX", "Mega Man &X"), one(megaManXDescription)},

        {QStringLiteral("ogre-battle"), QStringLiteral("Ogre Battle"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoOgreBattle", "&Ogre Battle"), one(ogreBattleDescription)},
        // Its second window: units 49 to 96 (and the 97th, never in view), opened from the first.
        {QStringLiteral("ogre-battle-2"), QStringLiteral("Ogre Battle (units 49-96)"), kSuperNintendo, std::nullopt,
         one(ogreBattle2Description)},
        {QStringLiteral("sailor-moon"), QStringLiteral("Sailor Moon: Another Story"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoSailorMoonRPG", "S&ailor Moon: Another Story"),
         one(sailorMoonDescription)},
        {QStringLiteral("secret-of-evermore"), QStringLiteral("Secret of Evermore"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoSOE", "Secret of &Evermore"),
         one(secretOfEvermoreDescription)},
        {QStringLiteral("secret-of-mana"), QStringLiteral("Secret of Mana"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoSOM", "Secret of &Mana"), one(secretOfManaDescription)},
        {QStringLiteral("secret-of-mana-2"), QStringLiteral("Secret of Mana II"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoSOM2", "&Secret of Mana II"),
         joined(secretOfManaIIDescription, secretOfManaIIFieldTable)},
        // The battery save's window, opened from Secret of Mana II's File menu.
        {QStringLiteral("secret-of-mana-2-sram"), QStringLiteral("Secret of Mana II (battery save)"), kSuperNintendo,
         std::nullopt, one(secretOfManaIISramDescription)},
        {QStringLiteral("super-mario-rpg"), QStringLiteral("Super Mario RPG"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoSMRPG", "Super &Mario RPG"),
         joined(superMarioRpgDescription, superMarioRpgFieldTable)},
        {QStringLiteral("tales-of-phantasia"), QStringLiteral("Tales of Phantasia"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoTalesofPhantasia", "Tales of &Phantasia"),
         one(talesOfPhantasiaDescription)},
        {QStringLiteral("terranigma"), QStringLiteral("Terranigma"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoTerranigma", "&Terranigma"), one(terranigmaDescription)},
        {QStringLiteral("king-of-dragons"), QStringLiteral("The King of Dragons"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoTheKingOfDragons", "The &King of Dragons"),
         one(kingOfDragonsDescription)},
        {QStringLiteral("tokimeki-memorial"), QStringLiteral("Tokimeki Memorial"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoTokimekiMemorial", "Tok&imeki Memorial"),
         one(tokimekiDescription)},
        {QStringLiteral("zelda-3"), QStringLiteral("Zelda 3: A Link to the Past"), kSuperNintendo,
         entry(M::SuperNintendoPart2, "MenuEditorsSuperNintendoZelda3", "&Zelda 3"), one(zelda3Description)},
    };
    return all;
}

const QList<EditorSpec>& specs()
{
    // Runs every row's factory, and so describes every editor, the first time anyone asks; index i
    // here always belongs to rows()[i].
    static const QList<EditorSpec> all = [] {
        QList<EditorSpec> out;
        for (const Row& row : rows())
            out.append(row.spec());
        return out;
    }();
    return all;
}

namespace {

std::optional<FileEditor> fileEditorOf(const Row& row, const EditorSpec& e)
{
    // A row is a file editor only when it has an id, a field table and a main window. The row with
    // an empty id, and any spec made by ownWindows(), fail this test.
    if (row.id.isEmpty() || !e.fields || e.mainWindow.isEmpty())
        return std::nullopt;
    return FileEditor{row.id, row.game, row.console, e.mainWindow, e.fileKinds, e.fields};
}

} // namespace

const QList<FileEditor>& fileEditors()
{
    static const QList<FileEditor> all = [] {
        QList<FileEditor> out;
        // rows() and specs() are walked with one index, which relies on specs() having been built
        // from rows() in the same order.
        for (qsizetype i = 0; i < rows().size(); ++i)
            if (const std::optional<FileEditor> f = fileEditorOf(rows()[i], specs()[i]))
                out.append(*f);
        // Grouped by console, in the catalogue's order within each.
        std::stable_sort(out.begin(), out.end(), [](const FileEditor& x, const FileEditor& y) {
            // The Computer rows come first in rows() but rank 4, so after sorting they follow the
            // Super Nintendo (0), Genesis (1), Game Boy (2) and NES (3) editors.
            return consoleRank(x.console) < consoleRank(y.console);
        });
        return out;
    }();
    return all;
}

const FileEditor* findFileEditor(const QString& id)
{
    // Only the editor asked for is described: a command on one file need not build all
    // thirty (Ogre Battle alone has 882 fields over its two windows).
    // Never destroyed: a command ends right after its answer, and tearing down a described
    // editor (Ogre Battle's is hundreds of rows) would cost more than the lookup did.
    static auto& found = *new std::map<QString, std::optional<FileEditor>>;
    // Misses are cached as well: an unknown id maps to an empty optional, so asking for it again
    // skips the scan.
    auto it = found.find(id);
    if (it == found.end()) {
        std::optional<FileEditor> f;
        // An empty id never matches. If two rows shared an id, the later one would win, since the
        // loop does not stop at the first match. row.spec() is called directly rather than through
        // specs(), which would describe every editor.
        for (const Row& row : rows())
            if (row.id == id && !id.isEmpty())
                f = fileEditorOf(row, row.spec());
        // std::map nodes do not move when others are inserted, so the pointer returned below stays
        // valid for the rest of the program.
        it = found.emplace(id, f).first;
    }
    // The pointer is into this cache, not into fileEditors(), so its address differs from that of
    // the same editor in that list.
    return it->second ? &*it->second : nullptr;
}

QList<const FileEditor*> editorsFor(const QString& fileName)
{
    // Only the last path component is matched, so folder names in the path never count.
    const QString name = QFileInfo(fileName).fileName();
    QList<const FileEditor*> out;
    for (const FileEditor& e : fileEditors()) {
        QString patterns = e.fileKinds;
        // fields() runs for every editor on each call, building its whole table, just to learn
        // which machine its states belong to. When a machine is named, that machine's
        // other-emulator patterns are appended after a ';' so that one split yields both sets.
        if (const std::optional<fileadapters::Machine> machine = e.fields().machine)
            patterns += u';' + otherEmulatorsFilter(*machine).pattern;
        // QDir::match uses wildcards and ignores case, so "GAME.ZS1" matches "*.zs*".
        if (QDir::match(patterns.split(u';', Qt::SkipEmptyParts), name))
            out << &e;
    }
    // The pointers refer to the static list in fileEditors() and stay valid for the program's
    // lifetime.
    return out;
}

} // namespace catalogue
