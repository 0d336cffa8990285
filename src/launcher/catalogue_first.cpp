/*
 * Lists the first group of editors. It holds ten editors built from a description, each under its
 * command-line id, game title and console. It also holds eight windows created by designer name,
 * among them the launcher's own form1, the HOMMII windows and PaintBrawl, and one file editor,
 * PaintBrawl, that works on Player.dat through its field table.
 */
#include "launcher/catalogue.h"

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

namespace catalogue {

Group firstEditors()
{
    Group g;
    // The description functions are stored, not called, so each description is built only when its
    // row is used; the ids are lower case with hyphens, as the command line takes them.
    g.described = {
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
    // Each lambda creates a fresh window with new on every call, so two requests for one name give
    // two windows.
    g.windows = {
        {QStringLiteral("form1"), [] { return new LauncherWindow; }},
        {QStringLiteral("HOMMII"), [] { return new HommiiWindow; }},
        {QStringLiteral("HOMMIIcastle"), [] { return new HommiiCastleWindow; }},
        {QStringLiteral("HOMMIIhero"), [] { return new HommiiHeroWindow; }},
        {QStringLiteral("HOMMIIskills"), [] { return new HommiiSkillsWindow; }},
        {QStringLiteral("HOMMIIarmy"), [] { return new HommiiArmyWindow; }},
        {QStringLiteral("HOMMIIitem"), [] { return new HommiiItemWindow; }},
        {QStringLiteral("PaintBrawl"), [] { return new PaintBrawlWindow; }},
    };
    // PaintBrawl appears twice: as the PaintBrawl window above and as this file editor, whose
    // fields come from paintbrawl::fieldTable and whose files are named Player.dat.
    g.fileEditors = {
        {QStringLiteral("paintbrawl"), QStringLiteral("PaintBrawl"), kComputer, QStringLiteral("PaintBrawl"),
         QStringLiteral("Player.dat"), paintbrawl::fieldTable},
    };
    return g;
}

} // namespace catalogue
