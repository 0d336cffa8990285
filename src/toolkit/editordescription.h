// The description of one editor window. A game's file fills one of these so that it
// reads like the game's tables: the field table (core/fieldtable.h) that the editing
// session works from, and the window around it. EditorWindow builds the widgets and runs
// the frame (start-up load, Load, Save, Cancel, Limit, Back Up, Exit, Close, About,
// second-level windows) from it.
#pragma once

#include "core/fieldtable.h"
#include "toolkit/platform.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class EditorWindow;

enum class Layout {
    Menu,   // File: Load, Limit, Exit; Help: About box; "Save!"/"Cancel" buttons
    Button, // "Load"/"Save" buttons; File: Exit, Back Up, Limit; Characters menu; about window
    Character, // a character window of the button layout: no menus; its one button (saveControl) saves
};

// What a failing start-up step does: Stop leaves the remaining fields empty; Continue
// skips the step and shows 0 in fields that could not be read.
enum class StartupErrors { Stop, Continue };

// Controls that take no part in loading or saving.
struct StaticRow {
    enum class Kind { Label, TextBox, Button };
    Kind kind = Kind::Label;
    QString control;
    QString text;
    int page = 0;
    bool enabled = true;
    QString label;     // caption to its left, if any
    QString labelName; // designer name of that caption
    QString after;     // the control whose row it follows; empty: at the top of its page
};

// A window opened from the main window's Characters menu (button layout): it hides the
// main window while open and edits the same file.
struct ChildWindowRow {
    QString menuItem; // designer name of the menu item
    QString caption;  // menu caption
    std::function<EditorWindow*(EditorWindow& main)> create;
    bool requiresFile = true; // checked with CheckCommonDialog first
    // A submenu of the Characters menu that holds the item (rows naming the same submenu
    // share it); empty: directly in the Characters menu.
    QString submenu;
    QString submenuCaption;
};

// A menu item that leaves a part window for another part window on the same file.
struct PartSwitchRow {
    QString menuItem;
    QString caption;
    QString window; // designer name of the window it opens
};

// Pages stepped by two buttons instead of a tab strip: a label between them shows the
// number of the page in view. Page 0 is not stepped: it stays in view below the stepped
// pages (fields common to every page).
struct PageStepper {
    QString backControl;
    QString backCaption;
    QString forwardControl;
    QString forwardCaption;
    QString numberControl; // the label with the page number
    QString pageControl;   // designer name of the stepped panels, indexed from 0
    int firstNumber = 1;   // the number shown for page 1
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
    bool keyFilter = true; // number boxes take only digits and backspace (NumbersOnly)

    // "Saved!" confirmation; an empty savedCaption shows none.
    QString savedText = QStringLiteral("Saved!");
    QString savedCaption;
    MessageIcon savedIcon = MessageIcon::Exclamation;

    // Menu layout About box; button layout about window text. Empty: no Help menu.
    QString aboutMenuCaption = QStringLiteral("A&bout");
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
    bool hasFileNameBox = false; // hidden "OpenThisFile" copy of the file name
    QString charactersMenuName = QStringLiteral("menufilecharacters");
    QString charactersMenuCaption = QStringLiteral("&Characters");
    QList<ChildWindowRow> children;

    // Part windows: a menu that switches to the other parts (this window closes, writing
    // its settings file, and the other one opens on the file afresh), and the window that
    // closing returns to (empty: the main window of a second-level window, else the
    // launcher).
    QString partsMenuName;
    QString partsMenuCaption;
    QList<PartSwitchRow> partSwitches;
    QString returnTo;

    QStringList tabs; // empty: one page; a row on page -1 stands below the pages
    QList<StaticRow> statics;
    // Set: the pages after the first are stepped by buttons; tabs then only name them.
    std::optional<PageStepper> stepper;
    std::optional<ArmingMenu> armingMenu;

    // The editor's own box for a save that was refused or failed: saveErrorText above the
    // reason, with saveErrorIcon. Empty: the reason alone.
    QString saveErrorText;
    MessageIcon saveErrorIcon = MessageIcon::Exclamation;

    // A game's own control for a field (a label clicked to step its value); nullptr builds
    // the usual control for the field's codec. Labels and text boxes, combo boxes and
    // check boxes are read and set as such.
    std::function<QWidget*(const FieldRow&)> makeControl;

    // Game quirks about the window, plugged in by the game's own file (those about the
    // file are FieldTable's hooks).
    // Runs after the widgets are built.
    std::function<void(EditorWindow&)> afterBuild;
    // Runs each time the window reads or writes the file, after the field table's
    // beforeFileAccess (e.g. a caption that names the file's kind).
    std::function<void(EditorWindow&)> onFileAccess;
};

// The field table of a description, with every field and command named for the command
// line (fieldids.h).
FieldTable fieldTableOf(const EditorDescription& description);

// One field table over several windows that edit the same file (a main window with its
// character or part windows), for the command line. The first window's controls keep
// their names; the others' are prefixed with their window's name ("PS4chaz.Text1"). An
// id that an earlier window already uses is prefixed with its window's name too. The
// file-access hooks are the first window's.
FieldTable joinedFieldTable(const QList<EditorDescription>& windows);
