#include "launcher/catalogue.h"

namespace catalogue {

// Phantasy Star IV, Shining Force II, Shadowrun, Pokemon Gold, Final Fantasy I.
Group otherConsoleEditors()
{
    Group g;
    return g;
}

} // namespace catalogue
