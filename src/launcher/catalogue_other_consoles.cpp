#include "launcher/catalogue.h"

#include "editors/gameboy/pokemongold.h"
#include "editors/genesis/shadowrun.h"
#include "editors/nes/finalfantasy1.h"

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
    return g;
}

} // namespace catalogue
