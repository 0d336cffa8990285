// The PaintBrawl window: the player file's 32 boxes, Edit! and Max Out Money.
#pragma once

#include "core/session.h"
#include "editors/pc/paintbrawl.h"
#include "toolkit/binder.h"
#include "toolkit/savequestion.h"

#include <QList>
#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace paintbrawl {
// The skill boxes' rule: text that starts with a number above 10 becomes "10", with the
// caret at its end. Other text is left as it is.
void MaxValueOfTextBox(QLineEdit& box);
} // namespace paintbrawl

class PaintBrawlWindow : public QMainWindow, public HoldsEdits {
    Q_OBJECT
public:
    // file: the player file to edit; empty: the game's own (paintbrawl::playerFilePath()).
    explicit PaintBrawlWindow(QWidget* parent = nullptr, const QString& file = {});

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void editPlayers();  // Edit!
    bool writePlayers(); // the edited boxes into the player file; false when nothing was written
    // Before the window closes or the program ends with edits the file does not hold: Save,
    // Discard or Cancel. False: stay.
    bool settleUnsavedEdits() override;
    void maxOutMoney();  // Max Out Money
    void cheated(const QString& error);

    QString path_;
    QString file_; // the file named when the window opened; empty: the game's own
    EditSession session_;
    Binder binder_{false}; // the boxes against what they showed at the last read; no marks
    QList<QLineEdit*> boxes_; // Text1 .. Text32
    QPushButton* maxMoney_;
    QPushButton* edit_;
    QLabel* hint_;
    QAction* backup_;
};
