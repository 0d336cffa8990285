// Phantasy Star IV: the big-endian signed words shown and written as stored, ten
// character windows in two submenus that hide the main window and return to it, their
// "Cheated!" confirmation (none for Demi), and "Load a file first!".
#include "editors/genesis/phantasystar4.h"
#include "launcher/registry.h"
#include "support/editorfixture.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file the fixture works with for this editor.
const QString kSettings = QStringLiteral("Tamsk-PS4SaveGameEditor.cfg");
// Image size; it reaches past the last record, Kyra's at 0x11E06 plus its furthest field 0x13,
// which is 0x11E19.
constexpr qsizetype kSize = 0x12000;

// Characters in record order: name, record base.
const QList<QPair<QString, qint64>> kCharacters = {
    {"Chaz", 0x11986}, {"Alys", 0x11A06}, {"Hahn", 0x11A86}, {"Rune", 0x11B06}, {"Gryz", 0x11B86},
    {"Rika", 0x11C06}, {"Demi", 0x11C86}, {"Wren", 0x11D06}, {"Raja", 0x11D86}, {"Kyra", 0x11E06},
};

// Writes value as two bytes, high byte first: 0x03E8 becomes 0x03 then 0xE8; the masks keep only
// the low 16 bits, so 0xFFFE gives 0xFF, 0xFE.
void writeWordBE(QByteArray& b, qint64 offset, int value)
{
    bytes::writeByte(b, offset, quint8((value >> 8) & 0xFF));
    bytes::writeByte(b, offset + 1, quint8(value & 0xFF));
}

// Triggers the main window's action MenuCharacters plus the name, then looks the window up by
// object name "PS4" plus the name in lower case, such as "PS4alys"; the result is null when no
// window opened.
EditorWindow* openCharacter(EditorWindow& main, const QString& name)
{
    main.action(QStringLiteral("MenuCharacters") + name)->trigger();
    return EditorWindow::findOpen(QStringLiteral("PS4") + name.toLower());
}
} // namespace

class PhantasyStarIVTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Opens a patterned image by default and shows the window, since several tests check that the
    // main window hides and reappears.
    std::unique_ptr<EditorWindow> open(const QByteArray& bytes = fixtures::patterned(kSize))
    {
        auto w = f_.open(phantasyStarIVDescription(), bytes, QStringLiteral("ps4.gs0"));
        w->show();
        return w;
    }

private slots:
    void init() { f_.init(); }
    void cleanup()
    {
        // Character and About windows are top-level widgets that no test pointer holds; each one
        // named with the PS4 prefix, apart from the main window "PS4" that the unique_ptr owns, is
        // queued for deletion.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(u"PS4") && w->objectName() != u"PS4")
                w->deleteLater();
        // Flushing DeferredDelete deletes them now, so none is still open when the next test looks
        // windows up by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f_.cleanup();
    }

    // The launcher's window shows the money as the big-endian word at 0x118B1; an
    // unchanged save rewrites nothing and, as designed, confirms nothing.
    void launcherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        QByteArray b = fixtures::patterned(kSize);
        // The money word at 0x118B1 holds 0x1234, shown in decimal as 4660.
        writeWordBE(b, 0x118B1, 0x1234);
        // Written and remembered first so the launcher's window opens the file itself, with its
        // path shown in OpenThisFile.
        f_.file = f_.write(QStringLiteral("ps4.gs0"), b);
        f_.remember(f_.file);
        // registry::create builds the window from its launcher key; the unique_ptr destroys it
        // when the test returns.
        std::unique_ptr<QWidget> widget(registry::create(QStringLiteral("PS4")));
        auto* w = qobject_cast<EditorWindow*>(widget.get());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Phantasy Star IV v1.01"));
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QString::number(0x1234));
        QCOMPARE(w->controlAs<QLineEdit>(QStringLiteral("OpenThisFile"))->text(), f_.file);
        // Painted from cyan at the top towards blue.
        QCOMPARE(w->centralWidget()->grab().toImage().pixelColor(1, 0), QColor(0, 254, 255));
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), b);
        QCOMPARE(f_.platform().messages.size(), 0);
    }

    void money_data()
    {
        // Columns: the stored word, the shown text, the typed text, and the word expected after
        // saving.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("written"); // -1: left as stored
        QTest::newRow("1000 written high byte first") << 0x0000 << "0" << "1000" << 0x03E8;
        // The word is read as signed 16-bit: 0xFFFF is -1 and 0x8000 is -32768, and typing the
        // same value back leaves the bytes as stored.
        QTest::newRow("signed: 0xFFFF shows -1 and is kept") << 0xFFFF << "-1" << "-1" << -1;
        QTest::newRow("0x8000 shows -32768 and is kept") << 0x8000 << "-32768" << "-32768" << -1;
        // 0x0102 is 258; 32767, the largest positive word, is written as 0x7FFF.
        QTest::newRow("32767") << 0x0102 << "258" << "32767" << 0x7FFF;
    }
    void money()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(int, written);
        QByteArray b = fixtures::patterned(kSize);
        writeWordBE(b, 0x118B1, stored);
        auto w = open(b);
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), shown);
        w->setFieldText(QStringLiteral("Text1"), typed);
        QVERIFY(w->save());
        QByteArray expected = b;
        if (written >= 0)
            writeWordBE(expected, 0x118B1, written);
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void moneyAboveAWordIsRefused()
    {
        auto w = open();
        // The box drops the x as it is typed, leaving 40000, which is above 32767; the save is
        // refused, the file keeps its bytes and the message names "Money".
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("4x0000")), QStringLiteral("40000"));
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("\"Money\"")));
    }

    void charactersMenuHasTwoSubmenus()
    {
        auto w = open();
        // Each submenu lists five names in alphabetical order, unlike the record order of
        // kCharacters.
        const QStringList part1 = {"Alys", "Chaz", "Demi", "Gryz", "Hahn"};
        const QStringList part2 = {"Kyra", "Raja", "Rika", "Rune", "Wren"};
        // The menu is found by its lower-case object name, and its title carries the & mnemonic.
        auto* characters = w->findChild<QMenu*>(QStringLiteral("menufilecharacters"));
        QVERIFY(characters);
        QCOMPARE(characters->title(), QStringLiteral("&Characters"));
        const QList<QAction*> submenus = characters->actions();
        QCOMPARE(submenus.size(), 2);
        QCOMPARE(submenus[0]->objectName(), QStringLiteral("MenuCharactersPart1"));
        QCOMPARE(submenus[0]->text(), QStringLiteral("&Part1"));
        QCOMPARE(submenus[1]->text(), QStringLiteral("Part&2"));
        QStringList names;
        // mid(14) strips the 14-character "MenuCharacters" prefix from each action name, leaving
        // the character's name.
        for (QAction* a : submenus[0]->menu()->actions())
            names << a->objectName().mid(14);
        QCOMPARE(names, part1);
        names.clear();
        for (QAction* a : submenus[1]->menu()->actions())
            names << a->objectName().mid(14);
        QCOMPARE(names, part2);
        // In Rune's entry the mnemonic sits on the u.
        QCOMPARE(w->action(QStringLiteral("MenuCharactersRune"))->text(), QStringLiteral("R&une"));
        QVERIFY(!w->action(QStringLiteral("MenuFileLimit")));
    }

    // Each character window shows its record, writes its eight fields exactly where the
    // game keeps them (words high byte first), confirms with "Cheated!" except Demi's,
    // and returns to the main window.
    void everyCharacterWindowEditsItsRecord_data()
    {
        QTest::addColumn<int>("index");
        // One data row per character, named after it and carrying its index into kCharacters.
        for (int i = 0; i < kCharacters.size(); ++i)
            QTest::newRow(qPrintable(kCharacters[i].first)) << i;
    }
    void everyCharacterWindowEditsItsRecord()
    {
        QFETCH(int, index);
        // base is the record start; records lie 0x80 apart, as 0x11986 and 0x11A06 show.
        const auto& [name, base] = kCharacters[index];
        QByteArray b = fixtures::patterned(kSize);
        // 0xFFFE read as a signed word is -2, which Text1 must show.
        writeWordBE(b, base, 0xFFFE); // a negative HP shows as stored
        auto w = open(b);
        EditorWindow* c = openCharacter(*w, name);
        QVERIFY(c);
        // Opening a character window hides the main window.
        QVERIFY(!w->isVisible());
        QCOMPARE(c->windowTitle(), name);
        QCOMPARE(c->fieldText(QStringLiteral("Text1")), QStringLiteral("-2"));
        QCOMPARE(c->control(QStringLiteral("Command1"))->property("text").toString(), QStringLiteral("Edit It!"));
        QCOMPARE(c->control(QStringLiteral("Command2"))->property("text").toString(), QStringLiteral("Max HP/FP"));
        // The character window has no menu bar actions.
        QVERIFY(c->menuBar()->actions().isEmpty());

        // The Strength label has a trailing space, so the label checked is, for instance, "Chaz
        // Strength ".
        const QStringList labels = {"HP", "Aval HP", "TP", "Aval TP", "Strength ", "Mental", "Agility", "Dexterity"};
        // Field offsets from the record base: four words at 0x00 to 0x06, then four single bytes
        // at 0x0A, 0x0D, 0x10 and 0x13.
        const qint64 offsets[8] = {0x00, 0x02, 0x04, 0x06, 0x0A, 0x0D, 0x10, 0x13};
        QByteArray expected = b;
        for (int n = 0; n < 8; ++n) {
            // Each field and character gets its own value: words take 300 + 1000n + index, such as
            // 3309 for Kyra at n = 3, and bytes take 200 + n + index, at most 216 for Kyra at n =
            // 7, so every value fits its field.
            const int value = n < 4 ? 300 + 1000 * n + index : 200 + n + index;
            QVERIFY(c->session().field(QStringLiteral("Text%1").arg(n + 1))->label == name + u' ' + labels[n]);
            c->setFieldText(QStringLiteral("Text%1").arg(n + 1), QString::number(value));
            if (n < 4)
                writeWordBE(expected, base + offsets[n], value);
            else
                bytes::writeByte(expected, base + offsets[n], quint8(value));
        }
        // Command1, the "Edit It!" button, saves the record, after which the file must match
        // expected exactly.
        qobject_cast<QPushButton*>(c->control(QStringLiteral("Command1")))->click();
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        // Demi's save shows no message, while every other character's shows exactly one "Cheated!"
        // box.
        if (name == u"Demi") {
            QCOMPARE(f_.platform().messages.size(), 0);
        } else {
            QCOMPARE(f_.platform().messages.size(), 1);
            QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Cheated!"));
            QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Phantasy Star IV"));
            QCOMPARE(f_.platform().messages.last().icon, MessageIcon::Exclamation);
        }
        // Closing the character window brings the main window back.
        c->close();
        QVERIFY(w->isVisible());
        // Opened again, the window reads what it wrote.
        c = openCharacter(*w, name);
        // HP was written as 300 + index, so the reopened window must read that value back from the
        // file.
        QCOMPARE(c->fieldText(QStringLiteral("Text1")), QString::number(300 + index));
        c->close();
    }

    void alysHpAndStrength()
    {
        auto w = open();
        EditorWindow* alys = openCharacter(*w, QStringLiteral("Alys"));
        alys->setFieldText(QStringLiteral("Text1"), QStringLiteral("300"));
        alys->setFieldText(QStringLiteral("Text5"), QStringLiteral("200"));
        QVERIFY(alys->save());
        QByteArray expected = fixtures::patterned(kSize);
        // 300 is 0x012C, written high byte first at Alys's base 0x11A06; Strength in Text5, at
        // base + 0x0A = 0x11A10, gets 200, which is 0xC8.
        bytes::writeByte(expected, 0x11A06, 0x01);
        bytes::writeByte(expected, 0x11A07, 0x2C);
        bytes::writeByte(expected, 0x11A10, 0xC8);
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    // The word boxes take digits only; the byte boxes take any key, and what a byte
    // cannot hold is refused with the field's name before anything is written.
    void characterValuesTheFieldsCannotHoldAreRefused_data()
    {
        // Columns: the box, the keys typed, the text the box ends up holding, and the field name
        // the refusal quotes.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("named");
        QTest::newRow("word above 32767") << "Text2" << "40000" << "40000" << "Rika Aval HP";
        // Word boxes drop non-digits: 9a9999 becomes 99999, which is still above 32767.
        QTest::newRow("word letters filtered, then too big") << "Text3" << "9a9999" << "99999" << "Rika TP";
        QTest::newRow("byte above 255") << "Text6" << "256" << "256" << "Rika Mental";
        // Byte boxes keep every key, so 1b reaches the save and is refused there.
        QTest::newRow("byte letters") << "Text8" << "1b" << "1b" << "Rika Dexterity";
        // An empty box is refused as well and is not read as 0.
        QTest::newRow("empty") << "Text7" << "" << "" << "Rika Agility";
    }
    void characterValuesTheFieldsCannotHoldAreRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, named);
        auto w = open();
        EditorWindow* rika = openCharacter(*w, QStringLiteral("Rika"));
        // Setting Text1 to 5 gives the save a valid change; the file staying patterned shows
        // nothing is written before the refusal.
        rika->setFieldText(QStringLiteral("Text1"), QStringLiteral("5"));
        QCOMPARE(EditorFixture::typeInto(*rika, box, typed), shown);
        QVERIFY(!rika->save());
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        QVERIFY2(f_.platform().lastMessage().contains(u'"' + named + u'"'), qPrintable(f_.platform().lastMessage()));
        // A refused save never shows the "Cheated!" confirmation.
        QVERIFY(!f_.platform().lastMessage().contains(QStringLiteral("Cheated!")));
    }

    // Without a file: the main window shows 0, Save and the Characters menu say "Load a
    // file first!", and no character window opens.
    void noFileYet()
    {
        // No file is opened, so the settings folder is pointed at the fixture's folder first.
        settings::setFolderForTesting(f_.dir().path());
        EditorWindow w(phantasyStarIVDescription());
        w.show();
        // Without a file the money box shows 0.
        QCOMPARE(w.fieldText(QStringLiteral("Text1")), QStringLiteral("0"));
        QVERIFY(!w.save());
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Load a file first!"));
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Quillbyte!"));
        // The Characters menu answers with the same message, the second one shown, and opens no
        // window, while the main window stays visible.
        w.action(QStringLiteral("MenuCharactersKyra"))->trigger();
        QCOMPARE(f_.platform().messages.size(), 2);
        QVERIFY(!EditorWindow::findOpen(QStringLiteral("PS4kyra")));
        QVERIFY(w.isVisible());
        // Cancelling the Open dialog changes nothing.
        w.pickFile();
        // The file name stays empty and the money box keeps 0.
        QCOMPARE(w.fileName(), QString());
        QCOMPARE(w.fieldText(QStringLiteral("Text1")), QStringLiteral("0"));
    }

    void aboutWindowHidesTheMainWindowAndReturns()
    {
        auto w = open();
        // The About action's object name is lower-case menufile followed by About.
        QCOMPARE(w->action(QStringLiteral("menufileAbout"))->text(), QStringLiteral("&About"));
        w->action(QStringLiteral("menufileAbout"))->trigger();
        QVERIFY(!w->isVisible());
        QWidget* about = nullptr;
        // The About window is found among the visible top-level widgets by its object name
        // PS4about.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"PS4about" && top->isVisible())
                about = top;
        QVERIFY(about);
        QCOMPARE(about->windowTitle(), QStringLiteral("Note/About"));
        const auto labels = about->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text().startsWith(QStringLiteral("It took me a while")); }));
        // Closing the About window brings the main window back.
        about->close();
        QVERIFY(w->isVisible());
    }
};

QB_TEST(PhantasyStarIVTest)
#include "phantasystar4_test.moc"
