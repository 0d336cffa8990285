// Ogre Battle: the two windows' units at their offsets, class names and numbers, stepping
// through the panels, class lists filled on demand, Max out!, the alignment items, the
// "Error" box for a box that cannot be stored, and the switch between the windows.
#include "editors/snes/ogrebattle.h"
#include "support/clirun.h"
#include "support/editorfixture.h"
#include "toolkit/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file the fixture manages for this editor; switchingSavesAndOpensTheOtherWindow reads
// its first line back and expects it to hold the open file's path once the first window has
// closed.
const QString kSettings = QStringLiteral("Tamsk-OgreBattleSaveGameEditor.cfg");
// Image size for every test file; the highest offset touched, 0x100A3 + 97 = 0x10104 for unit 97,
// still fits below it.
constexpr qsizetype kSize = 0x10110;

// Builds the name of one element of a per-unit control array, e.g. el("Combo1", 29) gives
// "Combo1(29)"; element numbers count from 0 within a window, not from the unit.
QString el(const char* base, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
}

// Every test starts from these bytes: a patterned image with three class codes and one HP word set
// so that a named class, an unnamed code and the second window's first unit can all be checked.
QByteArray original()
{
    QByteArray b = fixtures::patterned(kSize);
    bytes::writeByte(b, 0x146D + 0, 2);   // unit 0: Knight
    bytes::writeByte(b, 0x146D + 1, 84);  // unit 1: a code without a name
    bytes::writeByte(b, 0x146D + 49, 86); // unit 49: Queen *
    // 40000 does not fit a signed word, so the box shows 40000 - 65536 = -25536.
    bytes::writeWord(b, 0x15AD, 40000);   // unit 0's HP, shown signed
    return b;
}

// Returns the first visible top-level widget with that object name, or null; a closed window may
// still exist until its deferred delete runs, so visibility is what tells which window is showing.
QWidget* visibleTopLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The first pass delivers pending close and switch events, the DeferredDelete flush destroys
// windows that called deleteLater so their QPointers become null, and the last pass handles
// whatever those deletions posted.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Every place a unit's fields are kept, in box order Text1 to Text8, then the class.
struct UnitOffsets {
    // Indexes 0 and 1 are words two bytes apart per unit; indexes 2 to 7 are one byte per unit;
    // index 8 is the class byte.
    qint64 at[9];
};
// Example for unit 49: Strength at 0xFE5F + 49 = 0xFE90 and HP at 0x15AD + 98 = 0x160F, the
// offsets theSecondWindowStartsAtUnit49 expects for the second window's element 0.
UnitOffsets offsetsOf(int u)
{
    return {{0x15AD + 2 * u, 0x16ED + 2 * u, 0xFE5F + u, 0xFEFF + u, 0xFF9F + u, 0x1003F + u, 0x182D + u, 0x100A3 + u,
             0x146D + u}};
}
} // namespace

class OgreBattleTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Opens the fixture's current file in the first window's description, or in the second
    // window's when second is true.
    std::unique_ptr<EditorWindow> open(bool second = false)
    {
        return f_.openExisting(second ? ogreBattle2Description() : ogreBattleDescription());
    }

private slots:
    // Registers the editors once for the whole run, so the launcher and the registry can create
    // them by name.
    void initTestCase() { registry::install(); }
    void init()
    {
        // Each test gets a fresh fixture and a fresh "ob.zst" holding original(), so no test sees
        // bytes written by another.
        f_.init();
        f_.file = f_.write(QStringLiteral("ob.zst"), original());
    }
    void cleanup()
    {
        // Windows opened by a switch are owned by no unique_ptr, so every named top-level window
        // is closed here; settle then runs their deferred deletes before the fixture is torn down.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isWindow() && !w->objectName().isEmpty())
                w->close();
        settle();
        f_.cleanup();
    }

    void launcherOpensItAndAnUnchangedSaveKeepsEveryByte()
    {
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("OgreBattle"), QStringLiteral("Ogre Battle v1.05"),
            [](EditorWindow& w) {
                QCOMPARE(w.fieldText(el("Combo1", 0)), QStringLiteral("Knight"));
                // Code 84 has no name, so the box shows the number itself.
                QCOMPARE(w.fieldText(el("Combo1", 1)), QStringLiteral("84"));
                QCOMPARE(w.fieldText(el("Text1", 0)), QStringLiteral("-25536"));
                QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("1"));
                QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label10"))->text(), QStringLiteral("Ogre Battle"));
                // The class lists start empty; only Show Classes fills them.
                QCOMPARE(w.controlAs<QComboBox>(el("Combo1", 0))->count(), 0);
            },
            f_.file, original(), QStringLiteral("Ogre Battle"));
    }

    void hpAndMaxHpShareALine()
    {
        const std::unique_ptr<EditorWindow> w = open();
        w->show();
        // Geometry is only meaningful once the window has been laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // "HP [HP] / [Max HP]" on one line, Strength on the next.
        const auto centre = [&w](const QString& control) {
            const QWidget* c = w->control(control);
            // Centres are mapped into window coordinates so boxes that sit in different parent
            // widgets can be compared.
            return c->mapTo(w.get(), c->rect().center());
        };
        const QPoint hp = centre(el("Text1", 0));
        const QPoint slash = centre(el("Label3", 0));
        const QPoint maxHp = centre(el("Text2", 0));
        QCOMPARE(slash.y(), hp.y());
        QCOMPARE(maxHp.y(), hp.y());
        QVERIFY(hp.x() < slash.x() && slash.x() < maxHp.x());
        QVERIFY(centre(el("Text3", 0)).y() > hp.y());
    }

    // Each window's first and last elements: every box lands at its unit's offsets and
    // nothing else changes.
    void unitsLandAtTheirOffsets_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<int>("element");
        QTest::addColumn<int>("unit");
        // Element is the index within the window and unit is the save's unit number; the second
        // window's element e is unit 49 + e, so element 48 is unit 97.
        QTest::newRow("OgreBattle, unit 1") << false << 0 << 0;
        QTest::newRow("OgreBattle, element 48") << false << 48 << 48;
        QTest::newRow("OgreBattle2, unit 49") << true << 0 << 49;
        QTest::newRow("OgreBattle2, element 48") << true << 48 << 97;
    }
    void unitsLandAtTheirOffsets()
    {
        QFETCH(bool, second);
        QFETCH(int, element);
        QFETCH(int, unit);
        auto w = open(second);
        const UnitOffsets o = offsetsOf(unit);
        const char* labels[] = {"HP", "/", "Strength", "Agility", "Intelligence", "Charisma", "Ali.", "Luck"};
        QList<BoxAt> boxes;
        // The first two boxes are HP and Max HP, the word-wide ones at two bytes each; the others
        // are one byte, and each box gets its own test value (900 + k or 200 + k).
        for (int k = 0; k < 8; ++k)
            boxes.append({el(qPrintable(QStringLiteral("Text%1").arg(k + 1)), element), QLatin1String(labels[k]), element,
                          o.at[k], k < 2 ? 2 : 1, k < 2 ? 900 + k : 200 + k});
        QByteArray expected = original();
        // "Dragoon(1)" stores as class code 101 (see classes_data), so the expected image carries
        // 101 at the unit's class byte; any other byte that changes fails the comparison.
        w->setFieldText(el("Combo1", element), QStringLiteral("Dragoon(1)"));
        bytes::writeByte(expected, o.at[8], 101);
        f_.expectBoxesLandAtOffsets(*w, boxes, expected);
        QCOMPARE(w->fieldText(el("Combo1", element)), QStringLiteral("Dragoon(1)"));
    }

    void theSecondWindowStartsAtUnit49()
    {
        auto w = open(true);
        QCOMPARE(w->objectName(), QStringLiteral("OgreBattle2"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("49"));
        QCOMPARE(w->fieldText(el("Combo1", 0)), QStringLiteral("Queen *"));
        // 0xFE90 and 0x160F are unit 49's Strength and HP offsets, per offsetsOf(49).
        QCOMPARE(w->session().offsets(el("Text3", 0)), QList<qint64>{0xFE90});
        QCOMPARE(w->session().offsets(el("Text1", 0)), QList<qint64>{0x160F});
    }

    // Class texts: names by exact match, numbers 0 to 255 as themselves.
    void classes_data()
    {
        // A code of -1 marks text that SaveClass refuses.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("Fighter") << "Fighter" << 1;
        QTest::newRow("Wise Man *") << "Wise Man *" << 82;
        QTest::newRow("Queen *") << "Queen *" << 86;
        QTest::newRow("Prince(1)") << "Prince(1)" << 88;
        QTest::newRow("Dragoon(1)") << "Dragoon(1)" << 101;
        // Numbers are accepted as codes; "256" is outside a byte, and matching is exact, so case
        // and the trailing star both matter.
        QTest::newRow("a number") << "84" << 84;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("lower case") << "knight" << -1;
        QTest::newRow("without the star") << "Queen" << -1;
        QTest::newRow("256") << "256" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void classes()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        // value_or(-1) turns a refusal into -1 so refused rows compare against the table.
        QCOMPARE(ogrebattle::SaveClass(text).value_or(-1), code);
        // The round trip from code back to text is checked only for the named rows; the numeric
        // and refused rows are skipped.
        if (code >= 0 && code != 84 && code != 0)
            QCOMPARE(ogrebattle::GetClass(code), text);
        // The table holds 97 names; 87 and 0 are not among them, so GetClass shows them as plain
        // numbers.
        QCOMPARE(ogrebattle::classes()->entries.size(), 97);
        QCOMPARE(ogrebattle::GetClass(87), QStringLiteral("87"));
        QCOMPARE(ogrebattle::GetClass(0), QStringLiteral("0"));
    }

    // A box that cannot be stored: the "Error" box names the unit and the value, and
    // nothing is written, not even the valid boxes before it.
    void aBoxThatCannotBeStoredWritesNothing()
    {
        auto w = open();
        // A valid edit made before the refused box, used to show that a refused save writes none
        // of the boxes.
        w->setFieldText(el("Text3", 0), QStringLiteral("7"));
        // Element 29 is unit 30 in the first window, and lower-case "knight" matches no class
        // name.
        w->setFieldText(el("Combo1", 29), QStringLiteral("knight"));
        QVERIFY(!w->save());
        QCOMPARE(f_.platform().messages.size(), 1);
        const RecordedMessage m = f_.platform().messages.first();
        QCOMPARE(m.caption, QStringLiteral("Error"));
        QCOMPARE(m.icon, MessageIcon::Critical);
        QVERIFY2(m.text.startsWith(QStringLiteral("Error 13:  \"Unit 30 Class\" cannot be saved")), qPrintable(m.text));
        QCOMPARE(fixtures::readFile(f_.file), original());
        // The refused unit is brought into view.
        QCOMPARE(w->pageInView(), 29);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("30"));

        // The class box gets back its loaded text, so the next refusal comes from Max HP alone;
        // the pending Text3 edit is still not written.
        w->setFieldText(el("Combo1", 29), w->session().loadedText(el("Combo1", 29)));
        w->setFieldText(el("Text2", 3), QStringLiteral("40000"));
        QVERIFY(!w->save());
        // Element 3 is named "Unit 4".
        QVERIFY2(f_.platform().lastMessage().startsWith(QStringLiteral("Error 13:  \"Unit 4 Max HP\"")),
                 qPrintable(f_.platform().lastMessage()));
        QCOMPARE(fixtures::readFile(f_.file), original());
    }

    // The command line names a refused box as the window does, by its unit ("/" is the
    // Max HP box's caption), and writes nothing.
    void theCommandLineNamesARefusedBoxByItsUnit_data()
    {
        // Editor ids and assignment keys for the command line; units are numbered as in the save,
        // so unit-60 belongs to the second window.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("named");
        QTest::newRow("first window, Max HP") << "ogre-battle" << "unit-12.max-hp=40000" << "Unit 12 Max HP";
        QTest::newRow("first window, Luck") << "ogre-battle" << "unit-48.luck=256" << "Unit 48 Luck";
        QTest::newRow("second window, HP") << "ogre-battle-2" << "unit-60.hp=lots" << "Unit 60 HP";
        // The second window's stepping stops at unit 96, so the buttons never bring unit 97's page
        // into view, yet the command line still names it.
        QTest::newRow("second window, the unit never in view") << "ogre-battle-2" << "unit-97.alignment=-1"
                                                               << "Unit 97 Alignment";
    }
    void theCommandLineNamesARefusedBoxByItsUnit()
    {
        QFETCH(QString, editor);
        QFETCH(QString, assignment);
        QFETCH(QString, named);
        // Each row carries a value the box refuses: 40000 for a Max HP word, 256 for a Luck byte,
        // a non-number, and a negative alignment.
        const fixtures::CliResult r = fixtures::runCli({QStringLiteral("set"), editor, f_.file, assignment});
        QCOMPARE(r.status, cli::kRefused);
        QVERIFY2(r.err.startsWith(QStringLiteral("quillbyte: \"%1\" cannot be saved: ").arg(named)), qPrintable(r.err));
        QCOMPARE(fixtures::readFile(f_.file), original());
    }

    void steppingStopsAtBothEnds_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // First is the label after Back on the first page, and last is the label where Forward
        // stops: 1 to 48 in the first window, 49 to 96 in the second.
        QTest::newRow("OgreBattle") << false << 1 << 48;
        QTest::newRow("OgreBattle2") << true << 49 << 96;
    }
    void steppingStopsAtBothEnds()
    {
        QFETCH(bool, second);
        QFETCH(int, first);
        QFETCH(int, last);
        auto w = open(second);
        auto* label = w->findChild<QLabel*>(QStringLiteral("Label1"));
        auto* back = w->controlAs<QPushButton>(QStringLiteral("Command3"));
        auto* forward = w->controlAs<QPushButton>(QStringLiteral("Command4"));
        QCOMPARE(back->text(), QStringLiteral("<----------Back"));
        QCOMPARE(forward->text(), QStringLiteral("Forward---------->"));
        // Back on the first page leaves the label at its starting value.
        back->click();
        QCOMPARE(label->text(), QString::number(first));
        // Clicks last + 3 - first times, more than enough to reach the end, so the extra clicks
        // show that Forward stops there.
        for (int n = first; n < last + 3; ++n)
            forward->click();
        QCOMPARE(label->text(), QString::number(last));
        // Both windows stop on page index 47, though the stack holds 49 pages.
        QCOMPARE(w->pageInView(), 47);
        auto* stack = w->findChild<QStackedWidget*>();
        QCOMPARE(stack->currentWidget()->objectName(), el("Picture1", 47));
        QCOMPARE(stack->count(), 49);
        back->click();
        QCOMPARE(label->text(), QString::number(last - 1));
        // Page 46 is the one Back shows, and element 46's HP box is laid out inside that page.
        QVERIFY(w->page(46)->isAncestorOf(w->control(el("Text1", 46))));
    }

    // Each press adds the 97 names again; what the boxes show, and the file, stay.
    void showClassesFillsEveryListOnEachPress()
    {
        auto w = open();
        auto* show = w->controlAs<QPushButton>(QStringLiteral("Command5"));
        QCOMPARE(show->text(), QStringLiteral("Show Classes"));
        show->click();
        show->click();
        for (int i : {0, 1, 48}) {
            auto* combo = w->controlAs<QComboBox>(el("Combo1", i));
            // Two presses give 2 × 97 = 194 items, so the second copy of the list begins with
            // "Fighter" at index 97.
            QCOMPARE(combo->count(), 194);
            QCOMPARE(combo->itemText(0), QStringLiteral("Fighter"));
            QCOMPARE(combo->itemText(97), QStringLiteral("Fighter"));
        }
        QCOMPARE(w->fieldText(el("Combo1", 0)), QStringLiteral("Knight"));
        QCOMPARE(w->fieldText(el("Combo1", 1)), QStringLiteral("84"));
        // Index 2 is Paladin, class code 3, so only the byte at 0x146D + 2 may change on save.
        w->controlAs<QComboBox>(el("Combo1", 2))->setCurrentIndex(2); // Paladin
        QVERIFY(w->save());
        QByteArray expected = original();
        bytes::writeByte(expected, 0x146D + 2, 3);
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void maxOutSetsEveryUnitOfTheWindow()
    {
        auto w = open(true);
        f_.platform().inputAnswers.enqueue(QStringLiteral("500"));
        w->action(QStringLiteral("MenuOtherStuffMaxOut"))->trigger();
        QCOMPARE(f_.platform().inputPrompts, QStringList{QStringLiteral("How much HP??")});
        QVERIFY(w->save());
        QByteArray expected = original();
        // Units 49 to 97, all 49 of the second window's units: 500 goes to HP and Max HP, and 255
        // to Strength, Agility, Intelligence, Charisma and Luck (indexes 2 to 5 and 7); alignment
        // (index 6) and class are left alone.
        for (int u = 49; u < 98; ++u) {
            const UnitOffsets o = offsetsOf(u);
            bytes::writeWord(expected, o.at[0], 500);
            bytes::writeWord(expected, o.at[1], 500);
            for (int k : {2, 3, 4, 5, 7})
                bytes::writeByte(expected, o.at[k], 255);
        }
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
    }

    void maxOutWithoutAnAnswerChangesNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        // An empty answer and a cancelled prompt (no value) must both leave every box as loaded.
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("cancelled") << std::optional<QString>();
    }
    void maxOutWithoutAnAnswerChangesNothing()
    {
        QFETCH(std::optional<QString>, answer);
        auto w = open();
        f_.platform().inputAnswers.enqueue(answer);
        w->action(QStringLiteral("MenuOtherStuffMaxOut"))->trigger();
        QCOMPARE(w->fieldText(el("Text1", 5)), w->session().loadedText(el("Text1", 5)));
        QVERIFY(!w->session().anyChanged());
        // With nothing changed, the save writes the original bytes.
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), original());
    }

    void alignmentItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("value");
        // Low Ali sets 0 and High Ali sets 255 in the alignment byte at 0x182D of units 0 to 48.
        QTest::newRow("Low Ali") << "MenuOtherStuffLowAli" << 0;
        QTest::newRow("High Ali") << "MenuOtherStuffHighAli" << 255;
    }
    void alignmentItems()
    {
        QFETCH(QString, item);
        QFETCH(int, value);
        auto w = open();
        w->action(item)->trigger();
        QCOMPARE(f_.platform().messages.size(), 0); // nothing written yet
        // The item only edits the boxes; the file changes on save.
        QCOMPARE(fixtures::readFile(f_.file), original());
        QVERIFY(w->save());
        QByteArray expected = original();
        for (int u = 0; u < 49; ++u)
            bytes::writeByte(expected, 0x182D + u, quint8(value));
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void menus()
    {
        auto w = open();
        // The separator is listed by its object name, so this also pins the order of the menu's
        // actions.
        const QStringList items = {"MenuOtherStuffChar4996", "Separator1", "MenuOtherStuffMaxOut", "MenuOtherStuffLowAli",
                                   "MenuOtherStuffHighAli"};
        QAction* menu = w->action(QStringLiteral("MenuOtherStuff"));
        QVERIFY(menu && menu->menu());
        QCOMPARE(menu->text(), QStringLiteral("&Other Stuff"));
        QStringList names;
        for (QAction* a : menu->menu()->actions())
            names << a->objectName();
        QCOMPARE(names, items);
        QCOMPARE(menu->menu()->actions().first()->text(), QStringLiteral("Char 49-96!"));
        // This window has no MenuFileLimit action at all.
        QVERIFY(!w->action(QStringLiteral("MenuFileLimit")));
        auto second = open(true);
        // The second window's switch item goes back to the first window.
        QCOMPARE(second->action(QStringLiteral("MenuOtherStuffChar4997"))->text(), QStringLiteral("Char. 1-48"));

        w->action(QStringLiteral("MenuHelpAbout"))->trigger();
        const RecordedMessage m = f_.platform().messages.last();
        QCOMPARE(m.caption, QStringLiteral("Ogre Battle"));
        QCOMPARE(m.icon, MessageIcon::Information);
        QVERIFY(m.text.endsWith(QStringLiteral("if there are any bugs.  Have fun!\r\n\r\n")));
    }

    // The switch saves first, then this window closes (settings written) and the other
    // opens on the same file; the launcher is not shown on the way.
    void switchingSavesAndOpensTheOtherWindow()
    {
        // Ownership is released because the window deletes itself when switching; the QPointer
        // turns null once that happens.
        QPointer<EditorWindow> w = open().release();
        w->show();
        w->setFieldText(el("Text3", 0), QStringLiteral("77"));
        w->action(QStringLiteral("MenuOtherStuffChar4996"))->trigger();
        settle();
        QVERIFY(!w);
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Saved!"));
        QByteArray expected = original();
        // Text3 of element 0 is unit 0's Strength, at 0xFE5F.
        bytes::writeByte(expected, 0xFE5F, 77);
        QCOMPARE(fixtures::readFile(f_.file), expected);
        QCOMPARE(settings::readLine(kSettings).value_or(QString()), f_.file);

        auto* second = qobject_cast<EditorWindow*>(visibleTopLevel(QStringLiteral("OgreBattle2")));
        QVERIFY(second);
        // "form1" is the launcher's window, which must not appear during the switch.
        QVERIFY(!visibleTopLevel(QStringLiteral("form1")));
        QCOMPARE(second->fieldText(el("Combo1", 0)), QStringLiteral("Queen *"));

        // And back; closing the second window by its close box returns to a fresh first one.
        second->action(QStringLiteral("MenuOtherStuffChar4997"))->trigger();
        settle();
        auto* first = qobject_cast<EditorWindow*>(visibleTopLevel(QStringLiteral("OgreBattle")));
        QVERIFY(first);
        // The fresh first window reads 77 back from the file that the earlier switch saved.
        QCOMPARE(first->fieldText(el("Text3", 0)), QStringLiteral("77"));
        QVERIFY(!visibleTopLevel(QStringLiteral("OgreBattle2")));
        first->action(QStringLiteral("MenuOtherStuffChar4996"))->trigger();
        settle();
        auto* again = visibleTopLevel(QStringLiteral("OgreBattle2"));
        QVERIFY(again);
        again->close();
        settle();
        QVERIFY(visibleTopLevel(QStringLiteral("OgreBattle")));
        QVERIFY(!visibleTopLevel(QStringLiteral("form1")));
        // No edits were made after the first switch, so later saves and closes leave the file as
        // it was then.
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    // A refused save keeps the window and its edits, and opens no second window.
    void aRefusedSaveKeepsTheWindow()
    {
        QPointer<EditorWindow> w = open().release();
        w->show();
        // "lots" is not a number, so the save that the switch starts is refused.
        w->setFieldText(el("Text1", 2), QStringLiteral("lots"));
        w->action(QStringLiteral("MenuOtherStuffChar4996"))->trigger();
        settle();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->fieldText(el("Text1", 2)), QStringLiteral("lots"));
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Error"));
        QVERIFY(!visibleTopLevel(QStringLiteral("OgreBattle2")));
        QCOMPARE(fixtures::readFile(f_.file), original());
        // The released window has no owner, so it is deleted here.
        delete w.data();
    }

    // Without a file nothing is saved; the other window opens empty.
    void switchingWithoutAFile()
    {
        // No file is remembered, so the window opens on nothing.
        f_.remember(QString());
        QPointer<EditorWindow> w = new EditorWindow(ogreBattleDescription());
        w->show();
        w->action(QStringLiteral("MenuOtherStuffChar4996"))->trigger();
        settle();
        QVERIFY(!w);
        QVERIFY(f_.platform().messages.isEmpty());
        auto* second = qobject_cast<EditorWindow*>(visibleTopLevel(QStringLiteral("OgreBattle2")));
        QVERIFY(second);
        // The second window opens with empty boxes.
        QCOMPARE(second->fieldText(el("Text1", 0)), QString());
    }
};

QB_TEST(OgreBattleTest)
#include "ogrebattle_test.moc"
