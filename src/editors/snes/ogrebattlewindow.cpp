// Ogre Battle's windows: a bold title, HP and Max HP on one line, class lists filled by
// Show Classes, the Other Stuff menu (the other window, Max out!, Low and High Ali), and
// failures reported as numbered errors.
#include "editors/snes/ogrebattle.h"
#include "toolkit/editorwindow.h"
#include "toolkit/platform.h"
#include "toolkit/windowparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString element(const char* base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

// The other window of a window and the Other Stuff item that switches to it.
struct Part {
    QString switchItem;
    QString switchCaption;
    QString otherWindow;
};

Part partOf(const QString& window)
{
    if (window == u"OgreBattle")
        return {QStringLiteral("MenuOtherStuffChar4996"), QStringLiteral("Char 49-96!"), QStringLiteral("OgreBattle2")};
    return {QStringLiteral("MenuOtherStuffChar4997"), QStringLiteral("Char. 1-48"), QStringLiteral("OgreBattle")};
}

// Every element of the stepped pages, the one never in view included.
int panels(const EditorWindow& w)
{
    return w.description().stepper->pages;
}

void setEveryElement(EditorWindow& w, const char* control, const QString& text)
{
    for (int i = 0; i < panels(w); ++i)
        w.setFieldText(element(control, i), text);
}

// Adds the class names to every class list again, keeping what each box shows.
void showClasses(EditorWindow& w)
{
    const QStringList names = ogrebattle::classes()->names();
    for (int i = 0; i < panels(w); ++i) {
        auto* combo = w.controlAs<QComboBox>(element("Combo1", i));
        const QString shown = combo->currentText();
        combo->addItems(names);
        combo->setCurrentIndex(combo->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
        combo->setEditText(shown);
    }
}

void maxOut(EditorWindow& w)
{
    const std::optional<QString> hp =
        platform().inputBox(&w, QStringLiteral("How much HP??"), QStringLiteral("Enter HP"), QString());
    if (!hp || hp->isEmpty())
        return;
    setEveryElement(w, "Text1", *hp);
    setEveryElement(w, "Text2", *hp);
    // Alignment (Text7) is left alone.
    for (const char* stat : {"Text3", "Text4", "Text5", "Text6", "Text8"})
        setEveryElement(w, stat, QStringLiteral("255"));
}

// Saves first when a file is open; a refused or failed save keeps this window and its edits.
void switchWindows(EditorWindow& w, const QString& other)
{
    if (!w.fileName().isEmpty() && !w.save())
        return;
    w.switchTo(other);
}

// HP and Max HP on one line: "HP" [HP] "/" [Max HP].
void joinHpLines(EditorWindow& w)
{
    for (int i = 0; i < panels(w); ++i) {
        auto* grid = qobject_cast<QGridLayout*>(w.page(i)->layout());
        QWidget* hp = w.control(element("Text1", i));
        QWidget* slash = w.control(element("Label3", i));
        QWidget* maxHp = w.control(element("Text2", i));
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(hp), &row, &column, &rowSpan, &columnSpan);
        grid->removeWidget(slash);
        grid->removeWidget(maxHp);
        grid->addWidget(slash, row, 2);
        grid->addWidget(maxHp, row, 3);
        grid->setColumnStretch(2, 0);
        grid->setColumnStretch(4, 1);
    }
}

WindowQuirks quirksOf(const QString& window)
{
    const Part part = partOf(window);
    WindowQuirks q;
    // "Error", the failure's number and what went wrong.
    q.failureBox = [](EditorWindow& w, Failure kind, const QString&, const QString& message) {
        const int number = kind == Failure::Refused ? 13 : 75; // type mismatch; path/file access error
        platform().messageBox(&w, QStringLiteral("Error %1:  %2").arg(number).arg(message), QStringLiteral("Error"),
                              MessageIcon::Critical, MessageButtons::Ok);
    };

    q.afterBuild = [part](EditorWindow& w) {
        auto* title = new QLabel(QStringLiteral("Ogre Battle"));
        title->setObjectName(QStringLiteral("Label10"));
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
        qobject_cast<QVBoxLayout*>(w.centralWidget()->layout())->insertWidget(0, title);
        joinHpLines(w);

        // The class lists start empty until Show Classes.
        for (int i = 0; i < panels(w); ++i)
            w.controlAs<QComboBox>(element("Combo1", i))->clear();
        QObject::connect(w.addCommandButton(QStringLiteral("Command5"), QStringLiteral("Show Classes")),
                         &QPushButton::clicked, &w, [&w] { showClasses(w); });

        const QString menu = QStringLiteral("MenuOtherStuff");
        const QString caption = QStringLiteral("&Other Stuff");
        QObject::connect(w.addMenuItem(menu, caption, part.switchItem, part.switchCaption), &QAction::triggered, &w,
                         [&w, other = part.otherWindow] { switchWindows(w, other); });
        w.addMenuItem(menu, caption, QString(), QString())->setObjectName(QStringLiteral("Separator1"));
        QObject::connect(w.addMenuItem(menu, caption, QStringLiteral("MenuOtherStuffMaxOut"), QStringLiteral("&Max out!")),
                         &QAction::triggered, &w, [&w] { maxOut(w); });
        QObject::connect(w.addMenuItem(menu, caption, QStringLiteral("MenuOtherStuffLowAli"), QStringLiteral("&Low Ali")),
                         &QAction::triggered, &w, [&w] { setEveryElement(w, "Text7", QStringLiteral("0")); });
        QObject::connect(w.addMenuItem(menu, caption, QStringLiteral("MenuOtherStuffHighAli"), QStringLiteral("&High Ali")),
                         &QAction::triggered, &w, [&w] { setEveryElement(w, "Text7", QStringLiteral("255")); });
    };
    return q;
}

const windowparts::Quirks quirks({QStringLiteral("OgreBattle"), QStringLiteral("OgreBattle2")}, quirksOf);

} // namespace
