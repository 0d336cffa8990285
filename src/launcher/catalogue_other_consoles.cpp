#include "launcher/catalogue.h"

#include "editors/genesis/shadowrun.h"

namespace catalogue {

// Phantasy Star IV, Shining Force II, Shadowrun, Pokemon Gold, Final Fantasy I.
Group otherConsoleEditors()
{
    Group g;
    g.described = {
        {QStringLiteral("shadowrun"), QStringLiteral("Shadowrun"), kGenesis, shadowrunDescription},
    };
    return g;
}

} // namespace catalogue
