#include "launcher/catalogue.h"

#include "editors/snes/finalfantasy5.h"
#include "editors/snes/secretofmana2.h"
#include "editors/snes/supermariorpg.h"
#include "toolkit/editorwindow.h"

namespace catalogue {

// Super Mario RPG, Final Fantasy V, Secret of Mana II and its battery-save editor.
// The first three are a main window with character windows on one file: the launcher
// opens the main window, and the command line edits every window's fields at once.
Group superNintendoButtonEditors()
{
    Group g;
    g.described = {
        {QStringLiteral("secret-of-mana-2-sram"), QStringLiteral("Secret of Mana II (battery save)"), kSuperNintendo,
         secretOfManaIISramDescription},
    };
    g.windows = {
        {QStringLiteral("SMRPG"), [] { return new EditorWindow(superMarioRpgDescription()); }},
        {QStringLiteral("FFV"), [] { return new EditorWindow(finalFantasyVDescription()); }},
        {QStringLiteral("SOMII"), [] { return new EditorWindow(secretOfManaIIDescription()); }},
    };
    g.fileEditors = {
        {QStringLiteral("super-mario-rpg"), QStringLiteral("Super Mario RPG"), kSuperNintendo, QStringLiteral("SMRPG"),
         QStringLiteral("*.zs*"), superMarioRpgFieldTable},
        {QStringLiteral("final-fantasy-5"), QStringLiteral("Final Fantasy V"), kSuperNintendo, QStringLiteral("FFV"),
         QStringLiteral("*.zs*"), finalFantasyVFieldTable},
        {QStringLiteral("secret-of-mana-2"), QStringLiteral("Secret of Mana II"), kSuperNintendo, QStringLiteral("SOMII"),
         QStringLiteral("*.zs*"), secretOfManaIIFieldTable},
    };
    return g;
}

} // namespace catalogue
