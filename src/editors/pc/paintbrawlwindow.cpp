/*
 * Shows the PaintBrawl window: a grid of eight players by three skills and a salary, each box
 * bound by its Text name to an edit session over the player file. The constructor builds the grid
 * and menus, then load() reads the file into the boxes and marks them as read, so only later
 * typing counts as a change. Edit! writes the boxes through writePlayers(). Max Out Money writes
 * only the money through a separate session. Closing or Exit first settles unsaved edits.
 */
#include "editors/pc/paintbrawlwindow.h"

#include "toolkit/platform.h"
#include "toolkit/savequestion.h"
#include "toolkit/windowparts.h"
#include "toolkit/windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

using paintbrawl::boxName;
using paintbrawl::Field;
using paintbrawl::fields;
using paintbrawl::kMaxOutMoney;

namespace paintbrawl {

// Keeps a skill box at no more than 10: a number past 10 replaces the whole text with "10", and
// text with no leading digits is left as typed. So "007" stays and "15abc" becomes "10".
void MaxValueOfTextBox(QLineEdit& box)
{
    // The text is read as a number from its start: leading blanks skipped, then the run
    // of digits ("15abc" is 15).
    const QString text = box.text();
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype digitsStart = i;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
        ++i;
    if (i == digitsStart)
        return;
    QString digits = text.mid(digitsStart, i - digitsStart);
    // Leading zeros are dropped so "0012" counts as two digits, and an all-zero run leaves
    // nothing, which counts as 0.
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    // Compared by length first, so a run of any length is no overflow.
    if (digits.size() <= 2 && (digits.isEmpty() || digits.toInt() <= 10))
        return;
    box.setText(QStringLiteral("10"));
    box.setCursorPosition(2);
}

} // namespace paintbrawl

namespace {
// Pairs the name PaintBrawl with a factory that builds this window for a given file; a non-empty
// file replaces the default player path in load().
const windowparts::Window window(QStringLiteral("PaintBrawl"),
                                 windowparts::FileFactory([](const QString& file) { return new PaintBrawlWindow(nullptr, file); }));
} // namespace

PaintBrawlWindow::PaintBrawlWindow(QWidget* parent, const QString& playerFile)
    : QMainWindow(parent)
    , file_(playerFile)
    , session_(paintbrawl::fieldTable())
{
    setObjectName(QStringLiteral("PaintBrawl"));
    setWindowTitle(QStringLiteral("PaintBrawl v1.0"));

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    // Column headings are Label9 to Label12 in row 0, beside the player labels in column 0.
    for (int c = 0; c < 4; ++c) {
        auto* heading = new QLabel(paintbrawl::columnName(c), central);
        heading->setObjectName(QStringLiteral("Label%1").arg(9 + c));
        grid->addWidget(heading, 0, 1 + c);
    }
    // Created in number order so boxes_[n - 1] is Textn, which the field loop and writePlayers()
    // index by box number.
    for (int i = 1; i <= 32; ++i) {
        auto* box = new QLineEdit(central);
        box->setObjectName(QStringLiteral("Text%1").arg(i));
        boxes_.append(box);
    }
    for (int p = 1; p <= 8; ++p) {
        auto* rowLabel = new QLabel(QStringLiteral("Player %1").arg(p), central);
        rowLabel->setObjectName(QStringLiteral("Label%1").arg(p));
        grid->addWidget(rowLabel, p, 0);
    }
    for (const Field& f : fields()) {
        QLineEdit* box = boxes_[f.box - 1];
        // Row is the player and grid column is 1 + column, so salaries land in the fourth box
        // column.
        grid->addWidget(box, f.player, 1 + f.column);
        // Skills are held at 10 while typing; a value read from the file is shown as stored.
        if (f.column < 3)
            connect(box, &QLineEdit::textEdited, box, [box] { paintbrawl::MaxValueOfTextBox(*box); });
        // Binding by the same name the field table uses lets load() and writePlayers() move text
        // between session and box by name.
        binder_.bind(boxName(f.box), box, this);
    }

    auto* buttons = new QHBoxLayout;
    maxMoney_ = new QPushButton(QStringLiteral("Max Out Money"), central);
    maxMoney_->setObjectName(QStringLiteral("Command1"));
    edit_ = new QPushButton(QStringLiteral("Edit!"), central);
    edit_->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(maxMoney_);
    buttons->addWidget(edit_);
    column->addLayout(buttons);
    hint_ = new QLabel(central);
    hint_->setObjectName(QStringLiteral("LoadHint"));
    hint_->setWordWrap(true);
    hint_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hint_->hide();
    column->addWidget(hint_);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menufile"));
    file->menuAction()->setObjectName(QStringLiteral("menufile"));
    backup_ = file->addAction(QStringLiteral("&Back Up"));
    backup_->setObjectName(QStringLiteral("menufilebackup"));
    backup_->setCheckable(true);
    backup_->setChecked(true);
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("menufileexit"));
    exit->setShortcut(QKeySequence::Quit);
    // Ends the program only when settleEveryWindow returns true; otherwise everything stays open.
    connect(exit, &QAction::triggered, this, [this] {
        if (settleEveryWindow(*this))
            platform().endProgram();
    });

    connect(edit_, &QPushButton::clicked, this, &PaintBrawlWindow::editPlayers);
    connect(maxMoney_, &QPushButton::clicked, this, &PaintBrawlWindow::maxOutMoney);

    // The status bar names the player file this window edits (a fixed place in the Wine prefix).
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    auto* status = new QLabel(this);
    status->setObjectName(QStringLiteral("StatusFile"));
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(status, 1);

    // Loads in the constructor, so a new window already shows the file's values or the reason it
    // could not read them.
    load();
}

void PaintBrawlWindow::load()
{
    // An empty file_ means the default player file in the Wine prefix.
    path_ = file_.isEmpty() ? paintbrawl::playerFilePath() : file_;
    if (auto* status = findChild<QLabel*>(QStringLiteral("StatusFile")))
        status->setText(path_);
    session_.setFileName(path_);
    const EditSession::LoadResult r = session_.load();
    for (const Field& f : fields()) {
        binder_.setText(boxName(f.box), session_.text(boxName(f.box)));
        // Marking as read after setting the text keeps loaded values from counting as user
        // changes.
        binder_.markAsRead(boxName(f.box));
    }
    // A failed load disables both buttons, so neither write runs against a file that could not be
    // read.
    if (!r.ok()) {
        maxMoney_->setEnabled(false);
        edit_->setEnabled(false);
        hint_->setText(QStringLiteral("%1\nThe player file is looked for at %2 inside the Wine prefix "
                                      "($WINEPREFIX, else ~/.wine). Edit! and Max Out Money stay off "
                                      "until it can be read.")
                           .arg(r.error, paintbrawl::windowsPath()));
        hint_->show();
        return;
    }
    if (r.shortFile) {
        hint_->setText(QStringLiteral("\"%1\" holds only %2 bytes; the boxes past its end are empty "
                                      "and must be filled in before Edit!.")
                           .arg(QDir::toNativeSeparators(path_), QString::number(r.fileSize)));
        hint_->show();
    }
}

void PaintBrawlWindow::editPlayers()
{
    writePlayers();
}

bool PaintBrawlWindow::writePlayers()
{
    // A box the user left alone stands for the text the session read.
    for (const Field& f : fields()) {
        const QString name = boxName(f.box);
        session_.setText(name, binder_.isChanged(name) ? binder_.text(name) : session_.loadedText(name));
    }
    // Disarmed so Edit! writes only the boxes, never the money.
    session_.setArmed(kMaxOutMoney(), false);
    // The running game and this window's Max Out Money write the player file too: the edited
    // boxes go onto the file as it is now, every other byte as they left it.
    const EditSession::SaveResult result = session_.save(backup_->isChecked(), EditSession::IfFileChanged::Apply);
    // Refused names the offending box in result.control. It is matched back to its field to report
    // player, column and text, e.g. "Player 3, Salary (Text27)".
    if (result.status == EditSession::SaveResult::Status::Refused) {
        const QList<Field> all = fields();
        const auto f = std::find_if(all.begin(), all.end(), [&](const Field& x) { return boxName(x.box) == result.control; });
        QLineEdit* box = boxes_[f->box - 1];
        platform().messageBox(this,
                              QStringLiteral("Player %1, %2 (Text%3): \"%4\" is not a whole number from 0 "
                                             "to 255. Nothing was written.")
                                  .arg(QString::number(f->player), paintbrawl::columnName(f->column),
                                       QString::number(f->box), box->text()),
                              windowTitle(), MessageIcon::Exclamation, MessageButtons::Ok);
        box->setFocus();
        return false;
    }
    // Marked as read only on success, so a failed write still counts as unsaved at close.
    if (result.ok())
        binder_.markAllAsRead();
    cheated(result.message);
    // The result lets askToSaveChanges tell whether closing may go on.
    return result.ok();
}

bool PaintBrawlWindow::settleUnsavedEdits()
{
    // Nothing typed since the last load or successful write means there is nothing to ask about.
    if (!binder_.anyChanged())
        return true;
    return askToSaveChanges(this, path_, windowTitle(), [this] { return writePlayers(); });
}

void PaintBrawlWindow::maxOutMoney()
{
    // Writes the money alone, whatever the boxes hold.
    FieldTable moneyOnly = paintbrawl::fieldTable();
    // Clearing the fields while keeping the arming command gives a fresh session that writes only
    // the money bytes. The bound boxes and their changed state are left untouched.
    moneyOnly.fields.clear();
    EditSession money(moneyOnly);
    money.setFileName(path_);
    money.setArmed(kMaxOutMoney(), true);
    cheated(money.save(backup_->isChecked()).message);
}

void PaintBrawlWindow::cheated(const QString& error)
{
    // An empty message means success; any other text is shown as the error.
    if (!error.isEmpty()) {
        platform().messageBox(this, error, windowTitle(), MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    platform().messageBox(this, QStringLiteral("Cheated!"), programTitle(), MessageIcon::None, MessageButtons::Ok);
}

void PaintBrawlWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open when settling its edits does not succeed.
    if (!settleUnsavedEdits()) {
        event->ignore();
        return;
    }
    // Only a settled close returns to the launcher.
    windows::showLauncher();
    event->accept();
}
