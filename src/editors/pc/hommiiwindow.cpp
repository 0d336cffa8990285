/*
 * Builds the Heroes of Might and Magic II launcher and its five cheat windows. The cheat windows
 * change a save open in Hex Workshop by sending it keystrokes, rather than by writing a file. The
 * launcher's buttons close it and open a cheat window; closing a cheat window brings the launcher
 * back, and closing the launcher shows form1. Each cheat window reads a castle or hero name and
 * builds a keys::KeyScript that finds the name in the hex editor and types bytes at fixed moves
 * from the match. run sends the script but refuses names that hold control characters. showWindow
 * reuses a visible window of the same name before asking windows::open for one.
 */
#include "editors/pc/hommiiwindow.h"

#include "toolkit/platform.h"
#include "toolkit/windowparts.h"
#include "toolkit/windows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace hommii {
namespace {

// Hex Workshop's window title is "Hex Workshop - <file>"; the item command asks for the
// bare program name, which the same window matches by its beginning.
const QString hexWorkshopFile = QStringLiteral("Hex Workshop - ");
// In this unnamed namespace, only itemFavorite uses it; it is the one script aimed at the bare
// name.
const QString hexWorkshop = QStringLiteral("Hex Workshop");

// Go to the start of the file, then open the find box: Alt+F5 opens "Go To", whose
// offset field is reached by three tabs; "0" and two tabs to the button, Enter; Alt+F3
// opens "Find".
keys::KeyScript opening(const QString& title)
{
    // The script ends with the find box open, so every caller types the name next.
    keys::KeyScript s(title);
    s.send(QStringLiteral("%{f5}"))
        .send(QStringLiteral("{tab}"), 3)
        .send(QStringLiteral("0"))
        .send(QStringLiteral("{tab}"), 2)
        .send(QStringLiteral("{enter}"))
        .send(QStringLiteral("%{f3}"));
    return s;
}

// For a hero named "arie" the first match of the name is not the hero's record: after a
// moment for the find box to open, F3 (find next) moves on to the next match.
void skipEarlierArie(keys::KeyScript& s, const QString& name)
{
    // Compared case-insensitively, so "Arie" and "ARIE" get the extra find as well. Only
    // skillsMana and skillsAllSpells call it.
    if (name.toLower() == QLatin1String("arie"))
        s.pause(0.5f).send(QStringLiteral("{f3}"));
}

QString hexByte(int value)
{
    // Two lowercase hex digits, zero-padded: 7 gives "07" and 45 gives "2d".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

} // namespace

// Unit names in code order: a name's index is the byte typed for it, so Peasants is 0 and Archers
// is 1. The table holds 66 entries and is built once.
const QStringList& unitNames()
{
    static const QStringList names = {
        QStringLiteral("Peasants"), QStringLiteral("Archers"), QStringLiteral("Rangers"),
        QStringLiteral("Pikeman"), QStringLiteral("Veteran Pikeman"), QStringLiteral("Swordsman"),
        QStringLiteral("Master Swordsman"), QStringLiteral("Cavalry"), QStringLiteral("Champion"),
        QStringLiteral("Paladin"), QStringLiteral("Crusader"), QStringLiteral("Goblin"),
        QStringLiteral("Orc"), QStringLiteral("Orc Chief"), QStringLiteral("Wolf"),
        QStringLiteral("Ogre"), QStringLiteral("Ogre Lord"), QStringLiteral("Troll"),
        QStringLiteral("War Troll"), QStringLiteral("Cyclops"), QStringLiteral("Sprites"),
        QStringLiteral("Drawf"), QStringLiteral("Battle Drawf"), QStringLiteral("Elf"),
        QStringLiteral("Grand Elf"), QStringLiteral("Druid"), QStringLiteral("Greater Druid"),
        QStringLiteral("Unicorn"), QStringLiteral("Phoenix"), QStringLiteral("Centaur"),
        QStringLiteral("Gargoyle"), QStringLiteral("Griffin"), QStringLiteral("Minotaur"),
        QStringLiteral("Minotaur King"), QStringLiteral("Hydra"), QStringLiteral("Green Dragon"),
        QStringLiteral("Red Dragon"), QStringLiteral("Black Dragon"), QStringLiteral("Halfling"),
        QStringLiteral("Boar"), QStringLiteral("Iron Golem"), QStringLiteral("Steel Golem"),
        QStringLiteral("Roc"), QStringLiteral("Mage"), QStringLiteral("ArchMage"),
        QStringLiteral("Giant"), QStringLiteral("Titan"), QStringLiteral("Skeleton"),
        QStringLiteral("Zombie"), QStringLiteral("Mutant Zombie"), QStringLiteral("Mummy"),
        QStringLiteral("Royal Mummy"), QStringLiteral("Vampire"), QStringLiteral("Vampire Lord"),
        QStringLiteral("Lich"), QStringLiteral("Power Lich"), QStringLiteral("Bone Dragon"),
        QStringLiteral("Rogue"), QStringLiteral("Nomad"), QStringLiteral("Ghost"),
        QStringLiteral("Genie"), QStringLiteral("Medusa"), QStringLiteral("Earth Elemental"),
        QStringLiteral("Air Elemental"), QStringLiteral("Fire Elemental"), QStringLiteral("Water Elemental"),
    };
    return names;
}

// Returns -1 for any text not in the table, including group titles and empty strings.
int unitCode(const QString& name)
{
    return int(unitNames().indexOf(name));
}

// Each group becomes its title, an empty entry and then its units; every group after the first is
// preceded by two more empty entries. The groups slice unitNames in order (Knights take 0 to 10,
// Barbarians 11 to 19), and the counts add up to the table's 66 entries.
QStringList armyList()
{
    struct Group {
        const char* title;
        int count; // units, in table order after the previous group's
    };
    static const Group groups[] = {
        {"Knights", 11},  {"Barbarians", 9},   {"Sorceress", 9},    {"Warlocks", 9},
        {"Wizards", 9},   {"Necromancers", 10}, {"Other People", 5}, {"Elementals", 4},
    };
    QStringList list;
    // Index of the first unit of the current group in unitNames.
    qsizetype unit = 0;
    for (const Group& g : groups) {
        if (!list.isEmpty())
            list << QString() << QString();
        list << QString::fromLatin1(g.title) << QString();
        list << unitNames().mid(unit, g.count);
        unit += g.count;
    }
    return list;
}

// Finds the castle name, moves 37 positions left and types one byte, ff.
keys::KeyScript castleCheat(const QString& name)
{
    // Unlike the scripts built on opening, this one does not go to the start of the file first, so
    // the search begins wherever the hex editor's cursor is.
    keys::KeyScript s(hexWorkshopFile);
    s.send(QStringLiteral("%{f3}")).typeLiteral(name).send(QStringLiteral("{enter}"));
    s.send(QStringLiteral("{left}"), 37).send(QStringLiteral("ff"));
    return s;
}

keys::KeyScript heroCheat(const QString& name)
{
    // Like castleCheat, it searches from the current cursor and not from the start of the file.
    keys::KeyScript s(hexWorkshopFile);
    s.send(QStringLiteral("%{f3}")).typeLiteral(name).send(QStringLiteral("{enter}"));
    // Attack, defense, spell power and knowledge: four bytes set to 0x40.
    s.send(QStringLiteral("{right}"), 53).send(QStringLiteral("40"), 4);
    return s;
}

keys::KeyScript skillsMana(const QString& name)
{
    // Goes to the start of the file before searching, then moves ten positions left of the match
    // and types ff and 40 as two bytes in a row.
    keys::KeyScript s = opening(hexWorkshopFile);
    skipEarlierArie(s, name);
    s.typeLiteral(name).send(QStringLiteral("{enter}")).send(QStringLiteral("{left 10}"));
    s.send(QStringLiteral("ff")).send(QStringLiteral("40"));
    return s;
}

keys::KeyScript skillsAllSpells(const QString& name)
{
    keys::KeyScript s = opening(hexWorkshopFile);
    skipEarlierArie(s, name);
    s.typeLiteral(name).send(QStringLiteral("{enter}"));
    // Eight rows down and ten positions right of the match, then 65 bytes of 01.
    s.send(QStringLiteral("{down}"), 8).send(QStringLiteral("{right}"), 10);
    s.send(QStringLiteral("01"), 65); // one flag byte per spell
    return s;
}

// slot runs from 1 to 5. The unit byte lies five rows down and 10 + slot positions right of the
// match.
keys::KeyScript armyEdit(const QString& name, int slot, const QString& unit, bool max255)
{
    keys::KeyScript s = opening(hexWorkshopFile);
    s.typeLiteral(name).send(QStringLiteral("{enter}"));
    s.send(QStringLiteral("{down}"), 5).send(QStringLiteral("{right}"), 10 + slot);
    // Titles, empty entries and unknown text name no unit and leave the byte alone.
    if (const int code = unitCode(unit); code >= 0)
        s.send(hexByte(code));
    // For example, slot 3 with Titan (index 46) moves right 13 and types 2e; with max255 it then
    // moves right 6 and types ff and 00.
    if (max255) {
        // Slot 1's count is typed as one byte; the others as a low byte and a zero high byte.
        s.send(QStringLiteral("{right}"), 3 + slot).send(QStringLiteral("ff"));
        if (slot >= 2)
            s.send(QStringLiteral("00"));
    }
    return s;
}

keys::KeyScript itemFavorite(const QString& name)
{
    // Matched by its beginning against the Hex Workshop title, whatever file is open.
    keys::KeyScript s = opening(hexWorkshop);
    s.typeLiteral(name).send(QStringLiteral("{enter}"));
    s.send(QStringLiteral("{down 12}")).send(QStringLiteral("{right 12}"));
    // Nine fixed item codes typed one after another, starting twelve rows down and twelve
    // positions right of the match.
    for (const char* code : {"21", "22", "27", "42", "44", "39", "3d", "0c", "0d"})
        s.send(QString::fromLatin1(code));
    return s;
}

// Raises and activates a visible window of that name, if there is one, and returns it.
QWidget* showWindow(const QString& name)
{
    // A window that is closing is already hidden, so only visible ones are reused.
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (w->objectName() == name && w->isVisible()) {
            w->raise();
            w->activateWindow();
            return w;
        }
    }
    // No visible window of that name, so windows::open is asked for one.
    return windows::open(name);
}

} // namespace hommii

namespace {

// The parent owns the label through Qt's object tree; the designer name lets other code find it by
// name.
QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Same as label, for a push button.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// ---------------------------------------------------------------------------

HommiiWindow::HommiiWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // showWindow matches this name when a cheat window closes.
    setObjectName(QStringLiteral("HOMMII"));
    setWindowTitle(QStringLiteral("Heroes of Might & Magic II v1.0a"));
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    struct Choice {
        const char* name;
        const char* caption;
        const char* window;
    };
    // Button name, caption and the window each button opens.
    static const Choice choices[] = {
        {"Command1", "Castle Editor", "HOMMIIcastle"}, {"Command2", "Hero Editor", "HOMMIIhero"},
        {"Command3", "Stuff Learned", "HOMMIIskills"}, {"Command4", "Army Editor", "HOMMIIarmy"},
        {"Command5", "Item Editor", "HOMMIIitem"},
    };
    for (const Choice& c : choices) {
        QPushButton* b = button(central, c.name, QString::fromLatin1(c.caption));
        row->addWidget(b);
        const QString window = QString::fromLatin1(c.window);
        // window is captured by value, so each button keeps its own target.
        connect(b, &QPushButton::clicked, this, [this, window] {
            // Closing shows the launcher; the cheat window comes up beside it.
            close();
            hommii::showWindow(window);
        });
    }
    setCentralWidget(central);
}

// Every close passes through here, including the close the choice buttons make, so form1 is shown
// before the chosen cheat window.
void HommiiWindow::closeEvent(QCloseEvent* event)
{
    hommii::showWindow(QStringLiteral("form1"));
    event->accept();
}

// ---------------------------------------------------------------------------

HommiiCheatWindow::HommiiCheatWindow(const QString& objectName, const QString& caption, const QString& nameLabel)
{
    // showWindow matches windows by this name, so it must equal the name registered in the windows
    // table.
    setObjectName(objectName);
    setWindowTitle(caption);
    // body holds a grid with the name row at row 0; subclasses get the grid back through
    // body->layout() and add rows from 1.
    body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->addWidget(label(body, "Label1", nameLabel), 0, 0);
    nameBox = new QLineEdit(body);
    nameBox->setObjectName(QStringLiteral("Text1"));
    // The name box spans columns 1 to 3, leaving column 0 for the label.
    grid->addWidget(nameBox, 0, 1, 1, 3);
    setCentralWidget(body);
}

QString HommiiCheatWindow::name() const
{
    return nameBox->text();
}

// Every close brings back HOMMII, so a Go to move first shows the launcher and then opens its
// target beside it.
void HommiiCheatWindow::closeEvent(QCloseEvent* event)
{
    hommii::showWindow(QStringLiteral("HOMMII"));
    event->accept();
}

// Checks the name, then runs the script and reports any error it returns.
void HommiiCheatWindow::run(const keys::KeyScript& script)
{
    // Events run while keys are sent; the user may close this window meanwhile.
    const QPointer<HommiiCheatWindow> self(this);
    // Read before the script runs, so the error box still has a caption if the window is gone.
    const QString caption = windowTitle();
    // A Tab or line break pasted into the name would be sent as that key to the game.
    for (QChar c : name()) {
        // A Tab gives code 9, shown as U+0009 after hex conversion and padding to four digits. The
        // check stops at the first such character and sends nothing.
        if (c.category() == QChar::Other_Control) {
            platform().messageBox(this,
                                  QStringLiteral("The name holds a control character (U+%1, such as a Tab or a line "
                                                 "break), which the game would take as a key. Nothing was sent.")
                                      .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')),
                                  caption, MessageIcon::Exclamation, MessageButtons::Ok);
            nameBox->setFocus();
            return;
        }
    }
    // An empty string means the script ran; anything else is shown as the error.
    const QString err = script.run();
    if (!err.isEmpty())
        platform().messageBox(self ? self.data() : nullptr, err, caption, MessageIcon::Exclamation,
                              MessageButtons::Ok);
}

// Gives a window File and Go to... menus. Exit ends the whole program, and each of the two Go to
// entries closes this window and opens its target.
void HommiiCheatWindow::addMenus(const QString& exitCaption, const QString& goto1Name, const QString& goto1Caption,
                                 const QString& goto1Window, const QString& goto2Name, const QString& goto2Caption,
                                 const QString& goto2Window)
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuf"));
    // The menu and its menu-bar action carry the same designer name.
    file->menuAction()->setObjectName(QStringLiteral("menuf"));
    QAction* exit = file->addAction(exitCaption);
    exit->setObjectName(QStringLiteral("menufe"));
    // Ends the program itself, not only this window.
    connect(exit, &QAction::triggered, this, [] { platform().endProgram(); });

    QMenu* go = menuBar()->addMenu(QStringLiteral("&Go to..."));
    go->setObjectName(QStringLiteral("menugt"));
    go->menuAction()->setObjectName(QStringLiteral("menugt"));
    // The two Go to entries as name, caption and target window.
    const QList<std::array<QString, 3>> targets = {{goto1Name, goto1Caption, goto1Window},
                                                   {goto2Name, goto2Caption, goto2Window}};
    for (const auto& [name, caption, window] : targets) {
        QAction* a = go->addAction(caption);
        a->setObjectName(name);
        // A copy captured by value, so each entry keeps its own target after the loop.
        const QString target = window;
        connect(a, &QAction::triggered, this, [this, target] {
            // Closing shows HOMMII; the other cheat window comes up beside it.
            close();
            hommii::showWindow(target);
        });
    }
}

// The castle window: a name, a single Crusaders option and a Cheat button.
HommiiCastleWindow::HommiiCastleWindow()
    : HommiiCheatWindow(QStringLiteral("HOMMIIcastle"), QStringLiteral("Best Fighters(Titans, Black dragons...)"),
                        QStringLiteral("Castle's Name:"))
{
    // The base constructor gave body a QGridLayout, so the cast holds.
    auto* grid = static_cast<QGridLayout*>(body->layout());
    crusaders = new QRadioButton(body);
    crusaders->setObjectName(QStringLiteral("Option1"));
    crusaders->setChecked(true);
    grid->addWidget(crusaders, 1, 0, Qt::AlignRight);
    grid->addWidget(label(body, "Label2", QStringLiteral("Crusaders")), 1, 1);
    QPushButton* cheat = button(body, "Command1", QStringLiteral("Cheat"));
    grid->addWidget(cheat, 2, 0, 1, 4);
    connect(cheat, &QPushButton::clicked, this, [this] {
        // The cheat runs only while Crusaders is checked.
        if (crusaders->isChecked())
            run(hommii::castleCheat(name()));
    });
    // The castle window's Go to menu leads to the hero and skills windows.
    addMenus(QStringLiteral("&Exit"), QStringLiteral("menuhe"), QStringLiteral("&Hero Editor"),
             QStringLiteral("HOMMIIhero"), QStringLiteral("menugtse"), QStringLiteral("&Skills Editor"),
             QStringLiteral("HOMMIIskills"));
}

// The hero window: four checked boxes and a Cheat! button that runs heroCheat.
HommiiHeroWindow::HommiiHeroWindow()
    : HommiiCheatWindow(QStringLiteral("HOMMIIhero"), QStringLiteral("Hero's Editor"), QStringLiteral("Heroe's Name:"))
{
    auto* grid = static_cast<QGridLayout*>(body->layout());
    struct Box {
        const char* name;
        const char* label;
        const char* caption;
    };
    // The cheat always sets all four; the boxes only show what it changes.
    static const Box boxes[] = {{"attack", "Label2", "Attack"},
                                {"defense", "Label3", "Defense"},
                                {"spell", "Label4", "Spell Power"},
                                {"knowledge", "Label5", "Knowledge"}};
    // Rows 1 to 4 hold the boxes, so the button lands on row 5.
    int row = 1;
    for (const Box& b : boxes) {
        auto* check = new QCheckBox(body);
        check->setObjectName(QString::fromLatin1(b.name));
        check->setChecked(true);
        grid->addWidget(check, row, 0, Qt::AlignRight);
        grid->addWidget(label(body, b.label, QString::fromLatin1(b.caption)), row, 1);
        ++row;
    }
    QPushButton* cheat = button(body, "Command1", QStringLiteral("Cheat!"));
    grid->addWidget(cheat, row, 0, 1, 4);
    connect(cheat, &QPushButton::clicked, this, [this] { run(hommii::heroCheat(name())); });
    addMenus(QStringLiteral("&Exit"), QStringLiteral("menufce"), QStringLiteral("&Castle Editor"),
             QStringLiteral("HOMMIIcastle"), QStringLiteral("menugtse"), QStringLiteral("&Skills Editor"),
             QStringLiteral("HOMMIIskills"));
}

// The skills window: All Spells and Mana share row 1, and each runs its own script on the same
// name.
HommiiSkillsWindow::HommiiSkillsWindow()
    : HommiiCheatWindow(QStringLiteral("HOMMIIskills"), QStringLiteral("Skills Editor"), QStringLiteral("Heroe's Name:"))
{
    auto* grid = static_cast<QGridLayout*>(body->layout());
    QPushButton* spells = button(body, "Command3", QStringLiteral("All Spells"));
    QPushButton* mana = button(body, "Command1", QStringLiteral("Mana"));
    grid->addWidget(spells, 1, 0, 1, 2);
    grid->addWidget(mana, 1, 2, 1, 2);
    connect(spells, &QPushButton::clicked, this, [this] { run(hommii::skillsAllSpells(name())); });
    connect(mana, &QPushButton::clicked, this, [this] { run(hommii::skillsMana(name())); });
    // Leads to the castle and hero windows.
    addMenus(QStringLiteral("E&xit"), QStringLiteral("menugtc"), QStringLiteral("&Castle Editor"),
             QStringLiteral("HOMMIIcastle"), QStringLiteral("menugtce"), QStringLiteral("&Heroes Editor"),
             QStringLiteral("HOMMIIhero"));
}

// An editable unit list that keeps the typed text when its entries are rebuilt.
ArmyComboBox::ArmyComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Enter in the edit field must not add the typed text as an entry.
    setInsertPolicy(QComboBox::NoInsert);
    refill();
}

void ArmyComboBox::refill()
{
    // Clearing an editable box empties its text too; what the user typed or chose stays.
    const QString text = currentText();
    clear();
    addItems(hommii::armyList());
    // No entry is selected, so currentText returns what setEditText puts back.
    setCurrentIndex(-1);
    setEditText(text);
}

// The entries are rebuilt each time the list opens, before it is shown.
void ArmyComboBox::showPopup()
{
    refill();
    QComboBox::showPopup();
}

// The army window: five slot options, the unit list, the 255 box and an Edit button.
HommiiArmyWindow::HommiiArmyWindow()
    : HommiiCheatWindow(QStringLiteral("HOMMIIarmy"), QStringLiteral("Army Editor"), QStringLiteral("Heroe's Name"))
{
    auto* grid = static_cast<QGridLayout*>(body->layout());
    static const char* const optionNames[] = {"first", "second", "third", "fourth", "fifth"};
    static const char* const labelNames[] = {"Label2", "Label3", "Label4", "Label5", "Label6"};
    static const char* const captions[] = {"1st", "2nd", "3rd", "4th", "5th"};
    auto* options = new QWidget(body);
    auto* optionRow = new QHBoxLayout(options);
    optionRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        auto* option = new QRadioButton(options);
        option->setObjectName(QString::fromLatin1(optionNames[i]));
        optionRow->addWidget(option);
        optionRow->addWidget(label(options, labelNames[i], QString::fromLatin1(captions[i])));
        // slots_ keeps the five buttons in order, so index i is slot i + 1.
        slots_ << option;
    }
    // Slot 1 starts checked.
    slots_.first()->setChecked(true);
    grid->addWidget(options, 1, 0, 1, 4);

    army = new ArmyComboBox(body);
    army->setObjectName(QStringLiteral("Combo1"));
    grid->addWidget(army, 2, 0, 1, 4);

    max255 = new QCheckBox(body);
    max255->setObjectName(QStringLiteral("Check1"));
    grid->addWidget(max255, 3, 0, Qt::AlignRight);
    grid->addWidget(label(body, "Label7", QStringLiteral("255 of every kind of unit you change")), 3, 1, 1, 3);

    QPushButton* edit = button(body, "Command1", QStringLiteral("Edit"));
    grid->addWidget(edit, 4, 0, 1, 4);
    connect(edit, &QPushButton::clicked, this, [this] {
        // The name, slot, typed or chosen unit and the 255 box are all read at click time.
        run(hommii::armyEdit(name(), slot(), army->currentText(), max255->isChecked()));
    });
}

// Returns the checked option's number, counting from 1; falls back to 1 when none is checked.
int HommiiArmyWindow::slot() const
{
    for (int i = 0; i < slots_.size(); ++i)
        if (slots_[i]->isChecked())
            return i + 1;
    return 1;
}

// The item window: an empty editable list and one button that always sends the same script.
HommiiItemWindow::HommiiItemWindow()
    : HommiiCheatWindow(QStringLiteral("HOMMIIitem"), QStringLiteral("Item Editor"), QStringLiteral("Heroe's Name"))
{
    auto* grid = static_cast<QGridLayout*>(body->layout());
    // Shown but not used: the command always gives the same nine items.
    auto* items = new QComboBox(body);
    items->setObjectName(QStringLiteral("Combo1"));
    items->setEditable(true);
    items->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(items, 1, 0, 1, 4);
    QPushButton* favorite = button(body, "Command1", QStringLiteral("My Favorite"));
    grid->addWidget(favorite, 2, 0, 1, 4);
    // Runs itemFavorite with the name typed in the box.
    connect(favorite, &QPushButton::clicked, this, [this] { run(hommii::itemFavorite(name())); });
}

namespace {

// A builder for each of the six window names used above; each call creates a new window.
const windowparts::Window windows[] = {
    {QStringLiteral("HOMMII"), [] { return new HommiiWindow; }},
    {QStringLiteral("HOMMIIcastle"), [] { return new HommiiCastleWindow; }},
    {QStringLiteral("HOMMIIhero"), [] { return new HommiiHeroWindow; }},
    {QStringLiteral("HOMMIIskills"), [] { return new HommiiSkillsWindow; }},
    {QStringLiteral("HOMMIIarmy"), [] { return new HommiiArmyWindow; }},
    {QStringLiteral("HOMMIIitem"), [] { return new HommiiItemWindow; }},
};

} // namespace
