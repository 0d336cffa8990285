// The description of one editor window, as plain data. A game's file fills one of these so
// that it reads like the game's tables: the field table (core/fieldtable.h) that the
// editing session and the command line work from, and the window around it as captions,
// names and pages. The window part (toolkit/editorwindow.h) builds the widgets and runs the
// frame from it; a game's quirks about its widgets live in the game's window file
// (toolkit/windowparts.h), so everything here links without a widget library.
#pragma once

#include "core/fieldtable.h"
#include "core/notices.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

enum class Layout {
    Menu,   // File: Load, Limit, Exit; Help: About box; "Save!"/"Cancel" buttons
    Button, // "Load"/"Save" buttons; File: Exit, Back Up, Limit; Characters menu; about window
    Character, // a character window of the button layout: no menus; its one button (saveControl) saves
};

// A background painted behind a window's controls once it is built: a ramp between two
// colours, or one of the numbered colour schemes (toolkit/painters.h).
struct Backdrop {
    enum class Kind { None, TwoColor, Scheme };
    Kind kind = Kind::None;
    qint16 direction = 1; // TwoColor
    int redTop = 0, redBottom = 0, greenTop = 0, greenBottom = 0, blueTop = 0, blueBottom = 0;
    qint16 scheme = 0;

    static Backdrop twoColor(qint16 direction, int redTop, int redBottom, int greenTop, int greenBottom, int blueTop,
                             int blueBottom)
    {
        return {Kind::TwoColor, direction, redTop, redBottom, greenTop, greenBottom, blueTop, blueBottom, 0};
    }
    static Backdrop ofScheme(qint16 scheme) { return {Kind::Scheme, 1, 0, 0, 0, 0, 0, 0, scheme}; }
};

// What a failing start-up step does: Stop leaves the remaining fields empty; Continue
// skips the step and shows 0 in fields that could not be read.
enum class StartupErrors { Stop, Continue };

// Controls that take no part in loading or saving.
struct StaticRow {
    enum class Kind { Label, TextBox, Button, GrayedCheckBox };
    Kind kind = Kind::Label;
    QString control;
    QString text;
    int page = 0;
    bool enabled = true;
    QString label;     // caption to its left, if any
    QString labelName; // designer name of that caption
    QString after;     // the control whose row it follows; empty: at the top of its page
};

struct EditorDescription;

// A window opened from the main window's Characters menu (button layout): it hides the
// main window while open and edits the same file.
struct ChildWindowRow {
    QString menuItem; // designer name of the menu item
    QString caption;  // menu caption
    std::function<EditorDescription()> describe;
    bool requiresFile = true; // checked with CheckCommonDialog first
    // A submenu of the Characters menu that holds the item (rows naming the same submenu
    // share it); empty: directly in the Characters menu.
    QString submenu;
    QString submenuCaption;
    bool inFileMenu = false; // an item of the File menu (a part window) instead of the Characters menu
};

// A command button that writes to the file at once, apart from the fields (a cheat): it
// patches the file's current bytes, then shows the new values of the fields it names.
struct CommandRow {
    QString control;
    QString caption;
    std::function<void(QByteArray& image)> patch;
    QStringList shows;     // fields read again afterwards
    QString doneText;      // message after success, e.g. "Cheated!"
    QString doneCaption;   // empty: the program's title
    MessageIcon doneIcon = MessageIcon::None;
    bool backUp = false;   // copies the file to ".bak" first while Back Up is checked
    int page = 0;
    QString id;            // command-line name; derived from the caption when empty
};

// A menu item that leaves a part window for another part window on the same file.
struct PartSwitchRow {
    QString menuItem;
    QString caption;
    QString window; // designer name of the window it opens
};

// Pages stepped one at a time with Back and Forward buttons instead of tabs: one page in
// view, a label showing its number. A field's page index names its page.
struct PageStepper {
    int pages = 0;           // pages built
    int pagesInView = 0;     // only the first ones can be stepped to; 0: all of them
    int firstNumber = 1;     // the number shown for the first page
    QString pageName = QStringLiteral("Picture1"); // page i is "<pageName>(i)"
    QString numberLabel = QStringLiteral("Label1");
    QString backControl;
    QString backCaption;
    QString forwardControl;
    QString forwardCaption;
};

// Arming rows shown as check entries of a menu of their own instead of buttons: a checked
// entry arms its fill as "OK!" does on a button.
struct ArmingMenu {
    QString name;    // designer name of the menu
    QString caption; // "&Edit"
    // Arming rows' controls in menu order; an empty name stands for a separator.
    QStringList entries;
};

struct EditorDescription : FieldTable {
    QString windowName;
    QString caption;
    Layout layout = Layout::Menu;
    StartupErrors startupErrors = StartupErrors::Stop;
    QString settingsFile; // empty: no settings file (second-level windows)
    FileFilter filter;
    bool hasLimit = true;
    // Numeric boxes take only digits and backspace; off, they take any key and a save
    // refuses what cannot be stored.
    bool keyFilter = true;

    // "Saved!" confirmation; an empty savedCaption shows none.
    QString savedText = QStringLiteral("Saved!");
    QString savedCaption;
    MessageIcon savedIcon = MessageIcon::Exclamation;

    // Menu layout About box; button layout about window text. Empty: no Help menu.
    QString aboutMenuCaption = QStringLiteral("A&bout");
    QString aboutMenuName; // empty: MenuHelpAbout (menu layout), menufileAbout (button layout)
    bool hasAbout = false; // the about item even where aboutText is empty (an empty note)
    QString aboutCaption;
    QString aboutText;
    MessageIcon aboutIcon = MessageIcon::Information;

    // Command buttons of the menu layout.
    QString saveControl = QStringLiteral("Command1");
    QString saveCaption = QStringLiteral("Save!");
    QString cancelControl = QStringLiteral("Command2");
    QString cancelCaption = QStringLiteral("Cancel");
    // A "&Save" item in the File menu instead of the buttons, enabled once a file is known.
    bool saveInFileMenu = false;
    // Ask "Do you want to save changes?" on closing when a field differs from the file.
    bool askToSaveOnClose = false;

    // Button layout.
    QString loadControl = QStringLiteral("Command1");
    bool hasSaveButton = true;
    QString buttonSaveControl = QStringLiteral("Command2");
    bool hasBackUp = false;
    QString backUpCaption = QStringLiteral("&Back Up");
    bool backUpCheckedAtStart = false;
    // Whether Save copies the file to ".bak" first while Back Up (this window's, or its
    // main window's) is checked; unset: when the window has the Back Up item.
    std::optional<bool> backUpOnSave;
    bool hasFileNameBox = false; // hidden "OpenThisFile" copy of the file name
    // The copy of the file name: a hidden box, or a visible one (with Load beside it).
    // Second-level windows read and write the file this box names.
    QString fileNameBox = QStringLiteral("OpenThisFile");
    bool fileNameBoxVisible = false;
    QString charactersMenuName = QStringLiteral("menufilecharacters");
    QString charactersMenuCaption = QStringLiteral("&Characters");
    QList<ChildWindowRow> children;
    QList<CommandRow> commands;

    // Part windows: a menu that switches to the other parts (this window closes, writing
    // its settings file, and the other one opens on the file afresh), and the window that
    // closing returns to (empty: the main window of a second-level window, else the
    // launcher).
    QString partsMenuName;
    QString partsMenuCaption;
    QList<PartSwitchRow> partSwitches;
    QString returnTo;

    // The window's caption once a file has been read or written (e.g. naming the file's
    // kind); unset: the caption stays.
    std::function<QString(const EditSession&)> captionOfFile;

    // A bold title above the pages (designer name and text); empty: none.
    QString titleControl;
    QString titleText;
    // Menus of items that do nothing (the window always edits the same offsets), between
    // the frame's menus and Help.
    struct InertMenu {
        QString name;
        QString caption;
        QList<std::pair<QString, QString>> items; // designer name, caption
    };
    QList<InertMenu> inertMenus;
    // Exit closes this window, as its close box does, instead of ending the program.
    bool exitClosesWindow = false;

    Backdrop background;
    Backdrop aboutBackground; // the about window of the button layout

    QStringList tabs; // empty: one page; a row on page -1 stands below the pages
    // Rows a page's column holds before the next rows continue in a column to its right
    // (each column a caption and a control); 0: one column.
    int rowsPerColumn = 0;
    QStringList columnHeads; // above the columns' controls, left to right
    std::optional<PageStepper> stepper; // instead of tabs
    QList<StaticRow> statics;
    std::optional<ArmingMenu> armingMenu;
};

// The Open dialog's entry for other emulators' savestates of a console, shown after an
// editor's own kind of file.
FileFilter otherEmulatorsFilter(fileadapters::Machine machine);

// The field table of a description, with every field and command named for the command
// line (fieldids.h).
FieldTable fieldTableOf(const EditorDescription& description);

// One field table over several windows that edit the same file (a main window with its
// character or part windows), for the command line. The first window's controls keep
// their names; the others' are prefixed with their window's name ("PS4chaz.Text1"). An
// id that an earlier window already uses is prefixed with its window's name too. The
// file-access hooks are the first window's.
FieldTable joinedFieldTable(const QList<EditorDescription>& windows);

// Gives a character window's fields and commands their command-line names under name:
// "Mario HP" in the window named "Mario" becomes "mario.hp", a command "mario.max-hp-fp",
// a field with its own id "class" "mario.class".
void nameUnder(EditorDescription& window, const QString& name);
