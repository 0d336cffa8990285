// What an editor window's layout puts around its fields, one kind per Layout:
//   menu       File: Load (and Save), Limit, Exit; Help: an About box; Save!/Cancel buttons
//   button     Load/Save buttons (or a visible file-name box with Load beside it); File:
//              Back Up, Limit, Exit; Help: an about window; Save or Cancel without a file
//              says so
//   character  a character window of the button layout: no menus, one button that saves
// EditorWindow asks its chrome for these instead of branching on the layout.
#pragma once

#include "core/editordescription.h"

#include <QKeySequence>
#include <QString>
#include <functional>
#include <memory>

class EditorWindow;
class QAction;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWidget;

class Chrome {
public:
    virtual ~Chrome() = default;
    static std::unique_ptr<Chrome> of(Layout layout);

    // Whether the window has a menu bar at all.
    virtual bool hasMenus() const { return true; }
    // The File menu's items of this layout, before Limit and Exit.
    virtual void addFileItems(EditorWindow& w, QMenu& file) const = 0;
    virtual QString exitName() const = 0;
    virtual QString aboutName() const = 0;
    // The command buttons (into the window's button row) and anything above the fields.
    virtual void addButtons(EditorWindow& w, QVBoxLayout& outer, QWidget& central) const = 0;
    // Ctrl+O / Ctrl+S on the layout's own Load and Save buttons.
    virtual void addButtonKeys(EditorWindow& w) const = 0;
    // Whether Save and Cancel without a file tell the user to open one.
    virtual bool saysNoFile() const { return true; }
    // Shows the About text: a box, or the about window in place of this one.
    virtual void showAbout(EditorWindow& w) const;
    // The status bar's hint while no file is open.
    virtual QString noFileHint(const EditorWindow& w) const;

protected:
    // The window's own parts, for the layouts' builders.
    static QAction* addAction(EditorWindow& w, QMenu& menu, const QString& name, const QString& caption);
    static QPushButton* addButton(EditorWindow& w, const QString& name, const QString& caption,
                                  std::function<void()> clicked);
    static void clickOn(EditorWindow& w, const QKeySequence& key, const QString& buttonName);
    static void setSaveAction(EditorWindow& w, QAction* action);
    static void setBackUpAction(EditorWindow& w, QAction* action);
    static void addControl(EditorWindow& w, const QString& name, QWidget* control);
};
