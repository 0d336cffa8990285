// The generic editor window: builds an editor's controls from its EditorDescription and runs
// the frame every editor shares. It is a view over an editing session (core/session.h): the
// session reads, checks and writes the file; the window shows its fields in controls, hands
// the user's texts back to it and shows its messages. Game quirks come in through the
// description's hooks; nothing here knows any particular game.
#pragma once

#include "core/session.h"
#include "toolkit/binder.h"
#include "toolkit/chrome.h"
#include "toolkit/filecontroller.h"
#include "toolkit/savequestion.h"
#include "toolkit/windowparts.h"
#include "core/editordescription.h"

#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QTabWidget;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class EditorWindow : public QMainWindow, public HoldsEdits {
    Q_OBJECT
public:
    // mainWindow: the window a second-level or part window returns to on closing; it
    // shares that window's open file when it has no settings file of its own.
    // startFile: the file to open in place of the remembered one (as Load would open it).
    explicit EditorWindow(EditorDescription desc, EditorWindow* mainWindow = nullptr, const QString& startFile = {});

    const EditorDescription& description() const { return desc_; }
    const WindowQuirks& quirks() const { return quirks_; }
    EditorWindow* mainWindow() const { return main_; }
    // The session behind the controls; its texts are brought up to date from the
    // controls before every read of them by the frame.
    EditSession& session() { return session_; }

    QString fileName() const;
    bool limitOn() const;
    bool backUpOn() const;
    // Whether a fill is armed: the session's flag. A button shows "OK!" while armed.
    bool isArmed(const QString& control) const;
    void setArmed(const QString& control, bool armed);

    // A control (or menu action holder) by designer name.
    QWidget* control(const QString& name) const;
    template <typename T>
    T* controlAs(const QString& name) const { return qobject_cast<T*>(control(name)); }
    QAction* action(const QString& name) const;
    QWidget* page(int index) const;
    // The caption the frame put beside a field's or static row's control, by the
    // control's designer name; nullptr when it has none (a check box, an empty label).
    QLabel* labelOf(const QString& control) const;

    // The text a field's control shows ("1"/"0" for check boxes), and setting it (the
    // control's own signals stay silent; its changed mark follows).
    QString fieldText(const QString& control) const;
    void setFieldText(const QString& control, const QString& text);
    void setFieldOffsets(const QString& control, const QList<qint64>& offsets);
    QList<qint64> fieldOffsets(const QString& control) const;

    // The frame's operations.
    void startupLoad();               // settings file, then the remembered file
    void pickFile();                  // the Open dialog, then read
    void openFile(const QString& path); // read path as Load does once the dialog returns it
    // The game running in RetroArch in place of a file ("retroarch:" or
    // "retroarch:HOST:PORT"): Save writes the changed fields into it, Refresh reads it
    // again, Load returns to files.
    void connectToRetroArch(const QString& address = QStringLiteral("retroarch:"));
    bool readFields(bool report);     // read every field from the open file
    bool save();                      // check, patch, replace, confirm
    void cancel();                    // read again, discarding edits
    void toggleLimit();
    void toggleBackUp();
    void exitProgram();
    // Before edits would be lost (closing, Exit): while a box differs from the file, asks
    // Save / Discard / Cancel. True when the window may go.
    bool settleUnsavedEdits() override;
    void showAbout();
    void toggleArming(const QString& control);
    // "None" when no file is open (after telling the user), empty otherwise.
    QString CheckCommonDialog();
    void openChild(const ChildWindowRow& child);
    // A command button: patch the file at once (after the Back Up copy where it asks for
    // one), show the fields it changed, confirm.
    bool runCommand(const QString& control);
    // Leaves this window for another window on the same file: this one closes as usual
    // (its settings file is written) but returns nowhere, then the other one is shown.
    void switchTo(const QString& window);

    // Closed, or closing: a window that is only waiting to be deleted.
    bool isClosing() const override { return closing_; }
    // The editor window of that designer name that is open (shown or hidden), if any.
    static EditorWindow* findOpen(const QString& name);

    // Fields differing from the file (for the save question on closing).
    bool differsFromFile();

    // The status bar: the open file (or how to open one), a notice about the last read
    // (a file that does not look like the expected savestate, a remembered file that is
    // gone), and a marker while any field differs from what was read.
    QString statusFileText() const;
    QString statusNotice() const;
    bool showsModified() const;

    // Pages stepped with Back and Forward (the description's stepper): the index of the
    // page in view, and a step by delta pages that does nothing past either end.
    int pageInView() const;
    void stepPage(int delta);

    // For a game's own commands: a menu item (its menu is created before Help when
    // missing) and a command button beside Save and Cancel, both named by designer name.
    QAction* addMenuItem(const QString& menuName, const QString& menuCaption, const QString& itemName,
                         const QString& caption);
    QPushButton* addCommandButton(const QString& name, const QString& caption);
    // Adds widget across a page below its rows (a group of controls of the game's own).
    void addBelowRows(int page, QWidget* widget);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The layout's builders reach the window's menus, buttons and controls.
    friend class Chrome;
    QAction* addMenuAction(QMenu* menu, const QString& name, const QString& caption);

    void buildMenus();
    void buildBody();
    QGridLayout* pageLayout(int page);
    // Places a row: its caption, its control and the buttons at the control's right.
    void addRow(int page, QWidget* label, QWidget* widget, const QList<QWidget*>& right);
    QWidget* makeFieldControl(const FieldRow& field);
    void setFileName(const QString& name);
    // Joins the file controller: its flags, its watch and its word of the sibling windows' writes.
    void shareFile();
    void fileBecameKnown();
    QString messageCaption() const;
    // The session's file, texts and armed fills brought up to date from the window.
    void syncSession();
    // The texts of the boxes typed into (changed from what was read), by field.
    QHash<QString, QString> typedTexts() const;
    // Every field's control set from the session (or to its text in shownInstead), remembered
    // as shown.
    void showSessionTexts(const QHash<QString, QString>& shownInstead = {});
    bool showAvailability(const QString& control, bool off); // whether it turned
    void runFileAccessHooks();
    // Status bar, changed marks, tooltips, shortcuts and layout touches around the built
    // controls (after the game's afterBuild, so they cover its controls too).
    void addComforts();
    // A numeric box's range tooltip, or the one saying it shows a value above its maximum.
    void refreshTip(const QString& control);
    // Tells every other open window on this file that this one has just written it.
    void announceWrite();
    // Another window of this program wrote the file: untouched fields show what it
    // wrote and the next save compares against it; pending edits stay.
    void takeSiblingWrite();
    // After this window wrote the file: the boxes show what it holds now.
    void showFileAfterWrite();
    // Another program wrote or replaced the file: without pending edits the window reads
    // it again; with them the status bar says so (the next save asks).
    void fileChangedOnDisk();
    void updateStatus();
    // The notice for the file just read, if any.
    QString noticeAfterRead(bool readOk, bool startup) const;
    void reportFailure(Failure kind, const QString& control, const QString& message, MessageIcon icon);
    void buildStepper(QVBoxLayout* outer);

    EditorDescription desc_;
    WindowQuirks quirks_;
    // Fields the open file does not hold, with the tooltip and enabled state they had
    // before, which come back with the next file that holds them.
    struct Stashed {
        QString toolTip;
        bool enabled = true;
    };
    QHash<QString, Stashed> unavailable_;
    WindowContext context_; // what the game's quirks reach of this window
    QPointer<EditorWindow> main_;
    // Whether this window works on its main window's file (it has no settings file of its
    // own); the controller is then the main window's.
    bool sharesMainsFile_ = false;
    std::shared_ptr<FileController> files_;
    QHash<QString, QWidget*> controls_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QLabel*> labels_; // captions by the designer name of the control they stand beside
    QHash<int, int> rowsPlaced_; // rows placed on each page so far (columns of rows)
    EditSession session_;
    QList<qsizetype> sessionSlots_; // each row of desc_.fields: its field's place in the session
    std::unique_ptr<Chrome> chrome_;
    Binder binder_; // the field controls, each marked against what it showed at the last read
    QList<qsizetype> binderSlots_; // each row of desc_.fields: its control's place in the binder
    QTabWidget* tabs_ = nullptr;
    QStackedWidget* stepped_ = nullptr;
    QWidget* belowPages_ = nullptr;
    QLabel* pageNumber_ = nullptr;
    QHBoxLayout* buttonRow_ = nullptr;
    QList<QWidget*> pages_;
    QAction* limit_ = nullptr;
    QAction* backUp_ = nullptr;
    QAction* saveAction_ = nullptr;
    bool closing_ = false;
    bool switching_ = false;
    bool shownBefore_ = false;
    QString startFile_;
    QLabel* statusFile_ = nullptr;
    QLabel* statusNotice_ = nullptr;
    QWidget* body_ = nullptr; // the pages, scrolled when the screen is too small for them
    QLabel* statusModified_ = nullptr;
    QHash<QString, QString> rangeTips_; // tooltips the frame gave numeric boxes
    QFont numberBoxFont_;    // the font numberBoxWidth_ was measured in
    int numberBoxWidth_ = -1; // a numeric box's widest: fourteen digits
};

// The about window of the button layout: "*Note*" above the editor's note.
QWidget* createAboutWindow(const QString& name, const QString& note, EditorWindow* returnTo);
