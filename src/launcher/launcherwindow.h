// The launcher, form1: the title picture and the menu that opens every editor.
#pragma once

#include <QMainWindow>

struct LauncherMenuRow {
    int level; // 0: menu-bar menu, 1: its item or submenu, ...
    QString name;
    QString caption;
    QString opens; // window opened by a game entry; empty for menus and other commands
};

// The menu tree in display order.
const QList<LauncherMenuRow>& launcherMenuRows();

// The launcher's About text, lines ended by CR.
QString launcherAboutText();

// The 312 x 277 title picture: "Quillbyte!" in flame lettering on black.
QPixmap drawTitlePicture();

class LauncherWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit LauncherWindow(QWidget* parent = nullptr);

private:
    void buildMenus();
    void openEditor(const QString& windowName);
};
