// Illusion of Gaia: the item table both ways, the sixteen slots read and written at
// their offsets, unknown codes kept, and the window before any file is known.
#include "editors/snes/illusionofgaia.h"
#include "support/editorfixture.h"
#include "support/fixtures.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file the fixture works with; the launcher test remembers the fixture file in it before
// opening.
const QString kSettings = QStringLiteral("Tamsk-IllusionSaveGameEditor.cfg");
constexpr qsizetype kSize = 0x1800;
// Sixteen one-byte slots start here and run from 0x16C7 to 0x16D6. Slot n (1-based) is at
// kFirstSlot + n - 1.
constexpr qint64 kFirstSlot = 0x16C7;

// Slot codes of the fixture: names from both ends of the table and two unknown codes.
const int kCodes[16] = {0, 1, 24, 36, 40, 6, 0x30, 0xFF, 10, 13, 20, 29, 30, 35, 38, 39};
const char* const kShown[16] = {"Nothing", "Red Jewel", "Will", "Aura", "Red Apple", "Herb", "????", "????",
                                "Meat", "Memory Melody", "Magic Dust", "Gorgon Flower", "Hieroglyph(1)",
                                "Hieroglyph(6)", "Father's Journal", "Crystal Ring"};

// Pattern bytes with the sixteen slot codes written over them; every expected file in these tests
// starts from this image.
QByteArray savestate()
{
    QByteArray b = fixtures::patterned(kSize);
    for (int s = 0; s < 16; ++s)
        bytes::writeByte(b, kFirstSlot + s, quint8(kCodes[s]));
    return b;
}

// Box names are 1-based, Combo1 to Combo16, matching the Item #1 to #16 labels.
QString slot(int n)
{
    return QStringLiteral("Combo%1").arg(n);
}
} // namespace

class IllusionOfGaiaTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Defaults to the fixture savestate, saved under the name gaia.zst.
    std::unique_ptr<EditorWindow> open(const QByteArray& bytes = savestate())
    {
        return f_.open(illusionOfGaiaDescription(), bytes, QStringLiteral("gaia.zst"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void itemTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << "Nothing";
        QTest::newRow("Will") << 0x18 << "Will";
        QTest::newRow("Aura") << 0x24 << "Aura";
        QTest::newRow("apostrophe") << 9 << "Lola's Melody";
        QTest::newRow("last") << 40 << "Red Apple";
        QTest::newRow("one past the table") << 41 << "????";
        QTest::newRow("0x30") << 0x30 << "????";
    }
    void itemTable()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        const auto items = illusionItems();
        // Forty-one entries, one for each code from 0 to 40.
        QCOMPARE(items->entries.size(), 41);
        QCOMPARE(items->nameOf(code), name);
        // Every name reads back to its code; "????" and other texts are no name (stored as 0).
        if (code <= 40)
            QCOMPARE(items->codeOf(name), std::optional<int>(code));
        else
            QCOMPARE(items->codeOf(name), std::nullopt);
        // Text that is no name is stored as code 0, as savesExactlyTheChosenSlots and the "typed
        // non-name" row show.
        QCOMPARE(items->unknownCode, 0);
    }

    void launcherOpensItShowingEverySlot()
    {
        f_.file = f_.write(QStringLiteral("gaia.zst"), savestate());
        f_.remember(f_.file);
        // Checks that opening through the launcher shows every slot's expected text and leaves the
        // file's bytes as they were.
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("Illusion"), QStringLiteral("Illusion of Gaia v1.0"),
            [](EditorWindow& w) {
                for (int n = 1; n <= 16; ++n)
                    QCOMPARE(w.fieldText(slot(n)), QString::fromLatin1(kShown[n - 1]));
            },
            f_.file, savestate(), QStringLiteral("Illusion of Gaia"));
    }

    void windowHasTwoColumnsOfLabelledSlots()
    {
        auto w = open();
        auto* grid = qobject_cast<QGridLayout*>(w->page(0)->layout());
        for (int n = 1; n <= 16; ++n) {
            auto* combo = w->controlAs<QComboBox>(slot(n));
            QVERIFY(combo && combo->isEditable());
            // Every box lists all 41 names in code order, so the last entry, at index 40, is code
            // 40's name.
            QCOMPARE(combo->count(), 41);
            QCOMPARE(combo->itemText(40), QStringLiteral("Red Apple"));
            auto* label = w->controlAs<QLabel>(QStringLiteral("Label%1").arg(n));
            QCOMPARE(label->text(), QStringLiteral("Item #%1").arg(n));
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(combo), &row, &column, &rows, &columns);
            // Slots 1 to 8 fill rows 0 to 7 on the left, and slots 9 to 16 fill the same rows
            // further right. For example, slot 9 sits at row 0 in a column past 1.
            QCOMPARE(row, (n - 1) % 8);
            QCOMPARE(column > 1, n > 8);
        }
        // This editor has no Limit menu item.
        QVERIFY(!w->action(QStringLiteral("MenuFileLimit")));
        w->showAbout();
        QCOMPARE(f_.platform().lastMessage(),
                 QStringLiteral("This is simply an Illusion of Gaia Item Editor, my first\r\n"
                                "Item editor that actually lets you select what you want!\r\n\r\n"));
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Illusion of Gaia"));
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::Information);
    }

    // Picked names, a typed non-name and an unknown slot given a name land at their
    // slots; the untouched unknown slot keeps its code; nothing else in the file changes.
    void savesExactlyTheChosenSlots()
    {
        auto w = open();
        w->setFieldText(slot(1), QStringLiteral("Aura"));          // 0 -> 0x24
        w->setFieldText(slot(3), QStringLiteral("Red Apple"));     // Will -> 40
        w->setFieldText(slot(7), QStringLiteral("Crystal Ring"));  // unknown 0x30 -> 39
        // Lowercase is not accepted as a name, so this slot is written as 0.
        w->setFieldText(slot(12), QStringLiteral("gorgon flower")); // not a name: 0
        // Herb is code 6, since slot 6 of the fixture holds 6 and shows "Herb".
        w->setFieldText(slot(16), QStringLiteral("Herb"));
        QVERIFY(w->save());
        QByteArray expected = savestate();
        bytes::writeByte(expected, kFirstSlot + 0, 0x24);
        bytes::writeByte(expected, kFirstSlot + 2, 40);
        bytes::writeByte(expected, kFirstSlot + 6, 39);
        bytes::writeByte(expected, kFirstSlot + 11, 0);
        bytes::writeByte(expected, kFirstSlot + 15, 6);
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Saved!"));
        w->cancel();
        QCOMPARE(w->fieldText(slot(12)), QStringLiteral("Nothing"));
        QCOMPARE(w->fieldText(slot(8)), QStringLiteral("????"));
    }

    void unknownCodeSurvivesUnlessAnotherItemIsChosen_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("written");
        QTest::newRow("left alone") << QString() << 0x30;
        QTest::newRow("chosen and chosen back") << "????" << 0x30;
        QTest::newRow("Nothing chosen") << "Nothing" << 0;
        QTest::newRow("typed non-name") << "Sword" << 0;
    }
    void unknownCodeSurvivesUnlessAnotherItemIsChosen()
    {
        QFETCH(QString, chosen);
        QFETCH(int, written);
        auto w = open();
        QCOMPARE(w->fieldText(slot(7)), QStringLiteral("????"));
        if (!chosen.isEmpty()) {
            w->setFieldText(slot(7), QStringLiteral("Herb"));
            w->setFieldText(slot(7), chosen);
        }
        QVERIFY(w->save());
        QCOMPARE(int(quint8(fixtures::readFile(f_.file)[kFirstSlot + 6])), written);
    }

    void withoutAFileEverySlotAsksForOneAndSaveDoesNothing()
    {
        EditorWindow w(illusionOfGaiaDescription());
        for (int n = 1; n <= 16; ++n)
            QCOMPARE(w.fieldText(slot(n)), QStringLiteral("Load File!"));
        QVERIFY(!w.save());
        w.cancel();
        QVERIFY(f_.platform().messages.isEmpty());
        // A file picked afterwards replaces the hint.
        f_.file = f_.write(QStringLiteral("gaia.zst"), savestate());
        // The queued answer is what the file dialog returns, so pickFile opens the savestate
        // without any user input.
        f_.platform().openAnswers.enqueue(f_.file);
        w.pickFile();
        QCOMPARE(f_.platform().opens.last().filters.first().description, QStringLiteral("Zsnes Savestates (*.zst)"));
        // Slot 3 holds code 24 in the fixture, so once the file is loaded its box shows "Will"
        // instead of the hint.
        QCOMPARE(w.fieldText(slot(3)), QStringLiteral("Will"));
    }
};

QB_TEST(IllusionOfGaiaTest)
#include "illusionofgaia_test.moc"
