#include "launcher/catalogue.h"

namespace catalogue {

// Illusion of Gaia, Terranigma, Zelda 3, Final Fantasy III, EarthBound.
Group superNintendoNameEditors()
{
    Group g;
    return g;
}

} // namespace catalogue
