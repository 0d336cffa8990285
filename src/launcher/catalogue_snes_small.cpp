#include "launcher/catalogue.h"

namespace catalogue {

// Ogre Battle, Mega Man X, Mega Man 9, Tokimeki Memorial, The King of Dragons.
Group superNintendoSmallEditors()
{
    Group g;
    return g;
}

} // namespace catalogue
