/*
 * Tests windows that edit no file but drive an external hex editor by keystrokes: each command
 * activates a window by title and sends a key sequence. A RecordingKeySender installed in init
 * logs that as text, "activate: " plus the title and then one entry per key, and expected() builds
 * the same list from key notation through keys::parse and keys::describe, so each test compares
 * two string lists. A ScriptedPlatform records message boxes and program-end calls and supplies
 * the clock and an event-processing hook, scripted per test. Other tests cover refusals before
 * anything is sent, the army unit list, each window's initial state, and how chooser, cheat
 * windows and launcher replace one another.
 */
#include "editors/pc/hommiiwindow.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/scriptedplatform.h"
#include "toolkit/keystrokes.h"
#include "toolkit/windows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include "support/testmain.h"

using fixtures::child;

namespace {

// The opening of the skills, army and item commands: go to offset 0, open the find box.
const QString opening = QStringLiteral("%{f5}{tab}{tab}{tab}0{tab}{tab}{enter}%{f3}");

QString times(const char* notation, int n)
{
    // Repeats a notation n times, e.g. times("{left}", 3) gives "{left}{left}{left}"; the tables
    // use it for long runs such as 53 right arrows.
    return QString::fromLatin1(notation).repeated(n);
}

// What the recorder should hold: the activation, then the keys of notation.
QStringList expected(const QString& title, const QString& notation)
{
    // A notation that does not parse stops the run with qFatal, so a typo in an expected table
    // aborts instead of being compared.
    const keys::Parsed parsed = keys::parse(notation);
    if (!parsed.ok())
        qFatal("bad expected notation: %s", qPrintable(parsed.error));
    // The recorder logs the activation as its own first entry, so the expected list starts with
    // that line.
    return QStringList{QStringLiteral("activate: ") + title} + keys::describe(parsed.keys);
}

QStringList visibleWindows()
{
    // Only visible top-level widgets with an object name are listed, sorted so comparisons ignore
    // creation order.
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->objectName().isEmpty())
            names << w->objectName();
    names.sort();
    return names;
}

void closeAll()
{
    // Closing a HOMMII window opens another, so close until none is left.
    for (int round = 0; round < 10 && !visibleWindows().isEmpty(); ++round) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        // Processing events lets each close, and the window it opens in turn, take effect before
        // the next round; ten rounds bound the loop.
        QCoreApplication::processEvents();
    }
    // Deferred deletions are flushed so closed windows are destroyed before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* shown(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name))
            return w;
    // Returns null with a warning when no such window is visible; the hops loop checks its result
    // with QVERIFY2.
    qWarning("no visible window %s", name);
    return nullptr;
}

void clickButton(QWidget* window, const QString& name)
{
    auto* b = child<QPushButton>(window, name);
    QVERIFY(b);
    // A simulated mouse click, so the button's clicked signal fires as from a user.
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class HommiiTest : public QObject {
    Q_OBJECT
private slots:
    // Registered once for the whole run so windows::open and the launcher's menu can create
    // windows by name.
    void initTestCase() { registry::install(); }
    void init()
    {
        // Each test gets a fresh platform and recorder, and every key the code sends goes to the
        // recorder's log.
        platform = std::make_unique<ScriptedPlatform>();
        recorder = std::make_unique<keys::RecordingKeySender>();
        keys::setSender(recorder.get());
    }
    void cleanup()
    {
        // Windows close first, while the sender and platform still exist, since closing runs
        // window code; the sender is then unhooked before the recorder it points to is freed.
        closeAll();
        keys::setSender(nullptr);
        recorder.reset();
        platform.reset();
    }

    void commandsSendTheirSequences_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("count255");
        QTest::addColumn<QStringList>("keys");

        // Title prefix most commands activate; the item row expects the bare title, without " - ".
        const QString file = QStringLiteral("Hex Workshop - ");
        // Castle: Alt+F3, the hero name, Enter, 37 left arrows, then ff.
        QTest::newRow("castle Cheat")
            << "HOMMIIcastle" << "Command1" << 0 << "" << false
            << expected(file, "%{f3}Sandro{enter}" + times("{left}", 37) + "ff");
        // Hero: the same search, then 53 right arrows and 40 four times.
        QTest::newRow("hero Cheat!")
            << "HOMMIIhero" << "Command1" << 0 << "" << false
            << expected(file, "%{f3}Sandro{enter}" + times("{right}", 53) + "40404040");
        QTest::newRow("skills Mana")
            << "HOMMIIskills" << "Command1" << 0 << "" << false
            << expected(file, opening + "Sandro{enter}{left 10}ff40");
        // All Spells: after the opening and the name, 8 down and 10 right, then 01 sent 65 times.
        QTest::newRow("skills All Spells")
            << "HOMMIIskills" << "Command3" << 0 << "" << false
            << expected(file, opening + "Sandro{enter}" + times("{down}", 8) + times("{right}", 10) + times("01", 65));
        QTest::newRow("item My Favorite")
            << "HOMMIIitem" << "Command1" << 0 << "" << false
            << expected(QStringLiteral("Hex Workshop"),
                        opening + "Sandro{enter}{down 12}{right 12}212227424439" "3d0c0d");
        // Army rows move 5 down, then 10 + slot right to the slot's unit byte: slot 3 gives 13,
        // then unit code 23; the checked count box adds 6 more right and ff00.
        QTest::newRow("army slot 3 Green Dragon 255")
            << "HOMMIIarmy" << "Command1" << 3 << "Green Dragon" << true
            << expected(file, opening + "Sandro{enter}" + times("{down}", 5) + times("{right}", 13) + "23"
                                  + times("{right}", 6) + "ff00");
        // In slot 1 the count is one byte: 11 right, unit 00, 4 right and a single ff.
        QTest::newRow("army slot 1 Peasants 255: count is one byte")
            << "HOMMIIarmy" << "Command1" << 1 << "Peasants" << true
            << expected(file, opening + "Sandro{enter}" + times("{down}", 5) + times("{right}", 11) + "00"
                                  + times("{right}", 4) + "ff");
        // With the count box clear, the sequence ends after the unit code.
        QTest::newRow("army slot 5 Water Elemental")
            << "HOMMIIarmy" << "Command1" << 5 << "Water Elemental" << false
            << expected(file, opening + "Sandro{enter}" + times("{down}", 5) + times("{right}", 15) + "41");
        QTest::newRow("army slot 4 Drawf as spelled")
            << "HOMMIIarmy" << "Command1" << 4 << "Drawf" << false
            << expected(file, opening + "Sandro{enter}" + times("{down}", 5) + times("{right}", 14) + "15");
        // A faction title is no unit, so no code is typed, but with the count box checked the
        // cursor still moves: 12 right, 5 right, ff00.
        QTest::newRow("army title chosen sends no unit")
            << "HOMMIIarmy" << "Command1" << 2 << "Knights" << true
            << expected(file, opening + "Sandro{enter}" + times("{down}", 5) + times("{right}", 12)
                                  + times("{right}", 5) + "ff00");
        // A typed name not in the list sends no code, and with the count box clear the sequence
        // stops at the slot.
        QTest::newRow("army typed unknown unit sends no unit")
            << "HOMMIIarmy" << "Command1" << 1 << "Dragon of Doom" << false
            << expected(file, opening + "Sandro{enter}" + times("{down}", 5) + times("{right}", 11));
    }
    void commandsSendTheirSequences()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(int, slot);
        QFETCH(QString, unit);
        QFETCH(bool, count255);
        QFETCH(QStringList, keys);

        QWidget* w = windows::open(window);
        QVERIFY(w);
        QTest::keyClicks(child<QLineEdit>(w, "Text1"), QStringLiteral("Sandro"));
        // Only army rows set a slot; slot n clicks the radio button named options[n - 1], so slot
        // 3 clicks "third".
        if (slot > 0) {
            static const char* const options[] = {"first", "second", "third", "fourth", "fifth"};
            QTest::mouseClick(child<QRadioButton>(w, options[slot - 1]), Qt::LeftButton);
            auto* army = child<QComboBox>(w, "Combo1");
            // An exact list entry is selected; any other text is typed into the editable combo's
            // line edit, as a user would.
            if (const int index = army->findText(unit); index >= 0)
                army->setCurrentIndex(index);
            else
                QTest::keyClicks(army->lineEdit(), unit);
            if (count255)
                QTest::mouseClick(child<QCheckBox>(w, "Check1"), Qt::LeftButton);
        }
        clickButton(w, button);
        // The whole log must match, so no extra key or second activation may be sent.
        QCOMPARE(recorder->log, keys);
        // A successful command shows no message box.
        QCOMPARE(platform->messages.size(), 0);
    }

    // A hero named "arie": after the opening, a half-second pause and F3 before the name.
    void arieSearchesAgainAfterAPause_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pauses");
        QTest::newRow("Mana, capitals") << "Command1" << "ARIE" << true;
        QTest::newRow("All Spells, lower case") << "Command3" << "arie" << true;
        QTest::newRow("longer name") << "Command1" << "Ariel" << false;
        QTest::newRow("trailing blank") << "Command1" << "arie " << false;
    }
    void arieSearchesAgainAfterAPause()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(bool, pauses);
        // Three clock readings: 10.0, then 10.2 and 10.6; the expected log holds one marker, so
        // events are processed once before the half second has passed.
        for (double t : {10.0, 10.2, 10.6})
            platform->clock.enqueue(t);
        // Each event-processing call during the pause adds a marker to the key log, placing the
        // pause between the sent keys.
        platform->onProcessEvents = [this] { recorder->log << QStringLiteral("<waiting>"); };
        QWidget* w = windows::open(QStringLiteral("HOMMIIskills"));
        QTest::keyClicks(child<QLineEdit>(w, "Text1"), name);
        clickButton(w, button);

        const QString file = QStringLiteral("Hex Workshop - ");
        QStringList want = expected(file, opening);
        // Only a name equal to "arie" ignoring case pauses; "Ariel" and "arie " do not.
        if (pauses)
            want << QStringLiteral("<waiting>") << QStringLiteral("F3");
        const QString rest = button == QLatin1String("Command1")
            ? QStringLiteral("{enter}{left 10}ff40")
            : "{enter}" + times("{down}", 8) + times("{right}", 10) + times("01", 65);
        // The name is escaped so any notation characters in it are sent literally; mid(1) drops
        // the activation entry expected() adds, since the window is activated once.
        want += expected(file, keys::escape(name) + rest).mid(1);
        QCOMPARE(recorder->log, want);
    }

    void nameIsTypedLiterally()
    {
        // Each character here means something in key notation; each must arrive as its own literal
        // key.
        const QString name = QStringLiteral("A+B (x){y}~%^");
        QWidget* w = windows::open(QStringLiteral("HOMMIIcastle"));
        QTest::keyClicks(child<QLineEdit>(w, "Text1"), name);
        clickButton(w, QStringLiteral("Command1"));
        QStringList want{QStringLiteral("activate: Hex Workshop - "), QStringLiteral("Alt+F3")};
        for (QChar c : name)
            want << QString(c);
        want << QStringLiteral("Enter");
        // Only the prefix is compared: activation, Alt+F3, the name one character at a time, and
        // Enter.
        QCOMPARE(recorder->log.mid(0, want.size()), want);
    }

    // A Tab or line break in a pasted name would reach the game as that key: refused.
    void controlCharactersInTheNameAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("tab") << QStringLiteral("San\tdro") << QStringLiteral("U+0009");
        QTest::newRow("line break") << QStringLiteral("Sandro\n") << QStringLiteral("U+000A");
        QTest::newRow("carriage return") << QStringLiteral("\rSandro") << QStringLiteral("U+000D");
        QTest::newRow("escape") << QStringLiteral("San\x1b") << QStringLiteral("U+001B");
    }
    void controlCharactersInTheNameAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QWidget* w = windows::open(QStringLiteral("HOMMIIcastle"));
        // setText puts the control character in directly, since keyClicks would deliver Tab or
        // Enter to the form as keys.
        child<QLineEdit>(w, "Text1")->setText(name);
        clickButton(w, QStringLiteral("Command1"));
        // An empty log means not even the activation happened: the name is checked before anything
        // is sent.
        QCOMPARE(recorder->log, QStringList());
        QCOMPARE(platform->messages.size(), 1);
        // The message names the offending code point, e.g. U+0009 for a tab, and states that
        // nothing was sent.
        QVERIFY2(platform->messages[0].text.contains(code), qPrintable(platform->messages[0].text));
        QVERIFY2(platform->messages[0].text.contains(QStringLiteral("Nothing was sent")), qPrintable(platform->messages[0].text));
    }

    void missingHexEditorIsReportedAndNothingSent()
    {
        // Makes activation fail with this text, so the command meets no window to send to.
        recorder->activationError = QStringLiteral("No window titled \"Hex Workshop - \" is open.");
        QWidget* w = windows::open(QStringLiteral("HOMMIIhero"));
        clickButton(w, QStringLiteral("Command1"));
        // Only the activation attempt is logged; no key follows it.
        QCOMPARE(recorder->log, QStringList{"activate: Hex Workshop - "});
        QCOMPARE(platform->messages.size(), 1);
        // The message shows the error text unchanged, with the exclamation icon.
        QCOMPARE(platform->messages[0].text, recorder->activationError);
        QCOMPARE(platform->messages[0].icon, MessageIcon::Exclamation);
    }

    void armyListHasItsEntriesAndNeverGrows()
    {
        QWidget* w = windows::open(QStringLiteral("HOMMIIarmy"));
        auto* army = child<QComboBox>(w, "Combo1");
        QStringList entries;
        for (int i = 0; i < army->count(); ++i)
            entries << army->itemText(i);
        // 96 entries: units, blank separators and eight faction titles.
        QCOMPARE(entries.size(), 96);
        // Spot checks at fixed positions; the blanks at 1, 13 and 14 are separators.
        const QList<std::pair<int, QString>> anchors = {
            {0, "Knights"},        {1, ""},          {2, "Peasants"},  {12, "Crusader"}, {13, ""},
            {14, ""},              {15, "Barbarians"}, {28, "Sorceress"}, {41, "Warlocks"}, {54, "Wizards"},
            {67, "Necromancers"},  {78, "Bone Dragon"}, {81, "Other People"}, {90, "Elementals"},
            {95, "Water Elemental"},
        };
        for (const auto& [index, text] : anchors)
            QCOMPARE(entries[index], text);
        QStringList units = entries;
        // With blanks and titles removed, the rest must equal hommii::unitNames() in order, so the
        // list and the name table cannot disagree.
        units.removeAll(QString());
        for (const char* title : {"Knights", "Barbarians", "Sorceress", "Warlocks", "Wizards", "Necromancers",
                                  "Other People", "Elementals"})
            units.removeOne(QString::fromLatin1(title));
        QCOMPARE(units, hommii::unitNames());

        // Each opening of the list refills it; what was typed stays; Enter adds nothing.
        QTest::keyClicks(army->lineEdit(), QStringLiteral("Titan"));
        // Opening the popup refills the list; doing it twice must neither double the entries nor
        // lose the typed "Titan".
        army->showPopup();
        army->hidePopup();
        army->showPopup();
        army->hidePopup();
        // Enter in an editable combo can insert the typed text as a new entry; the count staying
        // 96 shows it does not here.
        QTest::keyClick(army->lineEdit(), Qt::Key_Return);
        QCOMPARE(army->count(), 96);
        QCOMPARE(army->currentText(), QStringLiteral("Titan"));
    }

    void windowsOpenInTheirInitialState_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("unchecked");
        QTest::newRow("chooser") << "HOMMII" << "Heroes of Might & Magic II v1.0a" << QStringList{} << QStringList{};
        // The castle window opens with Option1 checked; the army row expects slot one chosen and
        // the count box clear.
        QTest::newRow("castle") << "HOMMIIcastle" << "Best Fighters(Titans, Black dragons...)"
                                << QStringList{"Option1"} << QStringList{};
        QTest::newRow("hero") << "HOMMIIhero" << "Hero's Editor"
                              << QStringList{"attack", "defense", "spell", "knowledge"} << QStringList{};
        QTest::newRow("skills") << "HOMMIIskills" << "Skills Editor" << QStringList{} << QStringList{};
        QTest::newRow("army") << "HOMMIIarmy" << "Army Editor" << QStringList{"first"}
                              << QStringList{"second", "third", "fourth", "fifth", "Check1"};
        QTest::newRow("item") << "HOMMIIitem" << "Item Editor" << QStringList{} << QStringList{};
    }
    void windowsOpenInTheirInitialState()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, unchecked);
        QWidget* w = windows::open(window);
        QVERIFY(w);
        QCOMPARE(w->objectName(), window);
        QCOMPARE(w->windowTitle(), caption);
        for (const QString& name : checked)
            QVERIFY2(child<QAbstractButton>(w, name)->isChecked(), qPrintable(name));
        for (const QString& name : unchecked)
            QVERIFY2(!child<QAbstractButton>(w, name)->isChecked(), qPrintable(name));
        // Windows with a name box open it empty; the chooser has none, so findChild may return
        // null.
        if (auto* text = w->findChild<QLineEdit*>(QStringLiteral("Text1")))
            QCOMPARE(text->text(), QString());
    }

    void windowsSwitchAsTheChooserSays()
    {
        // showLauncher returns the launcher window, named form1.
        auto* launcher = windows::showLauncher();
        QVERIFY(launcher);
        // From the launcher's menu: the launcher goes, the chooser comes.
        QAction* entry = launcher->findChild<QAction*>(QStringLiteral("MenuEditorsComputerHOMMII"));
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        // The launcher's entry replaces the launcher with the chooser; QTRY_COMPARE polls while
        // events run.
        QTRY_COMPARE(visibleWindows(), QStringList{"HOMMII"});

        // A chooser button closes the chooser, which shows the launcher, and opens its window.
        clickButton(shown("HOMMII"), QStringLiteral("Command4"));
        // Command4 opens the army window, leaving it and the launcher visible.
        QCOMPARE(visibleWindows(), (QStringList{"HOMMIIarmy", "form1"}));

        // Closing a cheat window shows the chooser again.
        shown("HOMMIIarmy")->close();
        QCOMPARE(visibleWindows(), (QStringList{"HOMMII", "form1"}));

        // The open launcher is reused, not doubled.
        clickButton(shown("HOMMII"), QStringLiteral("Command1"));
        // Command1 opens the castle window beside the single form1.
        QCOMPARE(visibleWindows(), (QStringList{"HOMMIIcastle", "form1"}));

        // Go to... closes the window (which shows the chooser) and opens the other one.
        const struct {
            // Window whose menu item is triggered.
            const char* from;
            // Object name of the menu item in that window.
            const char* item;
            // Window expected to open.
            const char* to;
        } hops[] = {{"HOMMIIcastle", "menugtse", "HOMMIIskills"}, {"HOMMIIskills", "menugtce", "HOMMIIhero"},
                    {"HOMMIIhero", "menufce", "HOMMIIcastle"},    {"HOMMIIcastle", "menuhe", "HOMMIIhero"},
                    {"HOMMIIhero", "menugtse", "HOMMIIskills"},   {"HOMMIIskills", "menugtc", "HOMMIIcastle"}};
        for (const auto& hop : hops) {
            QWidget* from = shown(hop.from);
            QVERIFY2(from, hop.from);
            QAction* item = from->findChild<QAction*>(QString::fromLatin1(hop.item));
            QVERIFY2(item, hop.item);
            item->trigger();
            // After each hop the chooser, reopened by the closing window, stands beside the new
            // window and the launcher.
            QStringList want{QStringLiteral("HOMMII"), QString::fromLatin1(hop.to), QStringLiteral("form1")};
            want.sort();
            QCOMPARE(visibleWindows(), want);
        }

        // A chooser button for a window already open brings that one forward.
        clickButton(shown("HOMMII"), QStringLiteral("Command1"));
        // The castle window was already open from the last hop, so one castle window remains, not
        // two, and the chooser is gone.
        QCOMPARE(visibleWindows(), (QStringList{"HOMMIIcastle", "form1"}));

        // Exit ends the program.
        shown("HOMMIIcastle")->findChild<QAction*>(QStringLiteral("menufe"))->trigger();
        // The platform only counts the call, so the test process keeps running.
        QCOMPARE(platform->endProgramCalls, 1);
    }

private:
    // Recreated in init and freed in cleanup, so messages and queued answers never carry over
    // between tests.
    std::unique_ptr<ScriptedPlatform> platform;
    // Receives every key sent while a test runs; its log is what the tests compare.
    std::unique_ptr<keys::RecordingKeySender> recorder;
};

QB_TEST(HommiiTest)
#include "hommii_test.moc"
