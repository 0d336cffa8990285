// End to end on a real X server: a stand-in for the hex editor's window records the keys
// it receives while a cheat window activates it by title and types into it through XTEST.
#include "editors/pc/hommiiwindow.h"
#include "support/fixtures.h"
#include "support/scriptedplatform.h"
#include "toolkit/keystrokes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include "support/testmain.h"

using fixtures::child;

namespace {

// Records each key press as keys::KeyPress::toString() shows it. Modifier keys pressed on
// their own are part of the next key; Shift is part of the character it produces.
class HexEditorStandIn : public QWidget {
public:
    // The title begins with "Hex Workshop - ", the prefix the cheat windows search for.
    // StrongFocus lets the widget take the key events that arrive once it is activated.
    HexEditorStandIn()
    {
        setWindowTitle(QStringLiteral("Hex Workshop - test.hmm"));
        setFocusPolicy(Qt::StrongFocus);
        resize(300, 200);
    }
    // Key presses in arrival order. The tests poll its size until it reaches the length of the
    // expected list, then compare the whole list.
    QStringList received;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // A press of Shift, Control, Alt, Meta or AltGr on its own records nothing, so a combined
        // key such as "%{f5}" becomes one entry carrying its modifier.
        static const QList<int> modifierKeys = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta,
                                                Qt::Key_AltGr};
        if (modifierKeys.contains(e->key()))
            return;
        // Only Control, Alt and Shift are kept; any other flag the event carries, such as a keypad
        // flag, is masked out before the entry is built.
        const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        // Return, Tab, the four arrows and F1 to F16 are recorded by key with their modifiers;
        // every other key is recorded as the text it produced.
        const bool named = e->key() == Qt::Key_Return || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Left
            || e->key() == Qt::Key_Right || e->key() == Qt::Key_Up || e->key() == Qt::Key_Down
            || (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F16);
        // For characters Shift is dropped, because the text already shows it: Shift+k arrives as
        // text "K" with ShiftModifier and is recorded as character "K" with no modifier.
        if (named)
            received << keys::KeyPress::named(Qt::Key(e->key()), mods).toString();
        else
            received << keys::KeyPress::character(e->text(), mods & ~Qt::ShiftModifier).toString();
    }
};

// Builds the expected list through keys::parse and keys::describe, so both sides use the same
// string form. A notation that does not parse ends the whole run through qFatal.
QStringList keysOf(const QString& notation)
{
    const keys::Parsed parsed = keys::parse(notation);
    if (!parsed.ok())
        qFatal("bad expected notation: %s", qPrintable(parsed.error));
    return keys::describe(parsed.keys);
}

// Every expected list in this file begins with this sequence, followed by the name and the part
// that belongs to each window.
const QString opening = QStringLiteral("%{f5}{tab}{tab}{tab}0{tab}{tab}{enter}%{f3}");

} // namespace

class HommiiX11Test : public QObject {
    Q_OBJECT
private slots:
    // Without DISPLAY there is no X server to receive XTEST input, so the whole test case fails
    // here.
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "runs under Xvfb (run_with_xvfb.sh)");
    }
    void init()
    {
        // Each test gets a fresh ScriptedPlatform, so the messages and clock queue start empty.
        platform = std::make_unique<ScriptedPlatform>();
        keys::setSender(nullptr); // the X11 sender
        // The window is shown and exposed before any cheat window exists, so it is already mapped
        // when the cheat searches the window titles.
        standIn = std::make_unique<HexEditorStandIn>();
        standIn->show();
        QVERIFY(QTest::qWaitForWindowExposed(standIn.get()));
    }
    void cleanup()
    {
        standIn.reset();
        platform.reset();
    }

    void cheatKeysReachTheHexEditor_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        // Characters that are notation in the expected string are braced ({+}, {(}, {)}) so they
        // stand for themselves. Repeated strings and counts such as "{down 12}" are two ways of
        // writing the same keys.
        QTest::newRow("army slot 3 Green Dragon 255, name with notation characters")
            << "HOMMIIarmy" << "Command1" << "Knight+1 (x)"
            << keysOf(opening + "Knight{+}1 {(}x{)}{enter}" + QStringLiteral("{down}").repeated(5)
                      + QStringLiteral("{right}").repeated(13) + "23" + QStringLiteral("{right}").repeated(6) + "ff00");
        QTest::newRow("item: title matched by its beginning")
            << "HOMMIIitem" << "Command1" << "Sandro"
            << keysOf(opening + "Sandro{enter}{down 12}{right 12}212227424439" "3d0c0d");
        QTest::newRow("mana for arie: find next after the pause")
            << "HOMMIIskills" << "Command1" << "ARIE" << keysOf(opening + "{f3}ARIE{enter}{left 10}ff40");
    }
    void cheatKeysReachTheHexEditor()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        // These readings are queued on the scripted clock and handed out one per read to the code
        // under test.
        for (double t : {100.0, 100.2, 100.6})
            platform->clock.enqueue(t);

        // Any window value other than the army and item rows opens HommiiSkillsWindow.
        std::unique_ptr<QWidget> cheat(window == "HOMMIIarmy" ? static_cast<QWidget*>(new HommiiArmyWindow)
                                       : window == "HOMMIIitem" ? static_cast<QWidget*>(new HommiiItemWindow)
                                                                : static_cast<QWidget*>(new HommiiSkillsWindow));
        cheat->show();
        QVERIFY(QTest::qWaitForWindowExposed(cheat.get()));
        QTest::keyClicks(child<QLineEdit>(cheat.get(), "Text1"), name);
        // Only the army row picks slot 3, Green Dragon and Check1 before the click.
        if (window == "HOMMIIarmy") {
            QTest::mouseClick(child<QRadioButton>(cheat.get(), "third"), Qt::LeftButton);
            auto* army = child<QComboBox>(cheat.get(), "Combo1");
            army->setCurrentIndex(army->findText("Green Dragon"));
            QTest::mouseClick(child<QCheckBox>(cheat.get(), "Check1"), Qt::LeftButton);
        }
        QTest::mouseClick(child<QPushButton>(cheat.get(), button), Qt::LeftButton);

        // An empty message list means the cheat found its target; otherwise the last message
        // becomes the failure text.
        QVERIFY2(platform->messages.isEmpty(), qPrintable(platform->lastMessage()));
        // XTEST input travels through the X server and arrives asynchronously, so the test waits
        // up to 10 s for the count before comparing contents.
        QTRY_COMPARE_WITH_TIMEOUT(standIn->received.size(), expected.size(), 10000);
        QCOMPARE(standIn->received, expected);
        QCOMPARE(child<QLineEdit>(cheat.get(), "Text1")->text(), name); // nothing typed into ourselves
    }

    // Two windows match here: "Hex Workshop" exactly and the one titled "Hex Workshop - test.hmm".
    // Every key must reach the exact title and none the other.
    void exactTitleIsPreferred()
    {
        HexEditorStandIn exact;
        exact.setWindowTitle(QStringLiteral("Hex Workshop"));
        exact.show();
        QVERIFY(QTest::qWaitForWindowExposed(&exact));
        HommiiItemWindow item;
        item.show();
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        QTest::keyClicks(child<QLineEdit>(&item, "Text1"), QStringLiteral("x"));
        QTest::mouseClick(child<QPushButton>(&item, "Command1"), Qt::LeftButton);
        const QStringList expected = keysOf(opening + "x{enter}{down 12}{right 12}212227424439" "3d0c0d");
        QTRY_COMPARE_WITH_TIMEOUT(exact.received.size(), expected.size(), 10000);
        QCOMPARE(exact.received, expected);
        QCOMPARE(standIn->received, QStringList{});
    }

    void noMatchingWindowSendsNothing()
    {
        // With this title no window matches. processEvents lets the change be handled before the
        // cheat searches.
        standIn->setWindowTitle(QStringLiteral("Some Other Editor"));
        QCoreApplication::processEvents();
        HommiiHeroWindow hero;
        hero.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hero));
        QTest::keyClicks(child<QLineEdit>(&hero, "Text1"), QStringLiteral("Sandro"));
        QTest::mouseClick(child<QPushButton>(&hero, "Command1"), Qt::LeftButton);
        // The failure comes back as exactly one message that names the searched title.
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY2(platform->lastMessage().contains(QStringLiteral("No window titled \"Hex Workshop - \"")),
                 qPrintable(platform->lastMessage()));
        // The 200 ms wait gives any stray keys time to arrive before the check that none came.
        QTest::qWait(200);
        QCOMPARE(standIn->received, QStringList{});
        QCOMPARE(child<QLineEdit>(&hero, "Text1")->text(), QStringLiteral("Sandro"));
    }

private:
    // Both fields are rebuilt in init and released in cleanup, the window before the platform.
    std::unique_ptr<ScriptedPlatform> platform;
    std::unique_ptr<HexEditorStandIn> standIn;
};

QB_TEST(HommiiX11Test)
#include "hommii_x11test.moc"
