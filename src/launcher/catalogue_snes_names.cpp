/*
 * Lists five Super Nintendo editors by their described entries only: each row pairs an id, a
 * display title and the console with the function that describes the editor.
 */
#include "launcher/catalogue.h"

#include "editors/snes/earthbound.h"
#include "editors/snes/finalfantasy3.h"
#include "editors/snes/illusionofgaia.h"
#include "editors/snes/terranigma.h"
#include "editors/snes/zelda3.h"

namespace catalogue {

// Illusion of Gaia, Terranigma, Zelda 3, Final Fantasy III, EarthBound.
Group superNintendoNameEditors()
{
    Group g;
    // Only the described list is filled here; the group's window and file-editor lists are left as
    // a default-constructed Group has them.
    g.described = {
        {QStringLiteral("illusion-of-gaia"), QStringLiteral("Illusion of Gaia"), kSuperNintendo, illusionOfGaiaDescription},
        {QStringLiteral("terranigma"), QStringLiteral("Terranigma"), kSuperNintendo, terranigmaDescription},
        {QStringLiteral("zelda-3"), QStringLiteral("Zelda 3: A Link to the Past"), kSuperNintendo, zelda3Description},
        {QStringLiteral("final-fantasy-3"), QStringLiteral("Final Fantasy III"), kSuperNintendo, finalFantasy3Description},
        {QStringLiteral("earthbound"), QStringLiteral("EarthBound"), kSuperNintendo, earthBoundDescription},
    };
    return g;
}

} // namespace catalogue
