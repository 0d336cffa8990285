#include "launcher/launcherwindow.h"

#include "launcher/registry.h"
#include "toolkit/platform.h"
#include "toolkit/windows.h"

#include <QLabel>
#include <QMenuBar>
#include <QTimer>

const QList<LauncherMenuRow>& launcherMenuRows()
{
    static const QList<LauncherMenuRow> rows = {
        {0, "MenuFile", "&File", nullptr},
        {1, "MenuFileExit", "E&xit", nullptr},
        {0, "MenuEditors", "&Editors", nullptr},
        {1, "MenuEditorsComputer", "&Computer", nullptr},
        {2, "MenuEditorsComputerHOMMII", "&Heroes of Might and Magic II", "HOMMII"},
        {2, "MenuEditorsComputerPaintBrawl", "&PaintBrawl", "PaintBrawl"},
        {1, "MenuEditorsGameBoy", "G&ameBoy", nullptr},
        {2, "MenuEditorsGameBoyPokemonGold", "Pok\u00e9mon &Gold", "PokemonGold"},
        {2, "MenuEditorsGameBoyPokemon", "&Pok\u00e9mon - Pikachu", "Pokemon"},
        {1, "MenuEditorsGenesis", "&Genesis", nullptr},
        {2, "MenuEditorsGenesisPS4", "&Phantasy Star IV", "PS4"},
        {2, "MenuEditorsGenesisShadowrun", "&Shadowrun", "Shadowrun"},
        {2, "MenuEditorsGenesisShiningForceII", "Shining &Force II", "ShiningForceII"},
        {1, "MenuEditorsNintendo", "&Nintendo", nullptr},
        {2, "MenuEditorsNintendoFinalFantasyI", "&Final Fantasy I", "FFI"},
        {1, "MenuEditorsSuperNintendo", "S&uper Nintendo", nullptr},
        {2, "MenuEditorsSuperNintendoPart1", "Part &1", nullptr},
        {3, "MenuEditorsSuperNintendo7thSaga", "&7th Saga", "SeventhSaga"},
        {3, "MenuEditorsSuperNintendoBreathOfFireII", "&Breath of Fire II", "BOFII"},
        {3, "MenuEditorsSuperNintendoChronoTrigger", "&Chrono Trigger", "CTrigger"},
        {3, "MenuEditorsSuperNintendoEarthBound", "&EarthBound", "EarthBound"},
        {3, "MenuEditorsSuperNintendoFinalFantasy3", "Final Fantasy &3", "FF3"},
        {3, "MenuEditorsSuperNintendoFF5", "&Final Fantasy V", "FFV"},
        {3, "MenuEditorsSuperNintendoIllusionOfGaia", "&Illusion of Gaia", "Illusion"},
        {3, "MenuEditorsSuperNintendoLufia2", "&Lufia II", "LufiaII"},
        {3, "MenuEditorsSuperNintendoMagicKnightRayearth", "Magic Knight &Rayearth", "MagicKnightRayearth"},
        {3, "MenuEditorsSuperNintendoMegaMan9", "Me&ga Man 9", "MegaMan9"},
        {3, "MenuEditorsSuperNintendoMegaManX", "Mega Man &X", "MegaManX"},
        {2, "MenuEditorsSuperNintendoPart2", "Part &2", nullptr},
        {3, "MenuEditorsSuperNintendoOgreBattle", "&Ogre Battle", "OgreBattle"},
        {3, "MenuEditorsSuperNintendoSailorMoonRPG", "S&ailor Moon: Another Story", "SailorMoon"},
        {3, "MenuEditorsSuperNintendoSOE", "Secret of &Evermore", "SOE"},
        {3, "MenuEditorsSuperNintendoSOM", "Secret of &Mana", "SOM"},
        {3, "MenuEditorsSuperNintendoSOM2", "&Secret of Mana II", "SOMII"},
        {3, "MenuEditorsSuperNintendoSMRPG", "Super &Mario RPG", "SMRPG"},
        {3, "MenuEditorsSuperNintendoTalesofPhantasia", "Tales of &Phantasia", "Tales"},
        {3, "MenuEditorsSuperNintendoTerranigma", "&Terranigma", "Terranigma"},
        {3, "MenuEditorsSuperNintendoTheKingOfDragons", "The &King of Dragons", "TKOD"},
        {3, "MenuEditorsSuperNintendoTokimekiMemorial", "Tok&imeki Memorial", "Tokimeki"},
        {3, "MenuEditorsSuperNintendoZelda3", "&Zelda 3", "Zelda3"},
        {0, "MenuHelp", "&Help", nullptr},
        {1, "MenuHelpAbout", "&About", nullptr},
    };
    return rows;
}

QString launcherAboutText()
{
    return QStringLiteral("All Snes editors are for Zsnes Savestates or Snes Sram\r"
                          "All Gameboy editors are for HelloGB.  Finally, all\r"
                          "Genesis editors are for Genecyst.\r"
                          "Well, this program is every savegame editor I've ever\r"
                          "made put in one program!  Pretty cool, huh?  Enjoy!\r"
                          "\r");
}

LauncherWindow::LauncherWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("Quillbyte! v1.23"));
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(drawTitlePicture());
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setFixedSize(310, 276); // the client area; the picture's last pixels fall outside it
    image->setStyleSheet(QStringLiteral("background: black"));
    setCentralWidget(image);
    buildMenus();
    setFixedSize(sizeHint());
}

void LauncherWindow::buildMenus()
{
    const QList<LauncherMenuRow>& rows = launcherMenuRows();
    QList<QMenu*> open; // the menu at each level above the current row
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const LauncherMenuRow& row = rows[i];
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        open.resize(row.level);
        // A row is a menu when it is on the menu bar or the next row is one level deeper.
        const bool hasChildren = i + 1 < rows.size() && rows[i + 1].level > row.level;
        if (row.level == 0 || hasChildren) {
            QMenu* menu = row.level == 0 ? menuBar()->addMenu(caption) : open.last()->addMenu(caption);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            open.append(menu);
            continue;
        }
        QAction* action = open.last()->addAction(caption);
        action->setObjectName(name);
        if (row.opens) {
            const QString window = QString::fromLatin1(row.opens);
            action->setEnabled(registry::has(window));
            connect(action, &QAction::triggered, this, [this, window] { openEditor(window); });
        } else if (name == QLatin1String("MenuFileExit")) {
            connect(action, &QAction::triggered, this, [] { platform().endProgram(); });
        } else if (name == QLatin1String("MenuHelpAbout")) {
            connect(action, &QAction::triggered, this, [this] {
                platform().messageBox(this, launcherAboutText(), programTitle(), MessageIcon::Information,
                                      MessageButtons::Ok);
            });
        }
    }
}

void LauncherWindow::openEditor(const QString& windowName)
{
    // Deferred so the menu's activation finishes before this window goes away. The editor
    // is shown before the launcher closes, so the program never sees zero windows.
    QTimer::singleShot(0, this, [this, windowName] {
        if (!windows::open(windowName))
            return;
        setAttribute(Qt::WA_DeleteOnClose);
        close();
    });
}
