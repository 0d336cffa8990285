#include "launcher/catalogue.h"

#include "editors/gameboy/pokemongold.h"
#include "editors/genesis/shadowrun.h"
#include "editors/genesis/shiningforce2.h"
#include "editors/nes/finalfantasy1.h"
#include "toolkit/editorwindow.h"

namespace catalogue {

// Phantasy Star IV, Shining Force II, Shadowrun, Pokemon Gold, Final Fantasy I.
Group otherConsoleEditors()
{
    Group g;
    g.described = {
        {QStringLiteral("shadowrun"), QStringLiteral("Shadowrun"), kGenesis, shadowrunDescription},
        {QStringLiteral("pokemon-gold"), QStringLiteral("Pok\u00e9mon Gold"), kGameBoy, pokemonGoldDescription},
        {QStringLiteral("final-fantasy-1"), QStringLiteral("Final Fantasy I"), kNes, finalFantasyIDescription},
    };
    // Shining Force II: three part windows on one file.
    for (int part = 1; part <= 3; ++part) {
        g.windows.append({shiningForceIIDescription(part).windowName,
                          [part] { return new EditorWindow(shiningForceIIDescription(part)); }});
    }
    g.fileEditors = {
        {QStringLiteral("shining-force-2"), QStringLiteral("Shining Force II"), kGenesis, QStringLiteral("ShiningForceII"),
         QStringLiteral("*.gs*"), shiningforce2::fieldTable},
    };
    return g;
}

} // namespace catalogue
