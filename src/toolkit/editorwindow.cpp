/*
 * Builds an editor window from an EditorDescription and runs its file work through an EditSession
 * and a FileController that can be shared. The constructor builds the menus with the layout's
 * Chrome, then the pages of rows, links the window to its file controller, runs the game's
 * afterBuild, binds the fields through the Binder in addComforts and finally loads the start-up
 * file. Reads go from the file to session_, then through showSessionTexts into the controls. Saves
 * and commands go from the controls through syncSession into session_ and out to the file, after
 * which announceWrite lets other windows on the same controller take the write in. Second-level
 * windows hide their main window while open, and closeEvent settles unsaved edits before returning
 * to the main window, another part window or the launcher.
 */
#include "toolkit/editorwindow.h"

#include "core/fileadapters.h"
#include "core/retroarch.h"
#include "core/savefile.h"
#include "toolkit/chrome.h"
#include "toolkit/elidedlabel.h"
#include "toolkit/numericlineedit.h"
#include "toolkit/platform.h"
#include "toolkit/painters.h"
#include "toolkit/savequestion.h"
#include "toolkit/typedlength.h"
#include "toolkit/windowcomforts.h"
#include "toolkit/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QStatusBar>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The caption an armed push button shows in place of its own; setArmed swaps it back when
// disarmed.
const QString kArmed = QStringLiteral("OK!");

QString elementName(const QString& base, int index)
{
    // Example: base "Picture1", index 2 gives "Picture1(2)", the name of the third tab page.
    return QStringLiteral("%1(%2)").arg(base).arg(index);
}

// A title: a caption in bold.
QLabel* boldLabel(const QString& text)
{
    auto* label = new QLabel(text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// A second-level window edits its main window's file, so it reads that file as the main
// window does (another emulator's state through its work RAM).
EditorDescription withMainsConsole(EditorDescription desc, const EditorWindow* mainWindow)
{
    // A description with its own machine keeps it; only a missing one is taken from the main
    // window.
    if (!desc.machine && mainWindow)
        desc.machine = mainWindow->description().machine;
    return desc;
}

} // namespace

// The initializers depend on each other: files_ uses sharesMainsFile_ and desc_, and session_ uses
// desc_, so they rely on those members being declared earlier. A window with no settings file
// opened from a main window shares the main window's controller; any other window makes its own,
// linked to the main window's controller when there is one.
EditorWindow::EditorWindow(EditorDescription desc, EditorWindow* mainWindow, const QString& startFile)
    : desc_(withMainsConsole(std::move(desc), mainWindow))
    , quirks_(windowparts::quirksFor(desc_.windowName))
    , context_(*this)
    , main_(mainWindow)
    , sharesMainsFile_(desc_.settingsFile.isEmpty() && mainWindow)
    , files_(sharesMainsFile_ ? mainWindow->files_
                              : std::make_shared<FileController>(desc_.settingsFile,
                                                                 mainWindow ? mainWindow->files_.get() : nullptr))
    , session_(desc_)
    , chrome_(Chrome::of(desc_.layout))
    , startFile_(startFile)
{
    setObjectName(desc_.windowName);
    setWindowTitle(desc_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    // Session slots are looked up once per field, in field order, so showSessionTexts can go by
    // index rather than by name.
    sessionSlots_.reserve(desc_.fields.size());
    for (const FieldRow& f : std::as_const(desc_.fields))
        sessionSlots_.append(session_.slotOf(f.control));
    // Menus come first: the chrome sets saveAction_ and backUp_ there, and shareFile needs them.
    // buildBody creates the button row that the chrome's buttons go into.
    buildMenus();
    buildBody();
    // Runs after both builders, since it reads limit_, backUp_ and the file-name box.
    shareFile();
    // The binder is not yet bound here, so this text goes through the control's access and is not
    // counted as an edit.
    for (const FieldRow& f : std::as_const(desc_.fields))
        if (!f.textBeforeFile.isEmpty())
            setFieldText(f.control, f.textBeforeFile);
    // afterBuild runs before addComforts binds the fields, so controls it makes or changes are
    // bound too.
    if (quirks_.afterBuild)
        quirks_.afterBuild(context_);
    addComforts();
    if (desc_.background.kind != Backdrop::Kind::None) {
        // The window is sized first so the backdrop covers its real size.
        adjustSize();
        paintBackdrop(*this, desc_.background);
    }
    // Loading comes last, when every control and the status bar exist; updateStatus then shows the
    // file or the no-file hint.
    startupLoad();
    updateStatus();
}

// ---------------------------------------------------------------- building

QAction* EditorWindow::addMenuAction(QMenu* menu, const QString& name, const QString& caption)
{
    // Registers each action by name so action(), setArmed and addMenuItem can find it later.
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    actions_.insert(name, a);
    return a;
}

void EditorWindow::buildMenus()
{
    const auto addAction = [this](QMenu* menu, const QString& name, const QString& caption) {
        return addMenuAction(menu, name, caption);
    };
    // A menu's own action is registered under the menu name; addMenuItem looks for that action's
    // menu to reuse the menu.
    const auto addMenu = [this](const QString& name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        actions_.insert(name, m->menuAction());
        return m;
    };

    // Without a menu bar neither limit_ nor the Exit action exists, so limitOn falls back to the
    // controller's flag.
    if (!chrome_->hasMenus())
        return;
    QMenu* file = addMenu(QStringLiteral("MenuFile"), QStringLiteral("&File"));
    // File menu order: child windows listed in File, the layout's items, the RetroArch items,
    // Limit, then Exit.
    for (const ChildWindowRow& child : std::as_const(desc_.children)) {
        if (child.inFileMenu)
            connect(addAction(file, child.menuItem, child.caption), &QAction::triggered, this, [this, child] { openChild(child); });
    }
    chrome_->addFileItems(*this, *file);
    // The RetroArch items appear only for a machine that has a console base.
    if (desc_.machine && retroarch::consoleBase(*desc_.machine)) {
        QAction* live = addAction(file, QStringLiteral("MenuFileConnectRetroArch"), QStringLiteral("Connect to &RetroArch"));
        live->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        connect(live, &QAction::triggered, this, [this] { connectToRetroArch(); });
        QAction* refresh = addAction(file, QStringLiteral("MenuFileRefresh"), QStringLiteral("&Refresh"));
        refresh->setShortcut(QKeySequence(Qt::Key_F5));
        connect(refresh, &QAction::triggered, this, [this] {
            // Refresh re-reads only when a file is open; the status is brought up to date in
            // either case.
            if (!fileName().isEmpty())
                readFields(true);
            updateStatus();
        });
    }
    if (desc_.hasLimit) {
        limit_ = addAction(file, QStringLiteral("MenuFileLimit"), QStringLiteral("L&imit"));
        limit_->setCheckable(true);
        // Limit starts checked; shareFile passes that state to the controller.
        limit_->setChecked(true);
    }
    QAction* exit = addAction(file, chrome_->exitName(), QStringLiteral("E&xit"));
    // Exit either closes just this window or asks every window to settle before the program ends.
    if (desc_.exitClosesWindow)
        connect(exit, &QAction::triggered, this, &QWidget::close);
    else
        connect(exit, &QAction::triggered, this, &EditorWindow::exitProgram);

    // The Characters menu is built only if some child is not placed in the File menu.
    if (std::any_of(desc_.children.cbegin(), desc_.children.cend(), [](const ChildWindowRow& c) { return !c.inFileMenu; })) {
        QMenu* characters = addMenu(desc_.charactersMenuName, desc_.charactersMenuCaption);
        QHash<QString, QMenu*> submenus;
        for (const ChildWindowRow& child : std::as_const(desc_.children)) {
            if (child.inFileMenu)
                continue;
            QMenu* menu = characters;
            // Rows naming the same submenu share it: the hash keeps the one made for the first
            // such row.
            if (!child.submenu.isEmpty()) {
                menu = submenus.value(child.submenu);
                if (!menu) {
                    menu = characters->addMenu(child.submenuCaption);
                    menu->setObjectName(child.submenu);
                    menu->menuAction()->setObjectName(child.submenu);
                    actions_.insert(child.submenu, menu->menuAction());
                    submenus.insert(child.submenu, menu);
                }
            }
            connect(addAction(menu, child.menuItem, child.caption), &QAction::triggered, this,
                    [this, child] { openChild(child); });
        }
    }
    if (desc_.armingMenu) {
        QMenu* menu = addMenu(desc_.armingMenu->name, desc_.armingMenu->caption);
        for (const QString& entry : desc_.armingMenu->entries) {
            const auto row = std::find_if(desc_.arming.cbegin(), desc_.arming.cend(),
                                          [&](const ArmingRow& a) { return a.control == entry; });
            // An entry that matches no arming row, an empty name included, becomes a separator.
            if (row == desc_.arming.cend()) {
                menu->addSeparator();
                continue;
            }
            QAction* item = addAction(menu, row->control, row->caption);
            item->setCheckable(true);
            // A checked entry arms its row in the session directly; these rows get no widget in
            // buildBody.
            connect(item, &QAction::toggled, this, [this, control = row->control](bool on) { session_.setArmed(control, on); });
        }
    }
    if (!desc_.partSwitches.isEmpty()) {
        QMenu* parts = addMenu(desc_.partsMenuName, desc_.partsMenuCaption);
        for (const PartSwitchRow& part : std::as_const(desc_.partSwitches))
            connect(addAction(parts, part.menuItem, part.caption), &QAction::triggered, this,
                    [this, window = part.window] { switchTo(window); });
    }
    for (const EditorDescription::InertMenu& inert : std::as_const(desc_.inertMenus)) {
        QMenu* menu = addMenu(inert.name, inert.caption);
        for (const auto& [name, caption] : inert.items)
            addAction(menu, name, caption);
    }
    // Help is added when there is About text or the description asks for it; the item's name comes
    // from the description, else from the chrome.
    if (!desc_.aboutText.isEmpty() || desc_.hasAbout) {
        QMenu* help = addMenu(QStringLiteral("MenuHelp"), QStringLiteral("&Help"));
        const QString aboutName = desc_.aboutMenuName.isEmpty() ? chrome_->aboutName() : desc_.aboutMenuName;
        connect(addAction(help, aboutName, desc_.aboutMenuCaption), &QAction::triggered, this, &EditorWindow::showAbout);
    }
}

QGridLayout* EditorWindow::pageLayout(int page)
{
    // Rows on page -1 go below the pages only when that area exists; otherwise qBound puts them on
    // page 0.
    if (page < 0 && belowPages_)
        return qobject_cast<QGridLayout*>(belowPages_->layout());
    // Out-of-range pages are clamped: with 3 pages, page 5 lands on page 2.
    return qobject_cast<QGridLayout*>(pages_.value(qBound(0, page, int(pages_.size()) - 1))->layout());
}

void EditorWindow::addRow(int page, QWidget* label, QWidget* widget, const QList<QWidget*>& right)
{
    QGridLayout* grid = pageLayout(page);
    // An empty QGridLayout reports one row, so the count decides whether the first row is 0.
    int row = grid->count() == 0 ? 0 : grid->rowCount(); // an empty grid reports one row
    int column = 0;
    // Column mode does not apply to rows below the pages.
    if (desc_.rowsPerColumn > 0 && page >= 0) {
        // Columns of rowsPerColumn rows, each a caption and a control, under their heads.
        const int n = rowsPlaced_[page]++;
        // Example: rowsPerColumn 10 with column heads, the 13th row (n 12) goes to row 12 % 10 + 1
        // = 3 and column 2 * 1 = 2; the heads take row 0.
        row = n % desc_.rowsPerColumn + (desc_.columnHeads.isEmpty() ? 0 : 1);
        column = 2 * (n / desc_.rowsPerColumn);
    }
    if (label)
        grid->addWidget(label, row, column);
    const int at = label ? column + 1 : column;
    // Without a caption the control spans both the caption and control columns.
    const int span = label ? 1 : 2;
    if (right.isEmpty()) {
        grid->addWidget(widget, row, at, 1, span);
        return;
    }
    auto* line = new QHBoxLayout;
    // Buttons take what the control leaves; fields keep their own width, packed at the left.
    const bool fields = std::any_of(right.begin(), right.end(), [](QWidget* w) { return !qobject_cast<QPushButton*>(w); });
    line->addWidget(widget, fields ? 0 : 1);
    for (QWidget* w : right)
        line->addWidget(w);
    if (fields)
        line->addStretch(1);
    grid->addLayout(line, row, at, 1, span);
}

QWidget* EditorWindow::makeFieldControl(const FieldRow& field)
{
    // A game's own control or a combo-box field skips every codec-specific setup below; only its
    // name is set.
    QWidget* w = quirks_.makeControl ? quirks_.makeControl(field) : nullptr;
    if (!w && field.inComboBox) {
        auto* combo = new QComboBox;
        combo->setEditable(true);
        w = combo;
    }
    if (w) {
        w->setObjectName(field.control);
        return w;
    }
    switch (field.codec.kind) {
    case ValueKind::Number: {
        auto* edit = new NumericLineEdit;
        // Every box of a window starts in the same font: measured once, not per box (a
        // font look-up each time).
        if (numberBoxWidth_ < 0 || edit->font() != numberBoxFont_) {
            numberBoxFont_ = edit->font();
            numberBoxWidth_ = edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14;
        }
        edit->setMaximumWidth(numberBoxWidth_);
        edit->setMaximum(field.max);
        edit->setKeyFilter(desc_.keyFilter);
        edit->setTypingLength(field.typingLength);
        // The typed maximum follows Limit only in windows that have Limit or a main window whose
        // flag they share.
        if (desc_.hasLimit || main_)
            edit->setLimitSource([this] { return limitOn(); });
        w = edit;
        break;
    }
    case ValueKind::Text: {
        auto* edit = new QLineEdit;
        if (field.typingLength > 0)
            setTypedMaxLength(*edit, field.typingLength);
        w = edit;
        break;
    }
    case ValueKind::Choice:
    case ValueKind::OpenChoice: {
        auto* combo = new QComboBox;
        combo->setEditable(field.codec.kind == ValueKind::OpenChoice);
        // A list filled later starts empty; the game fills it.
        if (!field.listFilledLater)
            combo->addItems(field.codec.choices);
        // No item is selected until a file is read.
        combo->setCurrentIndex(-1);
        w = combo;
        break;
    }
    case ValueKind::Flag:
        w = new QCheckBox(field.label);
        break;
    }
    w->setObjectName(field.control);
    return w;
}

void EditorWindow::buildBody()
{
    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);
    if (!desc_.titleText.isEmpty()) {
        QLabel* title = boldLabel(desc_.titleText);
        title->setObjectName(desc_.titleControl);
        controls_.insert(desc_.titleControl, title);
        outer->addWidget(title);
    }
    // The pages scroll when the screen is too small for them; the buttons below stay in view.
    auto* body = new QWidget;
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(0, 0, 0, 0);
    // There is always at least one page; with a stepper the stepper's count decides, not the tab
    // names.
    const int pageCount = qMax(1, desc_.stepper ? desc_.stepper->pages : int(desc_.tabs.size()));
    if (desc_.stepper) {
        stepped_ = new QStackedWidget;
        content->addWidget(stepped_);
    } else if (!desc_.tabs.isEmpty()) {
        tabs_ = new QTabWidget;
        tabs_->setObjectName(QStringLiteral("TabStrip1"));
        // Scroll buttons are off, so every tab stays in view and the window widens instead.
        tabs_->setUsesScrollButtons(false); // every tab in view: the window grows to fit them
        content->addWidget(tabs_);
    }
    for (int i = 0; i < pageCount; ++i) {
        auto* page = new QWidget;
        page->setObjectName(tabs_      ? elementName(QStringLiteral("Picture1"), i)
                            : stepped_ ? elementName(desc_.stepper->pageName, i)
                                       : QStringLiteral("Frame"));
        auto* grid = new QGridLayout(page);
        // Column 2 takes spare width; addRow's column mode clears that again.
        grid->setColumnStretch(2, 1);
        pages_.append(page);
        if (tabs_)
            tabs_->addTab(page, desc_.tabs.at(i));
        else if (stepped_)
            stepped_->addWidget(page);
        else
            content->addWidget(page);
    }
    // The stepper row goes under the stacked pages.
    if (stepped_)
        buildStepper(content);
    // Rows on page -1 stand below the pages, in view whichever page is.
    const auto belowPages = [](const auto& rows) {
        return std::any_of(rows.begin(), rows.end(), [](const auto& r) { return r.page < 0; });
    };
    // The area below the pages exists only if some field, arming row or static uses page -1.
    if (belowPages(desc_.fields) || belowPages(desc_.arming) || belowPages(desc_.statics)) {
        belowPages_ = new QWidget;
        belowPages_->setObjectName(QStringLiteral("Frame"));
        new QGridLayout(belowPages_);
        content->addWidget(belowPages_);
    }
    // Kept for showEvent, which fits the window to the screen by letting this part scroll.
    body_ = body;
    outer->addWidget(body, 1);

    // Rows in page order: statics without a place at the top (titles), then the fields and
    // arming buttons in description order; statics with a place follow the row they name.
    struct Row {
        int page;
        QString control;
        QLabel* label;
        QWidget* widget;
    };
    QList<Row> rows;
    QList<Row> placed;
    QHash<QString, QString> placedAfter;
    QHash<QString, QList<QWidget*>> beside; // buttons, captions and fields at the right of a control, in its row
    // Every caption is recorded by its control for labelOf; only a caption with a designer name is
    // also a control found by name. An empty text makes no caption.
    const auto captionFor = [this](const QString& text, const QString& name, const QString& control, QWidget* buddy) -> QLabel* {
        if (text.isEmpty())
            return nullptr;
        auto* label = new QLabel(text);
        label->setBuddy(buddy);
        if (!name.isEmpty()) {
            label->setObjectName(name);
            controls_.insert(name, label);
        }
        labels_.insert(control, label);
        return label;
    };

    for (const StaticRow& s : std::as_const(desc_.statics)) {
        QWidget* w = nullptr;
        if (s.kind == StaticRow::Kind::Label) {
            w = boldLabel(s.text);
        } else if (s.kind == StaticRow::Kind::GrayedCheckBox) {
            auto* box = new QCheckBox(s.text);
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            w = box;
        } else if (s.kind == StaticRow::Kind::TextBox) {
            auto* box = new QLineEdit(s.text);
            box->setReadOnly(true);
            w = box;
        } else {
            w = new QPushButton(s.text);
        }
        w->setObjectName(s.control);
        w->setEnabled(s.enabled);
        controls_.insert(s.control, w);
        const Row row{s.page, s.control, captionFor(s.label, s.labelName, s.control, w), w};
        // Statics with no anchor join the rows now; anchored ones wait until every other row
        // exists.
        if (s.after.isEmpty()) {
            rows.append(row);
        } else {
            placed.append(row);
            placedAfter.insert(s.control, s.after);
        }
    }
    for (const FieldRow& f : std::as_const(desc_.fields)) {
        QWidget* w = makeFieldControl(f);
        controls_.insert(f.control, w);
        // A Flag field's check box carries its own text, so it gets no caption to its left.
        QLabel* label = f.codec.kind == ValueKind::Flag
            ? nullptr
            : captionFor(f.caption.isEmpty() ? f.label : f.caption, f.labelName, f.control, w);
        if (f.beside.isEmpty()) {
            rows.append({f.page, f.control, label, w});
            continue;
        }
        // A field placed beside another control goes into that control's row, caption first.
        if (label)
            beside[f.beside].append(label);
        beside[f.beside].append(w);
    }
    for (const ArmingRow& a : std::as_const(desc_.arming)) {
        // Arming rows listed in the arming menu get no widget here.
        if (desc_.armingMenu && desc_.armingMenu->entries.contains(a.control))
            continue;
        if (a.checkBox) {
            auto* box = new QCheckBox(a.caption);
            box->setObjectName(a.control);
            controls_.insert(a.control, box);
            // A check-box arming row arms through the session directly; a push button goes through
            // toggleArming, which also swaps its caption.
            connect(box, &QCheckBox::toggled, this, [this, control = a.control](bool on) { session_.setArmed(control, on); });
            rows.append({a.page, a.control, nullptr, box});
            continue;
        }
        auto* button = new QPushButton(a.caption);
        button->setObjectName(a.control);
        controls_.insert(a.control, button);
        connect(button, &QPushButton::clicked, this, [this, control = a.control] { toggleArming(control); });
        if (a.beside.isEmpty())
            rows.append({a.page, a.control, nullptr, button});
        else
            beside[a.beside].append(button);
    }
    for (const CommandRow& c : std::as_const(desc_.commands)) {
        auto* button = new QPushButton(c.caption);
        button->setObjectName(c.control);
        controls_.insert(c.control, button);
        connect(button, &QPushButton::clicked, this, [this, control = c.control] { runCommand(control); });
        rows.append({c.page, c.control, nullptr, button});
    }
    // Each anchored static goes right after its anchor, or at the end if no row has that name. Two
    // statics after the same anchor end up in reverse order: for A then B after X, the rows read
    // X, B, A.
    for (const Row& row : placed) {
        const QString after = placedAfter.value(row.control);
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.control == after; });
        rows.insert(it == rows.end() ? rows.end() : it + 1, row);
    }
    // A row that has controls beside it gets them from the beside hash.
    for (const Row& row : rows)
        addRow(row.page, row.label, row.widget, beside.value(row.control));
    if (desc_.rowsPerColumn > 0) {
        for (QWidget* page : pages_) {
            auto* grid = qobject_cast<QGridLayout*>(page->layout());
            // In column mode the columns keep their width, and each head goes above a column of
            // controls at 1, 3, 5 and so on.
            grid->setColumnStretch(2, 0); // the columns stand side by side
            for (int i = 0; i < desc_.columnHeads.size(); ++i)
                grid->addWidget(new QLabel(desc_.columnHeads.at(i)), 0, 2 * i + 1);
        }
    }
    // The empty row after the last one takes the page's spare height; addBelowRows relies on it.
    for (QWidget* page : pages_)
        qobject_cast<QGridLayout*>(page->layout())->setRowStretch(qobject_cast<QGridLayout*>(page->layout())->rowCount(), 1);

    auto* buttons = new QHBoxLayout;
    // buttonRow_ must be set before the chrome adds its buttons to it.
    buttons->addStretch(1); // command buttons keep their size, at the right as in a dialog
    buttonRow_ = buttons;
    // The chrome may also insert a row at the top of outer; the button row is added after it,
    // below the pages.
    chrome_->addButtons(*this, *outer, *central);
    outer->addLayout(buttons);
    setCentralWidget(central);
}

// ---------------------------------------------------------------- accessors

QString EditorWindow::fileName() const
{
    // A window sharing its main window's controller reads the parts' file name; any other window
    // reads the controller's own file name.
    return sharesMainsFile_ ? files_->partsFileName() : files_->fileName();
}

bool EditorWindow::limitOn() const
{
    // The window's own menu item wins; without one, the flag of the controller, set by the window
    // that owns it, decides.
    if (limit_)
        return limit_->isChecked();
    return files_->limitOn();
}

bool EditorWindow::backUpOn() const
{
    // Same rule as limitOn, for the Back Up item.
    if (backUp_)
        return backUp_->isChecked();
    return files_->backUpOn();
}

void EditorWindow::shareFile()
{
    // Only the window that made the controller pushes its flags and typed name into it; a sharing
    // window only listens.
    if (!sharesMainsFile_) {
        // The menu items of the window that made the controller are its flags for the
        // windows that share it.
        if (limit_) {
            files_->setLimit(limit_->isChecked());
            connect(limit_, &QAction::toggled, files_.get(), &FileController::setLimit);
        }
        if (backUp_) {
            files_->setBackUp(backUp_->isChecked());
            connect(backUp_, &QAction::toggled, files_.get(), &FileController::setBackUp);
        }
        // A visible file-name box is a path the user may type over: the character windows
        // work on what it names, while this window's own commands keep the open file. A
        // hidden box is only ever set with the file name.
        if (desc_.fileNameBoxVisible)
            if (auto* box = qobject_cast<QLineEdit*>(controls_.value(desc_.fileNameBox))) {
                files_->setTypedName(box->text());
                connect(box, &QLineEdit::textChanged, files_.get(),
                        [files = files_.get()](const QString& text) { files->setTypedName(text); });
            }
    }
    connect(files_.get(), &FileController::changedOnDisk, this, [this](const QString& name) {
        // The controller serves several windows, so each window reacts only to changes to its own
        // file.
        if (FileController::sameFile(name, fileName()))
            fileChangedOnDisk();
    });
    // A write by another of the program's windows on this file is the program's own: this
    // window takes it in at once, so that only another program's write makes a later save
    // ask whether to apply the edits to a changed file.
    connect(files_.get(), &FileController::written, this, [this](QObject* writer, const QString& name) {
        // A window ignores its own writes and takes no write in while it is closing.
        if (writer != this && !closing_ && FileController::sameFile(fileName(), name))
            takeSiblingWrite();
    });
}

bool EditorWindow::isArmed(const QString& control) const
{
    return session_.isArmed(control);
}

void EditorWindow::setArmed(const QString& control, bool armed)
{
    // A control that is not an arming row is ignored.
    const auto row = std::find_if(desc_.arming.cbegin(), desc_.arming.cend(), [&](const ArmingRow& a) { return a.control == control; });
    if (row == desc_.arming.cend())
        return;
    session_.setArmed(control, armed);
    // What the user sees follows the flag; it is never read back.
    if (QAction* entry = actions_.value(control); entry && entry->isCheckable())
        entry->setChecked(armed);
    else if (auto* box = qobject_cast<QCheckBox*>(controls_.value(control)))
        box->setChecked(armed);
    else if (auto* button = qobject_cast<QPushButton*>(controls_.value(control)))
        button->setText(armed ? kArmed : row->caption);
}

QWidget* EditorWindow::control(const QString& name) const
{
    return controls_.value(name);
}

QAction* EditorWindow::action(const QString& name) const
{
    return actions_.value(name);
}

QWidget* EditorWindow::page(int index) const
{
    return pages_.value(index);
}

QLabel* EditorWindow::labelOf(const QString& control) const
{
    return labels_.value(control);
}

// A field bound by the binder reads through it; any other control, or a field before binding,
// reads through its control access, and an unknown name gives an empty string.
QString EditorWindow::fieldText(const QString& name) const
{
    if (binder_.isBound(name))
        return binder_.text(name);
    // Not a field (or not bound yet, while the game's afterBuild runs).
    QWidget* w = controls_.value(name);
    const ControlAccess* access = accessFor(w);
    return access ? access->text(w) : QString();
}

// Same order as fieldText: the binder first, then the control's access.
void EditorWindow::setFieldText(const QString& name, const QString& text)
{
    if (binder_.isBound(name)) {
        binder_.setText(name, text);
        return;
    }
    QWidget* w = controls_.value(name);
    if (const ControlAccess* access = accessFor(w))
        access->setText(w, text);
}

void EditorWindow::setFieldOffsets(const QString& control, const QList<qint64>& offsets)
{
    session_.setOffsets(control, offsets);
}

QList<qint64> EditorWindow::fieldOffsets(const QString& control) const
{
    return session_.offsets(control);
}

QString EditorWindow::messageCaption() const
{
    return desc_.savedCaption.isEmpty() ? programTitle() : desc_.savedCaption;
}

// ---------------------------------------------------------------- the session

void EditorWindow::syncSession()
{
    // Example: the file holds 7 and the box shows "7"; if the user did not touch it, the session
    // gets its loaded text, not the box's text.
    session_.setFileName(fileName());
    // A control the user left alone stands for the text the session read, even where the
    // control cannot show that text exactly.
    for (const FieldRow& f : std::as_const(desc_.fields))
        session_.setText(f.control, binder_.isChanged(f.control) ? binder_.text(f.control) : session_.loadedText(f.control));
}

QHash<QString, QString> EditorWindow::typedTexts() const
{
    // Only the fields the binder counts as changed, with the text in their controls.
    QHash<QString, QString> typed;
    for (const FieldRow& f : std::as_const(desc_.fields))
        if (binder_.isChanged(f.control))
            typed.insert(f.control, binder_.text(f.control));
    return typed;
}

void EditorWindow::showSessionTexts(const QHash<QString, QString>& shownInstead)
{
    for (qsizetype i = 0; i < desc_.fields.size(); ++i) {
        const FieldRow& f = desc_.fields.at(i);
        // A bound control's tooltip is brought up to date as it is shown (Binder::onMarked);
        // again only if its availability then turned.
        const EditSession::Shown shown = session_.shownAt(sessionSlots_.value(i, -1));
        // With shownInstead, the fields it names keep that text and every other field shows the
        // session's text.
        const QString& text = shownInstead.isEmpty() ? shown.text : shownInstead.value(f.control, shown.text);
        // An index with no slot gives -1; if the binder does not take the text, the control's
        // access sets it.
        const bool bound = binder_.showAsReadAt(binderSlots_.value(i, -1), text);
        if (!bound)
            setFieldText(f.control, text);
        // The tooltip is refreshed when availability turned or the text went through the access,
        // since onMarked has not done it then.
        if (showAvailability(f.control, shown.unavailable) || !bound)
            refreshTip(f.control);
    }
}

// A field the file does not hold (past the end of a short file, or outside another
// emulator's state) is disabled, shows "(not in file)" and says why where the user looks;
// it comes back as it was with the next file that holds it.
bool EditorWindow::showAvailability(const QString& control, bool off)
{
    // Nothing to do when the field stays available and no field is stashed.
    if (!off && unavailable_.isEmpty())
        return false; // the usual case: every field available, before and now
    QWidget* w = controls_.value(control);
    if (!w)
        return false;
    const FieldRow* f = session_.field(control);
    // The "(not in file)" text is marked as read so it never counts as an edit; Flag fields keep
    // their box state.
    if (off && f && f->codec.kind != ValueKind::Flag) {
        setFieldText(control, QStringLiteral("(not in file)"));
        binder_.markAsRead(control);
    }
    const auto stashed = unavailable_.constFind(control);
    // Returns false when the field is already in the wanted state, so the tooltip and enabled
    // state are stashed once.
    if (off == (stashed != unavailable_.cend()))
        return false;
    if (off) {
        unavailable_.insert(control, {w->toolTip(), w->isEnabled()});
        // The reason names the foreign format when the file is another emulator's state, else a
        // file that ends too early.
        w->setToolTip(session_.foreignFormat().isEmpty()
                          ? QStringLiteral("Not in this file: it ends before this value.")
                          : QStringLiteral("Not in this file: a %1 holds only the console's work RAM.")
                                .arg(session_.foreignFormat()));
        w->setEnabled(false);
    } else {
        w->setToolTip(stashed->toolTip);
        w->setEnabled(stashed->enabled);
        unavailable_.erase(stashed);
    }
    return true;
}

void EditorWindow::runFileAccessHooks()
{
    // The caption changes only while a file is open.
    if (desc_.captionOfFile && !fileName().isEmpty())
        setWindowTitle(desc_.captionOfFile(session_));
}

// ---------------------------------------------------------------- operations

void EditorWindow::setFileName(const QString& name)
{
    files_->setFileName(name);
    // Also fills a visible or hidden file-name box, if the window has one.
    if (auto* box = qobject_cast<QLineEdit*>(controls_.value(desc_.fileNameBox)))
        box->setText(name);
}

void EditorWindow::fileChangedOnDisk()
{
    // Skips while closing, with no file, when the file is gone, or when the session finds it
    // unchanged.
    if (closing_ || fileName().isEmpty() || !QFileInfo::exists(fileName()) || !session_.changedOnDisk())
        return;
    // Edits would be lost by a re-read, so with any changed field the window only posts a notice.
    if (binder_.anyChanged()) {
        if (statusNotice_)
            statusNotice_->setText(QStringLiteral("The file changed on disk since it was read"));
        return;
    }
    session_.setFileName(fileName());
    const EditSession::LoadResult file = session_.load();
    runFileAccessHooks();
    showSessionTexts();
    if (statusNotice_)
        statusNotice_->setText(file.ok() ? QStringLiteral("Read again: another program changed the file")
                                         : noticeAfterRead(false, true));
    updateStatus();
}

void EditorWindow::fileBecameKnown()
{
    // The controller starts watching the file, and a Save menu item is enabled only when a name is
    // set.
    files_->watch();
    if (saveAction_)
        saveAction_->setEnabled(!fileName().isEmpty());
    updateStatus();
}

void EditorWindow::startupLoad()
{
    // Startup order: a file named at start-up, else the main window's file for a second-level
    // window, else the remembered one.
    if (!startFile_.isEmpty()) {
        // Opened on a file the user named: the remembered one is not read at all.
        openFile(startFile_);
        return;
    }
    if (desc_.settingsFile.isEmpty()) {
        // Second-level windows read the file their main window has open.
        if (!fileName().isEmpty())
            readFields(false);
        return;
    }
    const std::optional<QString> remembered = files_->remembered();
    if (!remembered) {
        // With no remembered file, the Continue style still reads, so the failed read shows 0 in
        // number boxes.
        if (desc_.startupErrors == StartupErrors::Continue)
            readFields(false);
        return;
    }
    setFileName(*remembered);
    // A remembered name is read if it is not empty or the style is Continue; the controller starts
    // watching either way.
    if (!files_->fileName().isEmpty() || desc_.startupErrors == StartupErrors::Continue)
        readFields(false);
    fileBecameKnown();
}

void EditorWindow::pickFile()
{
    // Filter order: the game's own, other emulators' states if there is a machine, then all files.
    QList<FileFilter> filters = {desc_.filter};
    if (desc_.machine)
        filters << otherEmulatorsFilter(*desc_.machine);
    filters << FileFilter{QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")};
    // The dialog starts beside the open file, else in the home folder.
    const QFileInfo open(fileName());
    const QString folder = !fileName().isEmpty() && open.absoluteDir().exists() ? open.absolutePath() : QDir::homePath();
    const std::optional<QString> chosen = platform().openFileNameIn(this, QStringLiteral("Open"), filters, folder);
    if (!chosen)
        return;
    openFile(*chosen);
}

void EditorWindow::openFile(const QString& path)
{
    // A name with blanks around it is used as chosen when such a file exists; only a
    // name that names nothing is trimmed.
    const QString name = QFileInfo::exists(path) ? path : path.trimmed();
    if (name.isEmpty())
        return;
    // A second-level window edits its main window's file (and the name in its box).
    if (sharesMainsFile_ && main_)
        main_->setFileName(name);
    else
        setFileName(name);
    readFields(true);
    fileBecameKnown();
}

void EditorWindow::connectToRetroArch(const QString& address)
{
    openFile(address);
}

bool EditorWindow::readFields(bool report)
{
    session_.setFileName(fileName());
    const EditSession::LoadResult file = session_.load();
    runFileAccessHooks();
    // The session emptied every field first, so a read that fails leaves nothing of a
    // previous file behind to be saved into this one.
    showSessionTexts();
    // A read with report false counts as start-up, so a missing file gets the "no longer exists"
    // notice.
    if (statusNotice_)
        statusNotice_->setText(noticeAfterRead(file.ok(), !report));
    // Arming check boxes are cleared after every read, failed or not, so nothing stays armed from
    // the previous file.
    for (const ArmingRow& a : std::as_const(desc_.arming))
        if (auto* box = a.checkBox ? qobject_cast<QCheckBox*>(controls_.value(a.control)) : nullptr)
            box->setChecked(false);

    if (!file.ok()) {
        if (report)
            reportFailure(Failure::Read, {}, file.error, MessageIcon::Exclamation);
        // Continue style: a read that failed at start-up shows 0; otherwise the boxes stay empty.
        if (desc_.startupErrors == StartupErrors::Continue && !report) {
            for (const FieldRow& f : std::as_const(desc_.fields)) {
                if (f.codec.kind == ValueKind::Number)
                    setFieldText(f.control, QStringLiteral("0"));
                binder_.markAsRead(f.control);
            }
        }
        updateStatus();
        return false;
    }
    updateStatus();
    // A short file still reads; the box tells the user what is missing.
    if (file.shortFile)
        platform().messageBox(this, session_.shortFileMessage(file), messageCaption(), MessageIcon::Exclamation,
                              MessageButtons::Ok);
    return true;
}

bool EditorWindow::save()
{
    // With no file, saving does nothing; the chrome decides whether the user is told to load one.
    if (fileName().isEmpty()) {
        if (chrome_->saysNoFile())
            CheckCommonDialog();
        return false;
    }
    syncSession();
    // Backup needs both: the description's backUpOnSave, else hasBackUp, and the Back Up flag on.
    const bool backup = desc_.backUpOnSave.value_or(desc_.hasBackUp) && backUpOn();
    const EditSession::SaveResult result = saveAskingIfChanged(session_, backup, this, messageCaption());
    runFileAccessHooks();
    if (result.status == EditSession::SaveResult::Status::Changed)
        return false; // the user chose to write nothing
    if (result.status == EditSession::SaveResult::Status::Refused) {
        reportFailure(Failure::Refused, result.control, result.message, MessageIcon::Exclamation);
        // The refused field is brought into view first: its tab, or its stepped page by stepping
        // the difference from the page in view, then focus.
        if (QWidget* w = controls_.value(result.control)) {
            const FieldRow* f = session_.field(result.control);
            if (tabs_ && f)
                tabs_->setCurrentIndex(qBound(0, f->page, tabs_->count() - 1));
            if (stepped_ && f)
                stepPage(f->page - pageInView());
            w->setFocus();
        }
        return false;
    }
    if (!result.ok()) {
        reportFailure(Failure::Write, {}, result.message, MessageIcon::Critical);
        return false;
    }
    // Re-reads what was written, then tells sibling windows.
    showFileAfterWrite();
    announceWrite();
    if (!result.notKept.isEmpty())
        statusBar()->showMessage(result.notKept, 20000);
    // An empty saved caption shows no "Saved!" box.
    if (!desc_.savedCaption.isEmpty())
        platform().messageBox(this, desc_.savedText, desc_.savedCaption, desc_.savedIcon, MessageButtons::Ok);
    return true;
}

void EditorWindow::cancel()
{
    if (fileName().isEmpty()) {
        if (chrome_->saysNoFile())
            CheckCommonDialog();
        return;
    }
    // Cancel re-reads the file and reports failures, discarding every edit.
    readFields(true);
}

void EditorWindow::toggleLimit()
{
    // The menu item's check mark is the flag; choosing the item toggles it.
    if (limit_)
        limit_->toggle();
}

void EditorWindow::toggleBackUp()
{
    if (backUp_)
        backUp_->toggle();
}

void EditorWindow::exitProgram()
{
    // Every window with edits its file does not hold asks first, this one first; Cancel in
    // any of them keeps the program running.
    if (settleEveryWindow(*this))
        platform().endProgram();
}

bool EditorWindow::settleUnsavedEdits()
{
    if (!differsFromFile())
        return true;
    // True when nothing differs or the user settled the question; askToSaveChanges runs save when
    // asked to.
    return askToSaveChanges(this, fileName(), windowTitle(), [this] { return save(); });
}

void EditorWindow::showAbout()
{
    chrome_->showAbout(*this);
}

void EditorWindow::toggleArming(const QString& control)
{
    // Only push-button arming rows toggle here; check boxes and menu entries arm through their own
    // signals.
    auto* button = qobject_cast<QPushButton*>(controls_.value(control));
    if (!button)
        return;
    for (const ArmingRow& a : std::as_const(desc_.arming)) {
        if (a.control != control)
            continue;
        setArmed(control, !session_.isArmed(control));
        // Arming one row can disarm another it names, and focus can move to a named control.
        if (!a.disarms.isEmpty())
            setArmed(a.disarms, false);
        if (QWidget* next = controls_.value(a.focusAfterToggle))
            next->setFocus();
    }
}

QString EditorWindow::CheckCommonDialog()
{
    // Returns an empty string when a file is open, else shows the box and returns "None"; callers
    // test for that text.
    if (!fileName().isEmpty())
        return {};
    platform().messageBox(this, QStringLiteral("Load a file first!"), programTitle(), MessageIcon::None, MessageButtons::Ok);
    return QStringLiteral("None");
}

void EditorWindow::openChild(const ChildWindowRow& child)
{
    if (child.requiresFile && CheckCommonDialog() == u"None")
        return;
    // The child gets this window as its main window and shares its controller when it has no
    // settings file; this window is hidden until the child closes.
    auto* window = new EditorWindow(child.describe(), this);
    hide();
    window->show();
}

bool EditorWindow::runCommand(const QString& control)
{
    // An unknown control or no open file runs nothing and returns false.
    const auto c = std::find_if(desc_.commands.cbegin(), desc_.commands.cend(),
                                [&](const CommandRow& row) { return row.control == control; });
    if (c == desc_.commands.cend())
        return false;
    if (CheckCommonDialog() == u"None")
        return false;
    syncSession();
    // The patch is applied over the synced texts; backup needs both the row's own flag and the
    // Back Up flag.
    const EditSession::SaveResult result = session_.apply(c->patch, c->shows, c->backUp && backUpOn());
    runFileAccessHooks();
    if (!result.ok()) {
        platform().messageBox(this, result.message, messageCaption(), MessageIcon::Critical, MessageButtons::Ok);
        return false;
    }
    // Fields the command shows are refilled from the session and marked as read.
    for (const QString& shown : c->shows) {
        setFieldText(shown, session_.text(shown));
        binder_.markAsRead(shown);
    }
    announceWrite();
    if (!result.notKept.isEmpty())
        statusBar()->showMessage(result.notKept, 20000);
    if (!c->doneText.isEmpty())
        platform().messageBox(this, c->doneText, c->doneCaption.isEmpty() ? programTitle() : c->doneCaption, c->doneIcon,
                              MessageButtons::Ok);
    return true;
}

EditorWindow* EditorWindow::findOpen(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* editor = qobject_cast<EditorWindow*>(w);
        // Windows already closing are skipped, so a window on its way out is never reused.
        if (editor && editor->objectName() == name && !editor->isClosing())
            return editor;
    }
    return nullptr;
}

namespace {
// Shows the open window of that name (a main window hidden behind its part window), else
// opens a fresh one.
void showOrOpen(const QString& name)
{
    if (EditorWindow* open = EditorWindow::findOpen(name)) {
        open->show();
        open->raise();
    } else {
        windows::open(name);
    }
}
} // namespace

void EditorWindow::switchTo(const QString& window)
{
    // Set before close so closeEvent shows neither the main window nor the launcher; closeEvent
    // clears it again if the close is refused.
    switching_ = true;
    // close returns false when closeEvent ignored the event.
    if (!close())
        return; // kept open: the user cancelled, or a save of the edits failed
    showOrOpen(window);
}

void EditorWindow::announceWrite()
{
    files_->announceWrite(this, fileName());
}

void EditorWindow::takeSiblingWrite()
{
    // Typed edits are kept before the reload empties them.
    const QHash<QString, QString> pending = typedTexts();
    session_.setFileName(fileName());
    const EditSession::LoadResult file = session_.load();
    runFileAccessHooks();
    // A failed reload leaves the controls as they were.
    if (!file.ok())
        return; // the next save or read says what is wrong with the file
    showSessionTexts();
    // The edits still pending here go back over what was written, marked against it.
    for (auto edit = pending.cbegin(); edit != pending.cend(); ++edit) {
        setFieldText(edit.key(), edit.value());
        // A text the binder still sees as changed stays an edit; otherwise the session takes the
        // text just loaded.
        session_.setText(edit.key(), binder_.isChanged(edit.key()) ? edit.value() : session_.loadedText(edit.key()));
    }
}

void EditorWindow::showFileAfterWrite()
{
    // The boxes typed into keep what was typed ("007" stays, the file holds 7); every other
    // box shows what the file holds now, which after applying edits over another program's
    // changes is that program's value, not the one read before.
    const QHash<QString, QString> typed = typedTexts();
    binder_.markAllAsRead();
    session_.setFileName(fileName());
    // On a failed re-read the controls keep their texts and the status is not updated.
    if (!session_.load().ok())
        return; // written, but not readable now: the next read says why
    runFileAccessHooks();
    showSessionTexts(typed);
    updateStatus();
    // Watching restarts so the window's own write does not count as a change on disk.
    files_->watch();
}

bool EditorWindow::differsFromFile()
{
    // With no file there is nothing to differ from.
    if (fileName().isEmpty())
        return false;
    syncSession();
    const bool differs = session_.differsFromFile();
    runFileAccessHooks();
    return differs;
}

void EditorWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Never larger than the screen when it first shows: the pages scroll instead.
    if (!shownBefore_) {
        shownBefore_ = true;
        comforts::fitToScreen(*this, body_);
    }
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a drag whose first URL is a local file is accepted; dropEvent opens that first file
    // alone.
    if (!urls.isEmpty() && urls.constFirst().isLocalFile())
        event->acceptProposedAction();
}

void EditorWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.constFirst().isLocalFile())
        return;
    event->acceptProposedAction();
    openFile(urls.constFirst().toLocalFile());
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    // closing_ guards against a second close while this one is asking questions, and makes the
    // window ignore writes from other windows.
    if (closing_) {
        event->accept();
        return;
    }
    closing_ = true;
    bool stay = false;
    // With askToSaveOnClose: Cancel keeps the window, No closes without saving, and Yes closes
    // only if the save succeeds.
    if (desc_.askToSaveOnClose) {
        if (differsFromFile()) {
            const MessageAnswer answer = platform().messageBox(this, QStringLiteral("Do you want to save changes?"),
                                                               QStringLiteral("Save?"), MessageIcon::None,
                                                               MessageButtons::YesNoCancel);
            // A save that fails keeps the window open with the edits; the box has said why.
            stay = answer == MessageAnswer::Cancel || (answer == MessageAnswer::Yes && !save());
        }
    } else {
        stay = !settleUnsavedEdits();
    }
    // The window stays: both flags are reset so a later close or switch starts afresh.
    if (stay) {
        closing_ = false;
        switching_ = false;
        event->ignore();
        return;
    }
    // Only a window with its own controller writes the remembered file name; a failure is reported
    // but the window still closes.
    if (files_->remembers() && !sharesMainsFile_) {
        // A running game is not remembered: the next start opens the file before it.
        const QString error = files_->remember();
        if (!error.isEmpty())
            platform().messageBox(this, error, messageCaption(), MessageIcon::Exclamation, MessageButtons::Ok);
    }
    // The close is never cancelled; the window returns to its main window or the launcher.
    if (switching_) {
        // Leaving for another part window, which is shown instead.
    } else if (main_) {
        main_->show();
        main_->raise();
    } else if (!desc_.returnTo.isEmpty()) {
        showOrOpen(desc_.returnTo);
    } else {
        windows::showLauncher();
    }
    event->accept();
}

void EditorWindow::reportFailure(Failure kind, const QString& control, const QString& message, MessageIcon icon)
{
    // A game's own failure box, if set, takes the place of the message box.
    if (quirks_.failureBox)
        quirks_.failureBox(context_, kind, control, message);
    else
        platform().messageBox(this, message, messageCaption(), icon, MessageButtons::Ok);
}

// ---------------------------------------------------------------- stepped pages

void EditorWindow::buildStepper(QVBoxLayout* outer)
{
    const PageStepper& st = *desc_.stepper;
    auto* row = new QHBoxLayout;
    // Each button steps by its delta: back by -1, forward by +1.
    const auto button = [&](const QString& name, const QString& caption, int delta) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        controls_.insert(name, b);
        connect(b, &QPushButton::clicked, this, [this, delta] { stepPage(delta); });
        return b;
    };
    // The label starts at the number of page 1, firstNumber.
    pageNumber_ = new QLabel(QString::number(st.firstNumber));
    pageNumber_->setObjectName(st.numberLabel);
    pageNumber_->setAlignment(Qt::AlignCenter);
    controls_.insert(st.numberLabel, pageNumber_);
    row->addWidget(button(st.backControl, st.backCaption, -1));
    row->addWidget(pageNumber_, 1);
    row->addWidget(button(st.forwardControl, st.forwardCaption, 1));
    outer->addLayout(row);
}

int EditorWindow::pageInView() const
{
    // The stacked pages win over tabs; a window with neither is always on page 0.
    return stepped_ ? stepped_->currentIndex() : tabs_ ? tabs_->currentIndex() : 0;
}

void EditorWindow::stepPage(int delta)
{
    if (!stepped_)
        return;
    // pagesInView, when positive, caps how far stepping goes. Example: with 5 pages and
    // pagesInView 3, forward from index 2 is refused.
    const int inView = desc_.stepper->pagesInView > 0 ? desc_.stepper->pagesInView : stepped_->count();
    const int next = stepped_->currentIndex() + delta;
    if (next < 0 || next >= qMin(inView, stepped_->count()))
        return;
    stepped_->setCurrentIndex(next);
    // The label shows firstNumber plus the index: firstNumber 1 and index 2 show "3".
    pageNumber_->setText(QString::number(desc_.stepper->firstNumber + next));
}

QAction* EditorWindow::addMenuItem(const QString& menuName, const QString& menuCaption, const QString& itemName,
                                   const QString& caption)
{
    // Reuses a menu already registered under menuName; otherwise a new one goes before Help, or at
    // the end when there is no Help.
    QAction* menuAction = actions_.value(menuName);
    QMenu* menu = menuAction ? menuAction->menu() : nullptr;
    if (!menu) {
        menu = new QMenu(menuCaption, this);
        menu->setObjectName(menuName);
        menu->menuAction()->setObjectName(menuName);
        if (QAction* help = actions_.value(QStringLiteral("MenuHelp")))
            menuBar()->insertMenu(help, menu);
        else
            menuBar()->addMenu(menu);
        actions_.insert(menuName, menu->menuAction());
    }
    // An empty item name adds a separator.
    if (itemName.isEmpty())
        return menu->addSeparator();
    QAction* a = menu->addAction(caption);
    a->setObjectName(itemName);
    actions_.insert(itemName, a);
    return a;
}

QPushButton* EditorWindow::addCommandButton(const QString& name, const QString& caption)
{
    // The button is placed and registered but not connected; the caller wires its click.
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    controls_.insert(name, b);
    buttonRow_->addWidget(b);
    return b;
}

void EditorWindow::addBelowRows(int page, QWidget* widget)
{
    // The last row is the empty one that takes the page's spare height: the widget goes
    // there, and a new empty row below it takes the spare height.
    QGridLayout* grid = pageLayout(page);
    // The last row is the stretch row set in buildBody. The widget takes it across the caption and
    // control columns, and the row after it takes the spare height.
    const int row = grid->rowCount() - 1;
    grid->setRowStretch(row, 0);
    grid->addWidget(widget, row, 0, 1, 2); // under the captions and controls
    grid->setRowStretch(row + 1, 1);
}

// ---------------------------------------------------------------- about window

namespace {
class AboutWindow : public QWidget {
public:
    AboutWindow(EditorWindow* returnTo)
        : returnTo_(returnTo)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The QPointer shows the editor again only if it still exists.
        if (returnTo_)
            returnTo_->show();
        event->accept();
    }

private:
    QPointer<EditorWindow> returnTo_;
};
} // namespace

QWidget* createAboutWindow(const QString& name, const QString& note, EditorWindow* returnTo)
{
    auto* w = new AboutWindow(returnTo);
    w->setObjectName(name);
    w->setWindowTitle(QStringLiteral("Note/About"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(w);
    auto* title = new QLabel(QStringLiteral("*Note*"));
    title->setObjectName(QStringLiteral("Label1"));
    title->setAlignment(Qt::AlignHCenter);
    // "\r\n" pairs become single line breaks for the label.
    auto* text = new QLabel(QString(note).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    text->setObjectName(QStringLiteral("Label2"));
    text->setWordWrap(true);
    layout->addWidget(title);
    layout->addWidget(text);
    return w;
}

// ---------------------------------------------------------------- comforts

void EditorWindow::addComforts()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    // A long path loses its middle (the tooltip holds it whole) rather than widening the
    // window, and keeps the file's name however long the notice beside it: the notice
    // gives way first, down to a few words and an ellipsis.
    auto* file = new ElidedLabel(Qt::ElideMiddle);
    file->setObjectName(QStringLiteral("StatusFile"));
    file->setKept(40);
    file->setWidening(false);
    file->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copyPath = new QAction(QStringLiteral("&Copy Path"), file);
    copyPath->setObjectName(QStringLiteral("StatusFileCopyPath"));
    // Copy Path copies the tooltip, which holds the whole path, and does nothing while it is
    // empty.
    connect(copyPath, &QAction::triggered, file, [file] {
        if (!file->toolTip().isEmpty())
            QGuiApplication::clipboard()->setText(file->toolTip());
    });
    file->addAction(copyPath);
    statusFile_ = file;
    auto* notice = new ElidedLabel(Qt::ElideRight);
    notice->setKept(12);
    statusNotice_ = notice;
    statusNotice_->setObjectName(QStringLiteral("StatusNotice"));
    QFont bold = statusNotice_->font();
    bold.setBold(true);
    statusNotice_->setFont(bold);
    statusModified_ = new QLabel(QStringLiteral("Modified"));
    statusModified_->setObjectName(QStringLiteral("StatusModified"));
    statusModified_->setFont(bold);
    statusModified_->setToolTip(QStringLiteral("Some fields differ from the file; they are marked in bold italics."));
    statusModified_->hide();
    bar->addWidget(statusFile_, 1);
    bar->addWidget(statusNotice_);
    bar->addPermanentWidget(statusModified_);

    // The binder calls back to refresh a field's tooltip and to show or hide "Modified".
    binder_.onMarked = [this](const QString& control) { refreshTip(control); };
    binder_.onAnyChanged = [this](bool any) { statusModified_->setVisible(any); };
    for (const FieldRow& f : std::as_const(desc_.fields)) {
        QWidget* w = controls_.value(f.control);
        if (!w)
            continue;
        // Binding happens here, after afterBuild and the text set before any file, so those do not
        // count as edits.
        binder_.bind(f.control, w, this);
        // Only number text boxes with no tooltip of their own get a range tip; refreshTip acts
        // only on these.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && f.codec.kind == ValueKind::Number && edit->toolTip().isEmpty()) {
            const QString tip = comforts::rangeTip(f);
            edit->setToolTip(tip);
            rangeTips_.insert(f.control, tip);
        }
    }
    // Binder slots are cached in field order, like the session slots, for showSessionTexts.
    binderSlots_.reserve(desc_.fields.size());
    for (const FieldRow& f : std::as_const(desc_.fields))
        binderSlots_.append(binder_.slotOf(f.control));

    // Ctrl+O and Ctrl+S on the window's own Load and Save commands.
    if (QAction* load = actions_.value(QStringLiteral("MenuFileLoad")))
        load->setShortcut(QKeySequence::Open);
    if (saveAction_)
        saveAction_->setShortcut(QKeySequence::Save);
    // Ctrl+Q on Exit.
    if (QAction* exit = actions_.value(chrome_->exitName()))
        exit->setShortcut(QKeySequence::Quit);
    // The chrome binds Ctrl+O and Ctrl+S to its own buttons when no menu item carries them.
    chrome_->addButtonKeys(*this);
    comforts::addTabKeys(this, tabs_);

    comforts::alignLabelColumns(pages_);
    comforts::lookReadOnly(centralWidget());
    if (QWidget* first = comforts::firstField(pages_.value(0)))
        first->setFocus();
}

void EditorWindow::refreshTip(const QString& control)
{
    const auto tip = rangeTips_.constFind(control);
    if (tip == rangeTips_.cend())
        return;
    QWidget* w = controls_.value(control);
    // A field the open file cannot hold keeps the tooltip that says so.
    if (!w || unavailable_.contains(control))
        return;
    // A stored value above the typing maximum is shown as it stands; say so.
    const FieldRow* f = session_.field(control);
    bool above = false;
    QString shown;
    // Example: max 99, the file holds 150 and the box is untouched: the above-maximum tip replaces
    // the range tip.
    if (f && f->max) {
        shown = binder_.text(control);
        bool number = false;
        const qint64 value = shown.toLongLong(&number);
        above = number && value > *f->max && !binder_.isChanged(control);
    }
    const QString wanted = above ? comforts::aboveMaximumTip(*f, shown) : *tip;
    if (w->toolTip() != wanted)
        w->setToolTip(wanted);
}

QString EditorWindow::noticeAfterRead(bool readOk, bool startup) const
{
    const QString name = fileName();
    if (name.isEmpty())
        return {};
    // A missing file gets a notice only at start-up; a failed read of an existing file gets none.
    if (!QFileInfo::exists(name))
        return startup ? QStringLiteral("The remembered file no longer exists") : QString();
    if (!readOk)
        return {};
    // Another emulator's state: the format it was recognised as.
    if (session_.isForeignState())
        return session_.readOnlyReason().isEmpty()
            ? session_.foreignFormat()
            : QStringLiteral("%1, read-only: %2").arg(session_.foreignFormat(), session_.readOnlyReason());
    // For the game's own format, the notice comes from fileadapters for the file image the session
    // holds.
    const fileadapters::FileImage* image = session_.fileImage();
    return image ? fileadapters::notice(*image, desc_.declared(), desc_.filter.pattern, name) : QString();
}

void EditorWindow::updateStatus()
{
    // Nothing to update before addComforts has built the status bar.
    if (!statusFile_)
        return;
    const QString name = fileName();
    statusFile_->setToolTip(QString());
    // A live RetroArch name shows the foreign format once read, with the raw name in the tooltip.
    if (retroarch::isLiveName(name)) {
        // "RetroArch: <content> (crc32 ...)" once read, so the user sees which game is edited.
        statusFile_->setText(session_.foreignFormat().isEmpty() ? name : session_.foreignFormat());
        statusFile_->setToolTip(name);
        return;
    }
    if (!name.isEmpty()) {
        statusFile_->setText(QFileInfo(name).absoluteFilePath());
        statusFile_->setToolTip(statusFile_->text());
        return;
    }
    // With no file, the chrome picks the hint.
    statusFile_->setText(chrome_->noFileHint(*this));
}

QString EditorWindow::statusFileText() const
{
    return statusFile_ ? statusFile_->text() : QString();
}

QString EditorWindow::statusNotice() const
{
    return statusNotice_ ? statusNotice_->text() : QString();
}

bool EditorWindow::showsModified() const
{
    // "Modified" counts only while the binder has it shown.
    return statusModified_ && !statusModified_->isHidden();
}
