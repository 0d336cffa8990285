// Ogre Battle's windows: class lists filled by Show Classes, the Other Stuff menu (the
// other window, Max out!, Low and High Ali), and failures reported as numbered errors.
#include "editors/snes/ogrebattle.h"
#include "toolkit/platform.h"
#include "toolkit/windowparts.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace {

using ogrebattle::element;

// Every element of the stepped pages, the one never in view included.
int panels(const WindowContext& w)
{
    return w.description().stepper->pages;
}

void setEveryElement(WindowContext& w, const char* control, const QString& text)
{
    for (int i = 0; i < panels(w); ++i)
        w.setFieldText(element(control, i), text);
}

// Adds the class names to every class list again, keeping what each box shows.
void showClasses(WindowContext& w)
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

void maxOut(WindowContext& w)
{
    const std::optional<QString> hp =
        platform().inputBox(w.window(), QStringLiteral("How much HP??"), QStringLiteral("Enter HP"), QString());
    if (!hp || hp->isEmpty())
        return;
    setEveryElement(w, "Text1", *hp);
    setEveryElement(w, "Text2", *hp);
    // Alignment (Text7) is left alone.
    for (const char* stat : {"Text3", "Text4", "Text5", "Text6", "Text8"})
        setEveryElement(w, stat, QStringLiteral("255"));
}

// Saves first when a file is open; a refused or failed save keeps this window and its edits.
void switchWindows(WindowContext& w, const QString& other)
{
    if (!w.fileName().isEmpty() && !w.save())
        return;
    w.switchTo(other);
}

WindowQuirks quirksOf(const QString& window)
{
    const ogrebattle::Switch part = ogrebattle::switchOf(window);
    WindowQuirks q;
    // "Error", the failure's number and what went wrong.
    q.failureBox = [](WindowContext& w, Failure kind, const QString&, const QString& message) {
        const int number = kind == Failure::Refused ? 13 : 75; // type mismatch; path/file access error
        platform().messageBox(w.window(), QStringLiteral("Error %1:  %2").arg(number).arg(message), QStringLiteral("Error"),
                              MessageIcon::Critical, MessageButtons::Ok);
    };

    q.afterBuild = [part](WindowContext& w) {
        QObject::connect(w.addCommandButton(QStringLiteral("Command5"), QStringLiteral("Show Classes")),
                         &QPushButton::clicked, w.window(), [&w] { showClasses(w); });

        const QString menu = QStringLiteral("MenuOtherStuff");
        const QString caption = QStringLiteral("&Other Stuff");
        QObject::connect(w.addMenuItem(menu, caption, part.item, part.caption), &QAction::triggered, w.window(),
                         [&w, other = part.otherWindow] { switchWindows(w, other); });
        w.addMenuItem(menu, caption, QString(), QString())->setObjectName(QStringLiteral("Separator1"));
        QObject::connect(w.addMenuItem(menu, caption, QStringLiteral("MenuOtherStuffMaxOut"), QStringLiteral("&Max out!")),
                         &QAction::triggered, w.window(), [&w] { maxOut(w); });
        QObject::connect(w.addMenuItem(menu, caption, QStringLiteral("MenuOtherStuffLowAli"), QStringLiteral("&Low Ali")),
                         &QAction::triggered, w.window(), [&w] { setEveryElement(w, "Text7", QStringLiteral("0")); });
        QObject::connect(w.addMenuItem(menu, caption, QStringLiteral("MenuOtherStuffHighAli"), QStringLiteral("&High Ali")),
                         &QAction::triggered, w.window(), [&w] { setEveryElement(w, "Text7", QStringLiteral("255")); });
    };
    return q;
}

const windowparts::Quirks quirks({QStringLiteral("OgreBattle"), QStringLiteral("OgreBattle2")}, quirksOf);

} // namespace
