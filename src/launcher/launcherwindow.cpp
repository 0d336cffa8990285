/*
 * Builds the launcher window: a fixed-size title picture under a menu bar whose tree comes from
 * launcherMenuRows(). That list is flat, and buildMenus() rebuilds the nesting from each row's
 * level, keeping a stack of the menus open above the current row. Game entries are wired to
 * openEditor(), which opens the chosen window through windows::open() and only then closes the
 * launcher. The row list is computed once and shared by every later call.
 */
#include "launcher/launcherwindow.h"

#include "editors/catalogue.h"
#include "launcher/registry.h"
#include "toolkit/platform.h"
#include "toolkit/windows.h"

#include <QLabel>
#include <QMenuBar>
#include <QTimer>

// The list is a function-local static, so the lambda runs on the first call only;
// catalogue::rows() and catalogue::specs() are read at that moment and never again.
const QList<LauncherMenuRow>& launcherMenuRows()
{
    // The menus are the launcher's own; the game entries under Editors come from the
    // catalogue, each under its submenu in catalogue order.
    static const QList<LauncherMenuRow> rows = [] {
        using catalogue::Menu;
        // Appends one row for each catalogue row whose menu entry is in menu, at the given level;
        // rows without a menu entry are skipped. rows() and specs() are read at the same index, so
        // specs()[i] must belong to the same editor as rows()[i].
        const auto games = [](QList<LauncherMenuRow>& out, Menu menu, int level) {
            const QList<catalogue::Row>& rows = catalogue::rows();
            for (qsizetype i = 0; i < rows.size(); ++i)
                if (rows[i].menu && rows[i].menu->menu == menu)
                    out.append({level, rows[i].menu->name, rows[i].menu->caption,
                                catalogue::specs()[i].mainWindow});
        };
        // Each level nests one deeper than its parent: level 0 sits on the menu bar, level 1
        // inside it, and game rows at level 2.
        QList<LauncherMenuRow> out = {
            {0, QStringLiteral("MenuFile"), QStringLiteral("&File"), {}},
            {1, QStringLiteral("MenuFileExit"), QStringLiteral("E&xit"), {}},
            {0, QStringLiteral("MenuEditors"), QStringLiteral("&Editors"), {}},
            {1, QStringLiteral("MenuEditorsComputer"), QStringLiteral("&Computer"), {}},
        };
        games(out, Menu::Computer, 2);
        out.append({1, QStringLiteral("MenuEditorsGameBoy"), QStringLiteral("G&ameBoy"), {}});
        games(out, Menu::GameBoy, 2);
        out.append({1, QStringLiteral("MenuEditorsGenesis"), QStringLiteral("&Genesis"), {}});
        games(out, Menu::Genesis, 2);
        out.append({1, QStringLiteral("MenuEditorsNintendo"), QStringLiteral("&Nintendo"), {}});
        games(out, Menu::Nintendo, 2);
        out.append({1, QStringLiteral("MenuEditorsSuperNintendo"), QStringLiteral("S&uper Nintendo"), {}});
        // The Super Nintendo games are split between two submenus one level deeper, so their rows
        // go at level 3.
        out.append({2, QStringLiteral("MenuEditorsSuperNintendoPart1"), QStringLiteral("Part &1"), {}});
        games(out, Menu::SuperNintendoPart1, 3);
        out.append({2, QStringLiteral("MenuEditorsSuperNintendoPart2"), QStringLiteral("Part &2"), {}});
        games(out, Menu::SuperNintendoPart2, 3);
        out.append({0, QStringLiteral("MenuHelp"), QStringLiteral("&Help"), {}});
        out.append({1, QStringLiteral("MenuHelpAbout"), QStringLiteral("&About"), {}});
        return out;
    }();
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
    // form1 is also this window's key in the registry table, which creates a LauncherWindow under
    // that name.
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QStringLiteral("Quillbyte! v1.23"));
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(drawTitlePicture());
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With top-left alignment, the 312 x 277 picture loses its last 2 columns and its last row.
    image->setFixedSize(310, 276); // the client area; the picture's last pixels fall outside it
    image->setStyleSheet(QStringLiteral("background: black"));
    setCentralWidget(image);
    buildMenus();
    // The menus are built before the size is fixed, so sizeHint() already includes the menu bar.
    setFixedSize(sizeHint());
}

void LauncherWindow::buildMenus()
{
    const QList<LauncherMenuRow>& rows = launcherMenuRows();
    QList<QMenu*> open; // the menu at each level above the current row
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const LauncherMenuRow& row = rows[i];
        const QString& name = row.name;
        const QString& caption = row.caption;
        // Truncating pops the menus of deeper rows: a level-1 row after level-3 games keeps only
        // its level-0 menu, and a level-0 row empties the stack. This relies on each row being at
        // most one level deeper than the row before it.
        open.resize(row.level);
        // A row is a menu when it is on the menu bar or the next row is one level deeper.
        const bool hasChildren = i + 1 < rows.size() && rows[i + 1].level > row.level;
        if (row.level == 0 || hasChildren) {
            // open.last() is the menu one level up, which is this row's parent.
            QMenu* menu = row.level == 0 ? menuBar()->addMenu(caption) : open.last()->addMenu(caption);
            menu->setObjectName(name);
            // The menu and its menu action both carry the row's name.
            menu->menuAction()->setObjectName(name);
            open.append(menu);
            continue;
        }
        QAction* action = open.last()->addAction(caption);
        action->setObjectName(name);
        if (!row.opens.isEmpty()) {
            const QString window = row.opens;
            // An entry is disabled when the registry has no factory under that window name.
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
        // When windows::open() fails, the launcher stays open and nothing more happens.
        if (!windows::open(windowName))
            return;
        // The launcher frees itself on close. Because the timer's context is this window, the
        // callback does not run if the window is already gone.
        setAttribute(Qt::WA_DeleteOnClose);
        close();
    });
}
