#include "launcher/catalogue.h"

#include "editors/snes/kingofdragons.h"
#include "editors/snes/megaman9.h"
#include "editors/snes/megamanx.h"
#include "editors/snes/ogrebattle.h"
#include "editors/snes/tokimeki.h"

namespace catalogue {

// Ogre Battle, Mega Man X, Mega Man 9, Tokimeki Memorial, The King of Dragons.
Group superNintendoSmallEditors()
{
    Group g;
    g.described = {
        {QStringLiteral("ogre-battle"), QStringLiteral("Ogre Battle"), kSuperNintendo, ogreBattleDescription},
        // The second window: units 49 to 96 (and the 97th, never in view).
        {QStringLiteral("ogre-battle-2"), QStringLiteral("Ogre Battle (units 49-96)"), kSuperNintendo,
         ogreBattle2Description},
        {QStringLiteral("mega-man-9"), QStringLiteral("Mega Man 9"), kSuperNintendo, megaMan9Description},
        {QStringLiteral("mega-man-x"), QStringLiteral("Mega Man X"), kSuperNintendo, megaManXDescription},
        {QStringLiteral("king-of-dragons"), QStringLiteral("The King of Dragons"), kSuperNintendo,
         kingOfDragonsDescription},
        {QStringLiteral("tokimeki-memorial"), QStringLiteral("Tokimeki Memorial"), kSuperNintendo, tokimekiDescription},
    };
    return g;
}

} // namespace catalogue
