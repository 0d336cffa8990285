/*
 * Builds the parts of an editor window that differ by layout: the File menu items, the command
 * buttons, keyboard shortcuts for those buttons, how About is shown and the status hint while no
 * file is open. Chrome::of picks one of three chromes by Layout. EditorWindow calls their hooks
 * while it builds its menus and body. The protected static helpers write straight into the
 * window's actions, controls, button row and Save and Back Up action slots. CharacterChrome
 * inherits the button chrome's exit and about names but drops its menus, its file-name box and its
 * Load button.
 */
#include "toolkit/chrome.h"

#include "toolkit/editorwindow.h"
#include "toolkit/painters.h"
#include "toolkit/platform.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Menu layout: Load, and Save if the description asks, go in the File menu; otherwise Save!/Cancel
// buttons go in the button row. About is a message box.
class MenuChrome : public Chrome {
public:
    void addFileItems(EditorWindow& w, QMenu& file) const override
    {
        QObject::connect(addAction(w, file, QStringLiteral("MenuFileLoad"), QStringLiteral("&Load")),
                         &QAction::triggered, &w, &EditorWindow::pickFile);
        if (w.description().saveInFileMenu) {
            // Save starts disabled. EditorWindow::fileBecameKnown enables it once a file name is
            // set, and addComforts gives the action stored by setSaveAction Ctrl+S.
            QAction* save = addAction(w, file, QStringLiteral("MenuFileSave"), QStringLiteral("&Save"));
            save->setEnabled(false);
            QObject::connect(save, &QAction::triggered, &w, &EditorWindow::save);
            setSaveAction(w, save);
        }
    }
    QString exitName() const override { return QStringLiteral("MenuFileExit"); }
    QString aboutName() const override { return QStringLiteral("MenuHelpAbout"); }
    void addButtons(EditorWindow& w, QVBoxLayout&, QWidget&) const override
    {
        const EditorDescription& d = w.description();
        // With Save in the File menu the layout adds no buttons at all, Cancel included.
        if (d.saveInFileMenu)
            return;
        addButton(w, d.saveControl, d.saveCaption, [&w] { w.save(); });
        addButton(w, d.cancelControl, d.cancelCaption, [&w] { w.cancel(); });
    }
    void addButtonKeys(EditorWindow& w) const override
    {
        // No Save button exists when Save is a menu item, so the key is bound only in the button
        // case; the menu item gets its own shortcut in addComforts.
        if (!w.description().saveInFileMenu)
            clickOn(w, QKeySequence::Save, w.description().saveControl);
    }
    // In this layout, Save or Cancel with no file open returns quietly without the "Load a file
    // first!" box.
    bool saysNoFile() const override { return false; }
    void showAbout(EditorWindow& w) const override
    {
        const EditorDescription& d = w.description();
        platform().messageBox(&w, d.aboutText, d.aboutCaption, d.aboutIcon, MessageButtons::Ok);
    }
};

// Button layout: Load and Save buttons, an optional checkable Back Up item in File, and the base
// class's about window in place of a message box.
class ButtonChrome : public Chrome {
public:
    void addFileItems(EditorWindow& w, QMenu& file) const override
    {
        const EditorDescription& d = w.description();
        if (!d.hasBackUp)
            return;
        // The item's check mark is the Back Up flag; backUpOn reads it, and shareFile passes its
        // state on to the shared file controller.
        QAction* backUp = addAction(w, file, QStringLiteral("menufilebackup"), d.backUpCaption);
        backUp->setCheckable(true);
        backUp->setChecked(d.backUpCheckedAtStart);
        setBackUpAction(w, backUp);
    }
    QString exitName() const override { return QStringLiteral("menufileexit"); }
    QString aboutName() const override { return QStringLiteral("menufileAbout"); }
    void addButtons(EditorWindow& w, QVBoxLayout& outer, QWidget& central) const override
    {
        const EditorDescription& d = w.description();
        // A visible file-name box and its Load button form one row inserted at index 0 of the
        // outer layout, above the title and the pages.
        if (d.fileNameBoxVisible) {
            // The file name at the top, Load beside it.
            auto* top = new QHBoxLayout;
            auto* box = new QLineEdit;
            box->setObjectName(d.fileNameBox);
            // Registering the box under fileNameBox lets setFileName fill it and lets shareFile
            // follow what the user types in it.
            addControl(w, d.fileNameBox, box);
            top->addWidget(box, 1);
            auto* load = new QPushButton(QStringLiteral("Load"));
            load->setObjectName(d.loadControl);
            addControl(w, d.loadControl, load);
            QObject::connect(load, &QPushButton::clicked, &w, &EditorWindow::pickFile);
            top->addWidget(load);
            outer.insertLayout(0, top);
        } else {
            // Without a visible box, Load is an ordinary command button in the button row.
            addButton(w, d.loadControl, QStringLiteral("Load"), [&w] { w.pickFile(); });
        }
        if (d.hasSaveButton)
            addButton(w, d.buttonSaveControl, QStringLiteral("Save"), [&w] { w.save(); });
        // The hidden copy is built only when no visible box already carries the name.
        if (!d.fileNameBoxVisible && d.hasFileNameBox) {
            // Kept as in the design: a copy of the file name, never shown.
            auto* box = new QLineEdit(&central);
            box->setObjectName(d.fileNameBox);
            // Placed outside the visible area and hidden, the box takes no room but can still be
            // found by name and filled by setFileName.
            box->setGeometry(-20000 / 15, -20000 / 15, 10, 10);
            box->hide();
            addControl(w, d.fileNameBox, box);
        }
    }
    void addButtonKeys(EditorWindow& w) const override
    {
        // clickOn looks the name up in the controls, so this works both for the Load button beside
        // the box and for the one in the button row.
        clickOn(w, QKeySequence::Open, w.description().loadControl);
        if (w.description().hasSaveButton)
            clickOn(w, QKeySequence::Save, w.description().buttonSaveControl);
    }
    QString noFileHint(const EditorWindow& w) const override
    {
        // The Load hint appears only when a Load control exists; otherwise the base hint, which
        // looks for a Load menu item, decides.
        if (w.control(w.description().loadControl))
            return QStringLiteral("No file open: use the Load button");
        return Chrome::noFileHint(w);
    }
};

// Character layout: no menu bar, so the File menu hooks do nothing, and a single button named by
// saveControl saves.
class CharacterChrome : public ButtonChrome {
public:
    bool hasMenus() const override { return false; }
    void addFileItems(EditorWindow&, QMenu&) const override {}
    void addButtons(EditorWindow& w, QVBoxLayout&, QWidget&) const override
    {
        addButton(w, w.description().saveControl, w.description().saveCaption, [&w] { w.save(); });
    }
    void addButtonKeys(EditorWindow& w) const override { clickOn(w, QKeySequence::Save, w.description().saveControl); }
    // Skips ButtonChrome's Load-button hint: with no menus and no Load button the base class gives
    // "No file open".
    QString noFileHint(const EditorWindow& w) const override { return Chrome::noFileHint(w); }
};

} // namespace

std::unique_ptr<Chrome> Chrome::of(Layout layout)
{
    switch (layout) {
    // Each layout gets a fresh chrome owned by the window.
    case Layout::Menu: return std::make_unique<MenuChrome>();
    case Layout::Button: return std::make_unique<ButtonChrome>();
    case Layout::Character: return std::make_unique<CharacterChrome>();
    }
    // Reached only for a value outside the three cases; such a value gets the menu layout.
    return std::make_unique<MenuChrome>();
}

void Chrome::showAbout(EditorWindow& w) const
{
    const EditorDescription& d = w.description();
    // The about window takes this window's name plus "about" and a pointer back to this window,
    // which AboutWindow shows again when it closes.
    QWidget* about = createAboutWindow(d.windowName + QStringLiteral("about"), d.aboutText, &w);
    if (d.aboutBackground.kind != Backdrop::Kind::None) {
        // The window is sized first so the backdrop is painted over its real size.
        about->adjustSize();
        paintBackdrop(*about, d.aboutBackground);
    }
    // The editor is hidden while the about window stands in its place.
    w.hide();
    about->show();
}

QString Chrome::noFileHint(const EditorWindow& w) const
{
    // Asks for the action by its menu-layout name, so only a window that has a "MenuFileLoad" item
    // gets the File > Load hint.
    if (w.action(QStringLiteral("MenuFileLoad")))
        return QStringLiteral("No file open: use File > Load");
    return QStringLiteral("No file open");
}

QAction* Chrome::addAction(EditorWindow& w, QMenu& menu, const QString& name, const QString& caption)
{
    return w.addMenuAction(&menu, name, caption);
}

QPushButton* Chrome::addButton(EditorWindow& w, const QString& name, const QString& caption, std::function<void()> clicked)
{
    // The button is registered under its name so clickOn, setArmed and control() can find it, then
    // appended to the window's button row, which buildBody creates before calling addButtons.
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    w.controls_.insert(name, b);
    QObject::connect(b, &QPushButton::clicked, &w, std::move(clicked));
    w.buttonRow_->addWidget(b);
    return b;
}

void Chrome::clickOn(EditorWindow& w, const QKeySequence& key, const QString& buttonName)
{
    // A name that is not a push button adds no shortcut at all.
    auto* button = qobject_cast<QPushButton*>(w.controls_.value(buttonName));
    if (!button)
        return;
    auto* shortcut = new QShortcut(key, &w);
    // The shortcut clicks only a visible, enabled button, so a hidden or disabled Save cannot be
    // fired from the keyboard.
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled())
            button->click();
    });
}

void Chrome::setSaveAction(EditorWindow& w, QAction* action)
{
    w.saveAction_ = action;
}

void Chrome::setBackUpAction(EditorWindow& w, QAction* action)
{
    w.backUp_ = action;
}

void Chrome::addControl(EditorWindow& w, const QString& name, QWidget* control)
{
    // Registers the widget for lookup by name only; placing it in a layout is up to the caller.
    w.controls_.insert(name, control);
}
