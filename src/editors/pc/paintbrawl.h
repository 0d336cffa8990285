// PaintBrawl: the player file at the game's fixed installation path (inside the Wine
// prefix here). Three skills and the salary of each of eight players, and the money set
// to its maximum. Every field is one byte.
#pragma once

#include "core/session.h"
#include "toolkit/binder.h"
#include "toolkit/editorentry.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace paintbrawl {

// As the game's installer writes it.
QString windowsPath();
// windowsPath() inside the Wine prefix.
QString playerFilePath();

// Player p (1 to 8): salary at the record's start, skills 1 to 3 at +4, +8, +0x0C.
constexpr qint64 recordOffset(int player) { return 0xB9 + 0x50 * qint64(player - 1); }
constexpr qint64 salaryOffset(int player) { return recordOffset(player); }
constexpr qint64 skillOffset(int player, int skill) { return recordOffset(player) + 4 * skill; }
// The money: 9999999 as three bytes, low byte first.
constexpr qint64 moneyOffset = 0x51;
// Bytes the window reads: up to player 8's third skill.
constexpr qint64 bytesRead = 0xB9 + 0x50 * 7 + 0x0C + 1;

// The player file's fields (Text1 to Text32) and the money command, for the editing
// session and the command line.
FieldTable fieldTable();
// The PaintBrawl window on Player.dat.
EditorEntry editor();

// The skill boxes' rule: text that starts with a number above 10 becomes "10", with the
// caret at its end. Other text is left as it is.
void MaxValueOfTextBox(QLineEdit& box);

} // namespace paintbrawl

class PaintBrawlWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PaintBrawlWindow(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void editPlayers();  // Edit!
    void maxOutMoney();  // Max Out Money
    void cheated(const QString& error);

    QString path_;
    EditSession session_;
    Binder binder_{false}; // the boxes against what they showed at the last read; no marks
    QList<QLineEdit*> boxes_; // Text1 .. Text32
    QPushButton* maxMoney_;
    QPushButton* edit_;
    QLabel* hint_;
    QAction* backup_;
};
