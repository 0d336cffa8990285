// Heroes of Might and Magic II: no file of its own. The user opens the game's saved game
// in the Hex Workshop hex editor; these windows bring that editor to the front, search
// for the hero's or castle's name, move the cursor by fixed key counts and type byte
// values over what is there.
//
// HOMMII chooses one of five cheat windows. Closing HOMMII shows the launcher; closing a
// cheat window shows HOMMII. A window already open is brought to the front rather than
// opened a second time.
#pragma once

#include "toolkit/keystrokes.h"

#include <QComboBox>
#include <QMainWindow>
#include <QStringList>

class QLineEdit;
class QRadioButton;
class QCheckBox;

namespace hommii {

// The 66 unit names; a unit's code is its position (Peasants 0x00 .. Water Elemental 0x41).
const QStringList& unitNames();
// The code of the unit named exactly name, or -1.
int unitCode(const QString& name);
// The 96 entries of the army drop-down: each race's title, an empty entry, its units;
// two empty entries between one race's last unit and the next title.
QStringList armyList();

// Key scripts of the commands. name is typed literally.
keys::KeyScript castleCheat(const QString& name);
keys::KeyScript heroCheat(const QString& name);
keys::KeyScript skillsMana(const QString& name);
keys::KeyScript skillsAllSpells(const QString& name);
// slot: 1 to 5; unit: the army box's text; max255: also set the count to 255.
keys::KeyScript armyEdit(const QString& name, int slot, const QString& unit, bool max255);
keys::KeyScript itemFavorite(const QString& name);

// Shows the window of that designer name, bringing an open one to the front instead of
// creating a second.
QWidget* showWindow(const QString& name);

} // namespace hommii

// HOMMII: the chooser.
class HommiiWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HommiiWindow(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};

// What the five cheat windows share: the name box, running a key script, returning to
// HOMMII on close and the "Go to..." switching.
class HommiiCheatWindow : public QMainWindow {
    Q_OBJECT
public:
    QString name() const;

protected:
    HommiiCheatWindow(const QString& objectName, const QString& caption, const QString& nameLabel);
    void closeEvent(QCloseEvent* event) override;
    // Runs the script; a failure is shown in a message box.
    void run(const keys::KeyScript& script);
    // The File menu with Exit and the Go to... menu with two other cheat windows.
    void addMenus(const QString& exitCaption, const QString& goto1Name, const QString& goto1Caption,
                  const QString& goto1Window, const QString& goto2Name, const QString& goto2Caption,
                  const QString& goto2Window);

    QWidget* body;
    QLineEdit* nameBox;
};

class HommiiCastleWindow : public HommiiCheatWindow {
    Q_OBJECT
public:
    explicit HommiiCastleWindow();

private:
    QRadioButton* crusaders;
};

class HommiiHeroWindow : public HommiiCheatWindow {
    Q_OBJECT
public:
    explicit HommiiHeroWindow();
};

class HommiiSkillsWindow : public HommiiCheatWindow {
    Q_OBJECT
public:
    explicit HommiiSkillsWindow();
};

// The army drop-down: refilled with the same entries each time its list opens, so it
// never grows.
class ArmyComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ArmyComboBox(QWidget* parent = nullptr);
    void refill();
    void showPopup() override;
};

class HommiiArmyWindow : public HommiiCheatWindow {
    Q_OBJECT
public:
    explicit HommiiArmyWindow();

private:
    int slot() const;
    QList<QRadioButton*> slots_;
    ArmyComboBox* army;
    QCheckBox* max255;
};

class HommiiItemWindow : public HommiiCheatWindow {
    Q_OBJECT
public:
    explicit HommiiItemWindow();
};
