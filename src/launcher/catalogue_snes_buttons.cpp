#include "launcher/catalogue.h"

namespace catalogue {

// Super Mario RPG, Final Fantasy V, Secret of Mana II and its battery-save editor.
Group superNintendoButtonEditors()
{
    Group g;
    return g;
}

} // namespace catalogue
