// The launcher window form1: caption, title picture, the whole menu tree as the user
// sees it, About and Exit.
#include "launcher/launcherwindow.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/scriptedplatform.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include "support/testmain.h"
#include <memory>

namespace {

// The menu tree: two spaces of indent per submenu level, then name | caption | window.
const char* const kExpectedMenus = R"(
MenuFile | &File
  MenuFileExit | E&xit
MenuEditors | &Editors
  MenuEditorsComputer | &Computer
    MenuEditorsComputerHOMMII | &Heroes of Might and Magic II | HOMMII
    MenuEditorsComputerPaintBrawl | &PaintBrawl | PaintBrawl
  MenuEditorsGameBoy | G&ameBoy
    MenuEditorsGameBoyPokemonGold | Pokémon &Gold | PokemonGold
    MenuEditorsGameBoyPokemon | &Pokémon - Pikachu | Pokemon
  MenuEditorsGenesis | &Genesis
    MenuEditorsGenesisPS4 | &Phantasy Star IV | PS4
    MenuEditorsGenesisShadowrun | &Shadowrun | Shadowrun
    MenuEditorsGenesisShiningForceII | Shining &Force II | ShiningForceII
  MenuEditorsNintendo | &Nintendo
    MenuEditorsNintendoFinalFantasyI | &Final Fantasy I | FFI
  MenuEditorsSuperNintendo | S&uper Nintendo
    MenuEditorsSuperNintendoPart1 | Part &1
      MenuEditorsSuperNintendo7thSaga | &7th Saga | SeventhSaga
      MenuEditorsSuperNintendoBreathOfFireII | &Breath of Fire II | BOFII
      MenuEditorsSuperNintendoChronoTrigger | &Chrono Trigger | CTrigger
      MenuEditorsSuperNintendoEarthBound | &EarthBound | EarthBound
      MenuEditorsSuperNintendoFinalFantasy3 | Final Fantasy &3 | FF3
      MenuEditorsSuperNintendoFF5 | &Final Fantasy V | FFV
      MenuEditorsSuperNintendoIllusionOfGaia | &Illusion of Gaia | Illusion
      MenuEditorsSuperNintendoLufia2 | &Lufia II | LufiaII
      MenuEditorsSuperNintendoMagicKnightRayearth | Magic Knight &Rayearth | MagicKnightRayearth
      MenuEditorsSuperNintendoMegaMan9 | Me&ga Man 9 | MegaMan9
      MenuEditorsSuperNintendoMegaManX | Mega Man &X | MegaManX
    MenuEditorsSuperNintendoPart2 | Part &2
      MenuEditorsSuperNintendoOgreBattle | &Ogre Battle | OgreBattle
      MenuEditorsSuperNintendoSailorMoonRPG | S&ailor Moon: Another Story | SailorMoon
      MenuEditorsSuperNintendoSOE | Secret of &Evermore | SOE
      MenuEditorsSuperNintendoSOM | Secret of &Mana | SOM
      MenuEditorsSuperNintendoSOM2 | &Secret of Mana II | SOMII
      MenuEditorsSuperNintendoSMRPG | Super &Mario RPG | SMRPG
      MenuEditorsSuperNintendoTalesofPhantasia | Tales of &Phantasia | Tales
      MenuEditorsSuperNintendoTerranigma | &Terranigma | Terranigma
      MenuEditorsSuperNintendoTheKingOfDragons | The &King of Dragons | TKOD
      MenuEditorsSuperNintendoTokimekiMemorial | Tok&imeki Memorial | Tokimeki
      MenuEditorsSuperNintendoZelda3 | &Zelda 3 | Zelda3
MenuHelp | &Help
  MenuHelpAbout | &About
)";

// One line of the menu tree, filled either from kExpectedMenus or by walking the live actions.
// Only level, name, caption and whether it is a menu are compared.
struct MenuEntry {
    int level = 0;
    QString name;
    QString caption;
    QString window; // empty for menus and commands
    // Set from the order of the lines for expected entries, and from QAction::menu() for live
    // ones.
    bool isMenu = false;

    QString describe() const
    {
        // Leaves out window, which live actions do not carry, so both sides describe alike. For
        // example, "    MenuEditorsGenesisPS4 | &Phantasy Star IV" has level 2; a menu gets " >"
        // appended.
        return QStringLiteral("%1%2 | %3%4").arg(QString(level * 2, u' '), name, caption, isMenu ? QStringLiteral(" >") : QString());
    }
};

QList<MenuEntry> expectedMenus()
{
    QList<MenuEntry> out;
    // SkipEmptyParts drops the blank first and last lines that the raw string literal's line
    // breaks produce.
    const QStringList lines = QString::fromUtf8(kExpectedMenus).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        MenuEntry e;
        // The indent is the length minus the trimmed length. "    MenuEditorsGenesisPS4 | …" has 4
        // leading spaces, which gives level 2.
        const qsizetype indent = line.size() - QStringView(line).trimmed().size();
        e.level = int(indent / 2);
        // Command lines such as "MenuFileExit | E&xit" have only two parts. QStringList::value
        // then returns an empty window, as for menus.
        const QStringList parts = line.trimmed().split(QStringLiteral(" | "));
        e.name = parts.value(0);
        e.caption = parts.value(1);
        e.window = parts.value(2);
        out.append(e);
    }
    // An entry is a menu when the next one is nested under it.
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i].isMenu = i + 1 < out.size() && out[i + 1].level > out[i].level;
    return out;
}

// Walks depth-first in the order the actions are shown, so the output lines up with kExpectedMenus
// line by line. byName maps each action's object name; a repeated name keeps the later action.
void walk(const QList<QAction*>& actions, int level, QList<MenuEntry>& out, QHash<QString, QAction*>& byName)
{
    for (QAction* a : actions) {
        MenuEntry e;
        e.level = level;
        e.name = a->objectName();
        e.caption = a->text();
        e.isMenu = a->menu() != nullptr;
        out.append(e);
        byName.insert(e.name, a);
        if (QMenu* m = a->menu()) {
            // Only warns here; menuNamesMatchTheirMenus is the test that fails on a mismatch.
            if (m->objectName() != a->objectName())
                qWarning("menu %s has object name %s", qPrintable(a->objectName()), qPrintable(m->objectName()));
            walk(m->actions(), level + 1, out, byName);
        }
    }
}

QStringList describeAll(const QList<MenuEntry>& entries)
{
    QStringList out;
    for (const MenuEntry& e : entries)
        out << e.describe();
    return out;
}

QWidgetList visibleTopLevels()
{
    QWidgetList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << w;
    return out;
}

} // namespace

class LauncherTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuTree();
    void menuNamesMatchTheirMenus();
    void unregisteredEntriesAreDisabled();
    void captionAndPicture();
    void aboutBox();
    void exitEndsTheProgramOnly();

private:
    // Walks the whole live tree on each call and returns the action with that object name, or
    // nullptr if none has it.
    QAction* action(const QString& name);

    std::unique_ptr<ScriptedPlatform> platform_;
    QMainWindow* window_ = nullptr;
};

void LauncherTest::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    // qobject_cast gives nullptr if form1 is not built as a QMainWindow, and the QVERIFY then
    // fails. The test owns the window and deletes it in cleanup.
    window_ = qobject_cast<QMainWindow*>(registry::create(QStringLiteral("form1")));
    QVERIFY(window_);
    window_->show();
    // Waits until the window is on screen, so sizes, positions and the picture are checked on the
    // window as shown.
    QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void LauncherTest::cleanup()
{
    // The window is deleted before the platform is reset.
    delete window_;
    window_ = nullptr;
    platform_.reset();
}

QAction* LauncherTest::action(const QString& name)
{
    QList<MenuEntry> entries;
    QHash<QString, QAction*> byName;
    walk(window_->menuBar()->actions(), 0, entries, byName);
    return byName.value(name);
}

void LauncherTest::menuTree()
{
    QList<MenuEntry> actual;
    QHash<QString, QAction*> byName;
    walk(window_->menuBar()->actions(), 0, actual, byName);
    // Comparing the lists of text lines makes a failure show exactly which entries differ.
    QCOMPARE(describeAll(actual), describeAll(expectedMenus()));

    // The accented letter is the single character U+00E9, not a composed pair.
    for (const char* name : {"MenuEditorsGameBoyPokemonGold", "MenuEditorsGameBoyPokemon"})
        QVERIFY(byName.value(QString::fromLatin1(name))->text().contains(QStringLiteral("Pok\u00e9mon")));
}

void LauncherTest::menuNamesMatchTheirMenus()
{
    // Tests and editors find a menu either as QMenu or as its QAction by the same name.
    for (const MenuEntry& e : expectedMenus()) {
        if (!e.isMenu)
            continue;
        // findChild searches all descendants, so nested submenus such as
        // MenuEditorsSuperNintendoPart2 are found as well.
        QMenu* menu = window_->findChild<QMenu*>(e.name);
        QVERIFY2(menu, qPrintable(e.name));
        QCOMPARE(menu->menuAction()->objectName(), e.name);
        QCOMPARE(menu->title(), e.caption);
    }
}

void LauncherTest::unregisteredEntriesAreDisabled()
{
    int games = 0;
    for (const MenuEntry& e : expectedMenus()) {
        QAction* a = action(e.name);
        QVERIFY2(a, qPrintable(e.name));
        // Entries without a window (menus, Exit and About) must always be enabled.
        if (e.window.isEmpty()) {
            QVERIFY2(a->isEnabled(), qPrintable(e.name));
            continue;
        }
        ++games;
        // A game's entry is enabled exactly when its window is registered. The message gives the
        // name, the window and both states.
        QVERIFY2(a->isEnabled() == registry::has(e.window),
                 qPrintable(QStringLiteral("%1 opens %2: enabled %3, registered %4")
                                .arg(e.name, e.window)
                                .arg(a->isEnabled())
                                .arg(registry::has(e.window))));
    }
    // The rows with a window number 2 + 2 + 3 + 1 + 11 + 11 = 30, counted by submenu.
    QCOMPARE(games, 30);

    // A name nobody registered is never reported as registered.
    QVERIFY(!registry::has(QStringLiteral("NoSuchWindow")));
    QVERIFY(!registry::create(QStringLiteral("NoSuchWindow")));
}

void LauncherTest::captionAndPicture()
{
    QCOMPARE(window_->objectName(), QStringLiteral("form1"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quillbyte! v1.23"));

    auto* image = fixtures::child<QLabel>(window_, QStringLiteral("Image1"));
    QVERIFY(image);
    const QPixmap picture = image->pixmap();
    QCOMPARE(picture.size(), QSize(312, 277));
    // Lettering on a black ground: the corner is black, and much of the picture is not.
    const QImage pixels = picture.toImage();
    QCOMPARE(QColor(pixels.pixel(0, 0)), QColor(Qt::black));
    int lit = 0;
    // Samples every third pixel each way. For 312×277 that is 104 × 93 = 9672 samples, so more
    // than 500 means about 5% of the samples are brighter than grey level 60.
    for (int y = 0; y < pixels.height(); y += 3)
        for (int x = 0; x < pixels.width(); x += 3)
            lit += qGray(pixels.pixel(x, y)) > 60;
    QVERIFY2(lit > 500, qPrintable(QString::number(lit)));

    QVERIFY(window_->centralWidget());
    QCOMPARE(window_->centralWidget()->size(), QSize(310, 276));
    // The picture starts at the client area's top-left corner.
    QCOMPARE(image->mapTo(window_, QPoint(0, 0)), window_->centralWidget()->mapTo(window_, QPoint(0, 0)));
}

void LauncherTest::aboutBox()
{
    QAction* about = action(QStringLiteral("MenuHelpAbout"));
    QVERIFY(about);
    about->trigger();
    QCOMPARE(platform_->messages.size(), 1);
    const RecordedMessage& m = platform_->messages.first();
    // Each line ends in a bare \r, including a final empty line. The next check confirms no \n is
    // present.
    QCOMPARE(m.text, QStringLiteral("All Snes editors are for Zsnes Savestates or Snes Sram\r"
                                    "All Gameboy editors are for HelloGB.  Finally, all\r"
                                    "Genesis editors are for Genecyst.\r"
                                    "Well, this program is every savegame editor I've ever\r"
                                    "made put in one program!  Pretty cool, huh?  Enjoy!\r"
                                    "\r"));
    QVERIFY(!m.text.contains(u'\n'));
    QCOMPARE(m.caption, QStringLiteral("Quillbyte!"));
    QCOMPARE(m.icon, MessageIcon::Information);
    QCOMPARE(m.buttons, MessageButtons::Ok);
    // About neither ends the program nor hides the launcher.
    QCOMPARE(platform_->endProgramCalls, 0);
    QVERIFY(window_->isVisible());
}

void LauncherTest::exitEndsTheProgramOnly()
{
    const QWidgetList before = visibleTopLevels();
    QAction* exit = action(QStringLiteral("MenuFileExit"));
    QVERIFY(exit);
    // QPointer turns null if Exit deletes the window, so the check after the trigger can tell.
    QPointer<QMainWindow> launcher = window_;
    exit->trigger();
    // Lets any close or deletion queued by Exit run before the checks.
    QCoreApplication::processEvents();
    QCOMPARE(platform_->endProgramCalls, 1);
    QVERIFY(platform_->messages.isEmpty());
    QVERIFY(platform_->opens.isEmpty());
    QVERIFY(launcher); // nothing closed or deleted it
    QVERIFY(launcher->isVisible());
    // The same visible top-level windows, in the same order, as before Exit.
    QCOMPARE(visibleTopLevels(), before);
}

QB_TEST(LauncherTest)
#include "launcher_test.moc"
