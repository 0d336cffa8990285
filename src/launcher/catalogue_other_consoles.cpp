#include "launcher/catalogue.h"

#include "editors/gameboy/pokemongold.h"
#include "editors/genesis/phantasystar4.h"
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
    // Phantasy Star IV: the main window; its character and about windows open on the
    // main window that is open, if any.
    g.windows.append({QStringLiteral("PS4"), [] { return new EditorWindow(phantasyStarIVDescription()); }});
    for (const QString& name : phantasystar4::characterWindows()) {
        g.windows.append({name, [name] {
                              return new EditorWindow(phantasystar4::characterDescription(name),
                                                      EditorWindow::findOpen(QStringLiteral("PS4")));
                          }});
    }
    g.windows.append({QStringLiteral("PS4about"),
                      [] { return phantasystar4::createAbout(EditorWindow::findOpen(QStringLiteral("PS4"))); }});
    // Shining Force II: three part windows on one file.
    for (int part = 1; part <= 3; ++part) {
        g.windows.append({shiningForceIIDescription(part).windowName,
                          [part] { return new EditorWindow(shiningForceIIDescription(part)); }});
    }
    g.fileEditors = {
        {QStringLiteral("phantasy-star-4"), QStringLiteral("Phantasy Star IV"), kGenesis, QStringLiteral("PS4"),
         QStringLiteral("*.gs*"), phantasystar4::fieldTable},
        {QStringLiteral("shining-force-2"), QStringLiteral("Shining Force II"), kGenesis, QStringLiteral("ShiningForceII"),
         QStringLiteral("*.gs*"), shiningforce2::fieldTable},
    };
    return g;
}

} // namespace catalogue
