// Secret of Mana II: money, the storage fill, the character windows with their class
// list, the windows' return paths, and the battery-save window with its checksum.
#include "editors/snes/secretofmana2.h"
#include "cli/commandline.h"
#include "core/bytes.h"
#include "support/editorfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QtTest>
#include "support/testmain.h"

#include <set>

namespace {
const QString kSettings = QStringLiteral("Tamsk-SOMIISaveGameEditor.cfg");
const QString kSramSettings = QStringLiteral("Tamsk-SOMIISaveGameEditor-Sram.cfg");
constexpr qsizetype kSize = 0x20040;
constexpr qsizetype kSramSize = 0x2000;

EditorWindow* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<EditorWindow*>(w);
    return nullptr;
}

// The storage offsets as the game's fill walks them: from 0x384C to 0x393A, jumping 12
// bytes at the end of each run; then 0x394C to 0x3AB1 but 0x3A4B.
std::set<qint64> storageOffsets()
{
    std::set<qint64> out;
    for (qint64 q = 0x384C; q <= 0x393A; ++q) {
        for (qint64 end : {0x386A, 0x3894, 0x38BE, 0x38E8, 0x3912})
            if (q == end)
                q += 12;
        out.insert(q);
    }
    for (qint64 q = 0x394C; q <= 0x3AB1; ++q)
        if (q != 0x3A4B)
            out.insert(q);
    return out;
}

// A battery save whose bytes 0x70 to 0x7FC add up to sum (0x800 and 0x801 marked).
QByteArray sramSumming(qint64 sum)
{
    QByteArray b(kSramSize, '\0');
    for (qint64 i = 0x70; i <= 0x7FC && sum > 0; ++i) {
        const int v = int(qMin<qint64>(sum, 0xFF));
        b[i] = char(v);
        sum -= v;
    }
    b[0x800] = char(0xA5);
    b[0x801] = char(0x5A);
    return b;
}

struct Run {
    int status;
    QString err;
};
Run runCli(const QStringList& args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = cli::run(QStringList{QStringLiteral("quillbyte")} + args, o, e);
    e.flush();
    return {status, err};
}
} // namespace

class SecretOfManaIITest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    std::unique_ptr<EditorWindow> open() { return f_.openExisting(secretOfManaIIDescription()); }

    EditorWindow* opened(EditorWindow& main, const QString& menuItem, const QString& window)
    {
        main.show();
        main.action(menuItem)->trigger();
        return topLevel(window);
    }

private slots:
    void init()
    {
        f_.init();
        f_.file = fixtures::writeFile(f_.dir(), QStringLiteral("som2.zst"), fixtures::patterned(kSize));
    }
    void cleanup()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget())
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f_.cleanup();
    }

    void theMainWindowCarriesItsDesignerNames()
    {
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(QStringLiteral("SOMII"), QStringLiteral("Secret of Mana II v1.14"),
                                          EditorFixture::shows(QStringLiteral("Text1")), f_.file, fixtures::patterned(kSize),
                                          QStringLiteral("Secret of Mana II"));
        auto w = open();
        for (const char* name : {"Text1", "Label1", "Command1", "Command2", "Command3", "OpenThisFile"})
            QVERIFY2(w->findChild<QWidget*>(QLatin1String(name)), name);
        QVERIFY(!w->control(QStringLiteral("OpenThisFile"))->isVisible());
        const QList<std::pair<const char*, const char*>> items = {
            {"MenuFile", "&File"}, {"MenuFileSram", "&Sram"}, {"MenuFileLimit", "L&imit"}, {"menufileexit", "E&xit"},
            {"menufilecharacters", "&Characters"}, {"MenuFileCharacter1", "Character &1"}, {"MenuFileCharacter2", "Character &2"},
            {"MenuFileCharacter3", "Character &3"}, {"MenuHelp", "&Help"}, {"menufileAbout", "&About"}};
        for (const auto& [name, caption] : items) {
            QAction* a = w->findChild<QAction*>(QLatin1String(name));
            QVERIFY2(a, name);
            QCOMPARE(a->text(), QLatin1String(caption));
        }
        QVERIFY(!w->action(QStringLiteral("menufilebackup")));
        // (255, 255, 255) to (0, 0, 0): band 0 is one step down.
        QCOMPARE(w->centralWidget()->grab().toImage().pixelColor(0, 0), QColor(254, 254, 254));
    }

    void moneyIsAnUnsignedWord()
    {
        QByteArray b = fixtures::patterned(kSize);
        bytes::writeWord(b, 0x3837, 0xFFFF);
        f_.write(QStringLiteral("som2.zst"), b);
        auto w = open();
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("65535"));
        f_.expectBoxesLandAtOffsets(*w, {{"Text1", "Money", -1, 0x3837, 2, 40000}}, b);
    }

    void theStorageFillWritesNinetyNineExactlyWhereTheGameKeepsItems()
    {
        auto w = open();
        w->controlAs<QPushButton>(QStringLiteral("Command3"))->click();
        QByteArray expected = fixtures::patterned(kSize);
        for (qint64 q : storageOffsets())
            bytes::writeByte(expected, q, 99);
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        QCOMPARE(int(storageOffsets().size()), 6 * 30 - 1 + (0x3AB1 - 0x394C + 1) - 1);
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Edited!"));
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Secret of Mana II"));
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::Exclamation);
        QVERIFY(!QFile::exists(f_.file + QStringLiteral(".bak")));
    }

    void withoutAFileFillSaveAndCharactersOnlySayLoadAFileFirst()
    {
        auto w = std::make_unique<EditorWindow>(secretOfManaIIDescription());
        w->show();
        w->controlAs<QPushButton>(QStringLiteral("Command3"))->click();
        w->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        w->action(QStringLiteral("MenuFileCharacter2"))->trigger();
        QCOMPARE(f_.platform().messages.size(), 3);
        for (const RecordedMessage& m : f_.platform().messages)
            QCOMPARE(m.text, QStringLiteral("Load a file first!"));
        QVERIFY(w->isVisible());
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
    }

    void characterWindowsEditTheirRecord_data()
    {
        QTest::addColumn<int>("k");
        QTest::addColumn<qint64>("base");
        QTest::newRow("1") << 1 << qint64(0x1FA00);
        QTest::newRow("2") << 2 << qint64(0x1FD00);
        QTest::newRow("3") << 3 << qint64(0x20000);
    }
    void characterWindowsEditTheirRecord()
    {
        QFETCH(int, k);
        QFETCH(qint64, base);
        auto main = open();
        EditorWindow* c = opened(*main, QStringLiteral("MenuFileCharacter%1").arg(k), QStringLiteral("SOMIICharacter%1").arg(k));
        QVERIFY(c);
        QVERIFY(!main->isVisible());
        QCOMPARE(c->windowTitle(), QStringLiteral("Character %1").arg(k));
        f_.expectBoxesLandAtOffsets(*c,
                                    {{"Text1", "Experience", -1, base + 0x12, 2, 65535},
                                     {"Text2", "Level", -1, base + 0x24, 1, 99},
                                     {"Text3", "HP", -1, base + 0x05, 2, 999},
                                     {"Text4", "Aval HP", -1, base + 0x15, 2, 998},
                                     {"Text5", "MP", -1, base + 0x07, 2, 99},
                                     {"Text6", "Aval MP", -1, base + 0x17, 2, 98},
                                     {"Text7", "Strength", -1, base + 0x09, 1, 91},
                                     {"Text8", "Agility", -1, base + 0x0A, 1, 92},
                                     {"Text9", "Vitality", -1, base + 0x0B, 1, 93},
                                     {"Text10", "Intelligence", -1, base + 0x0C, 1, 94},
                                     {"Text11", "Spirit", -1, base + 0x0D, 1, 95}},
                                    fixtures::patterned(kSize));
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Cheated!"));
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Secret of Mana II"));
        c->close();
        QVERIFY(main->isVisible());
    }

    // Known codes show their name and a chosen name writes its code; an unknown code shows
    // "Class Change!" and, like a typed name outside the list, leaves the bytes alone.
    void theClassIsChosenByName()
    {
        QByteArray start = fixtures::patterned(kSize);
        bytes::writeBytes(start, 0x1FA26, QByteArray::fromHex("060000"));
        bytes::writeBytes(start, 0x1FD26, QByteArray::fromHex("050203"));
        f_.write(QStringLiteral("som2.zst"), start);
        QCOMPARE(ClassChanges::classNames().size(), 42);
        QCOMPARE(ClassChanges::classNames().value(23), QStringLiteral("Delvar"));

        auto main = open();
        EditorWindow* one = opened(*main, QStringLiteral("MenuFileCharacter1"), QStringLiteral("SOMIICharacter1"));
        auto* combo = one->controlAs<QComboBox>(QStringLiteral("Combo1"));
        QCOMPARE(combo->count(), 42);
        QCOMPARE(combo->currentText(), QStringLiteral("Class Change!"));
        QVERIFY(one->save());
        QCOMPARE(fixtures::readFile(f_.file), start);
        combo->setEditText(QStringLiteral("archmage")); // names are case-sensitive
        QVERIFY(one->save());
        QCOMPARE(fixtures::readFile(f_.file), start);
        one->close();

        EditorWindow* two = opened(*main, QStringLiteral("MenuFileCharacter2"), QStringLiteral("SOMIICharacter2"));
        QCOMPARE(two->fieldText(QStringLiteral("Combo1")), QStringLiteral("Fenrir Knight"));
        two->controlAs<QComboBox>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("Archmage"));
        QVERIFY(two->save());
        QByteArray expected = start;
        bytes::writeBytes(expected, 0x1FD26, QByteArray::fromHex("030201"));
        QCOMPARE(fixtures::readFile(f_.file), expected);
        two->close();
    }

    void maxHpFpFillsHpAndMpFromTheirMaxima()
    {
        QByteArray start = fixtures::patterned(kSize);
        bytes::writeWord(start, 0x20000 + 0x15, 700);
        bytes::writeWord(start, 0x20000 + 0x17, 60);
        f_.write(QStringLiteral("som2.zst"), start);
        auto main = open();
        EditorWindow* three = opened(*main, QStringLiteral("MenuFileCharacter3"), QStringLiteral("SOMIICharacter3"));
        three->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        QByteArray expected = start;
        bytes::writeWord(expected, 0x20000 + 0x05, 700);
        bytes::writeWord(expected, 0x20000 + 0x07, 60);
        QCOMPARE(fixtures::readFile(f_.file), expected);
        QCOMPARE(three->fieldText(QStringLiteral("Text3")), QStringLiteral("700"));
        QCOMPARE(three->fieldText(QStringLiteral("Text5")), QStringLiteral("60"));
        three->close();
    }

    void theAboutAndSramWindowsHideTheMainWindowAndReturn()
    {
        auto main = open();
        main->show();
        main->action(QStringLiteral("menufileAbout"))->trigger();
        QVERIFY(!main->isVisible());
        QWidget* about = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"SOMIIabout" && w->isVisible())
                about = w;
        QVERIFY(about);
        QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("*Note*"));
        QVERIFY(about->findChild<QLabel*>(QStringLiteral("Label2"))->text().startsWith(
            QStringLiteral("Well.........this about SaveGame Editor #50!!")));
        about->close();
        QVERIFY(main->isVisible());

        // The SRAM window needs no savestate: it opens its own file.
        const QString srm = f_.write(QStringLiteral("som2.srm"), sramSumming(4660));
        f_.platform().openAnswers.enqueue(srm);
        EditorWindow* sram = opened(*main, QStringLiteral("MenuFileSram"), QStringLiteral("SOMIISram"));
        QVERIFY(sram);
        QVERIFY(!main->isVisible());
        sram->controlAs<QPushButton>(QStringLiteral("Command1"))->click();
        QCOMPARE(f_.platform().opens.last().filters.first().description, QStringLiteral("Sram Saves"));
        QCOMPARE(f_.platform().opens.last().filters.first().pattern, QStringLiteral("*.srm"));
        sram->close();
        QVERIFY(main->isVisible());
        QCOMPARE(settings::readLine(kSramSettings), std::optional<QString>(srm));
        QCOMPARE(main->fileName(), f_.file);
    }

    // ---------------------------------------------------------------- battery save

    void theSramWindowCarriesItsDesignerNames()
    {
        std::unique_ptr<EditorWindow> w(new EditorWindow(secretOfManaIISramDescription()));
        QCOMPARE(w->windowTitle(), QStringLiteral("SOMII - Sram Edit v1.12"));
        for (int i = 1; i <= 33; ++i)
            QVERIFY(w->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(i)));
        for (const char* name : {"MenuFile", "menufileexit", "MenuSlot", "MenuSlotSlot1", "MenuSlotSlot2", "MenuSlotSlot3"})
            QVERIFY2(w->findChild<QAction*>(QLatin1String(name)), name);
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("MenuFileLimit")));
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("MenuHelp")));
        QVERIFY(!w->control(QStringLiteral("OpenThisFile")));
        // Continue style: no file shows zeros.
        QCOMPARE(w->fieldText(QStringLiteral("Text33")), QStringLiteral("0"));
    }

    // Three columns headed "Character 1" to "Character 3": each box in its character's
    // column, its row's name alone (not the field's full label) to its left.
    void theSramWindowShowsOneColumnPerCharacter()
    {
        std::unique_ptr<EditorWindow> w(new EditorWindow(secretOfManaIISramDescription()));
        auto* grid = qobject_cast<QGridLayout*>(w->page(0)->layout());
        QVERIFY(grid);
        const auto at = [&](int row, int column) -> QWidget* {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            return item ? item->widget() : nullptr;
        };
        const char* const rows[] = {"Experience", "Level",   "HP",       "Aval HP",      "MP",    "Aval MP",
                                    "Strength",   "Agility", "Vitality", "Intelligence", "Spirit"};
        for (int column = 0; column < 3; ++column) {
            auto* head = qobject_cast<QLabel*>(at(0, column * 2 + 1));
            QVERIFY(head);
            QCOMPARE(head->text(), QStringLiteral("Character %1").arg(column + 1));
            for (int row = 0; row < 11; ++row) {
                const QString control = QStringLiteral("Text%1").arg(column * 11 + row + 1);
                QCOMPARE(at(row + 1, column * 2 + 1), w->control(control));
                auto* caption = qobject_cast<QLabel*>(at(row + 1, column * 2));
                QVERIFY2(caption, qPrintable(control));
                QCOMPARE(caption->text(), QLatin1String(rows[row]));
                QCOMPARE(caption->buddy(), w->control(control));
            }
        }
        QCOMPARE(grid->count(), 3 + 3 * 11 * 2); // nothing left where the frame first put it
    }

    void theChecksumFoldsTheSumAsTheGameDoes_data()
    {
        QTest::addColumn<qint64>("sum");
        QTest::addColumn<int>("stored");
        QTest::newRow("4660 is itself") << qint64(4660) << 0x1234;
        QTest::newRow("256 is itself") << qint64(256) << 0x0100;
        QTest::newRow("above 65535 drops the middle digit") << qint64(74565) << 0x1245;
        QTest::newRow("below 16 doubles the digit") << qint64(10) << 0x0A0A;
        QTest::newRow("below 256 doubles the byte") << qint64(171) << 0xABAB;
        QTest::newRow("nothing") << qint64(0) << 0;
    }
    void theChecksumFoldsTheSumAsTheGameDoes()
    {
        QFETCH(qint64, sum);
        QFETCH(int, stored);
        QCOMPARE(int(sramChecksum(sramSumming(sum))), stored);
    }

    // Changing Spirit of character 3 from 10 to 11 writes that byte and a checksum one
    // higher at 0x7FE, low byte first; 0x800 and 0x801 stay as they were.
    void aSaveWritesItsFieldsAndTheChecksum()
    {
        QByteArray start = sramSumming(4650);
        start[0x378] = char(10); // character 3's Spirit, inside the summed range
        start[0x7FE] = char(0x11);
        start[0x7FF] = char(0x22);
        const QString srm = f_.write(QStringLiteral("som2.srm"), start);
        settings::writeLine(kSramSettings, srm);
        std::unique_ptr<EditorWindow> w(new EditorWindow(secretOfManaIISramDescription()));
        QCOMPARE(w->fieldText(QStringLiteral("Text33")), QStringLiteral("10"));
        QVERIFY(w->save()); // nothing changed: the file stays as it is, checksum included
        QCOMPARE(fixtures::readFile(srm), start);
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Saved!!"));
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("SOMII - Sram Editor"));
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::Exclamation);

        w->setFieldText(QStringLiteral("Text33"), QStringLiteral("11"));
        QVERIFY(w->save());
        QByteArray expected = start;
        expected[0x378] = char(11);
        bytes::writeWord(expected, 0x7FE, sramChecksum(expected));
        QByteArray after = fixtures::readFile(srm);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        QCOMPARE(*bytes::readUWord(after, 0x7FE), quint16(sramChecksum(start) + 1));
        QCOMPARE(after.mid(0x800, 2), start.mid(0x800, 2));
    }

    void everySramBoxLandsAtItsOffset()
    {
        const QString srm = f_.write(QStringLiteral("som2.srm"), fixtures::patterned(kSramSize));
        settings::writeLine(kSramSettings, srm);
        std::unique_ptr<EditorWindow> w(new EditorWindow(secretOfManaIISramDescription()));
        struct Row {
            const char* label;
            int width;
            qint64 offsets[3];
        };
        const Row rows[] = {{"Experience", 2, {0x17C, 0x27B, 0x37A}}, {"Level", 1, {0x18A, 0x289, 0x388}},
                            {"HP", 2, {0x172, 0x271, 0x370}},         {"Aval HP", 2, {0x181, 0x2FC, 0x3FB}},
                            {"MP", 2, {0x174, 0x273, 0x372}},         {"Aval MP", 2, {0x183, 0x2FE, 0x3FD}},
                            {"Strength", 1, {0x176, 0x275, 0x374}},   {"Agility", 1, {0x177, 0x276, 0x375}},
                            {"Vitality", 1, {0x178, 0x277, 0x376}},   {"Intelligence", 1, {0x179, 0x278, 0x377}},
                            {"Spirit", 1, {0x17A, 0x279, 0x378}}};
        QByteArray expected = fixtures::patterned(kSramSize);
        int box = 1;
        for (int column = 0; column < 3; ++column) {
            for (const Row& r : rows) {
                const int value = 10 + box;
                w->setFieldText(QStringLiteral("Text%1").arg(box), QString::number(value));
                if (r.width == 1)
                    bytes::writeByte(expected, r.offsets[column], quint8(value));
                else
                    bytes::writeWord(expected, r.offsets[column], quint16(value));
                const FieldRow* f = w->session().field(QStringLiteral("Text%1").arg(box));
                QCOMPARE(f->label, QStringLiteral("Character %1 %2").arg(column + 1).arg(QLatin1String(r.label)));
                ++box;
            }
        }
        QVERIFY(w->save());
        bytes::writeWord(expected, 0x7FE, sramChecksum(expected));
        const QByteArray after = fixtures::readFile(srm);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
    }

    void theSramWindowIsClampedByTheMainWindowsLimit()
    {
        auto main = open();
        const QString srm = f_.write(QStringLiteral("som2.srm"), fixtures::patterned(kSramSize));
        settings::writeLine(kSramSettings, srm);
        EditorWindow* sram = opened(*main, QStringLiteral("MenuFileSram"), QStringLiteral("SOMIISram"));
        QCOMPARE(EditorFixture::typeInto(*sram, QStringLiteral("Text2"), QStringLiteral("100")), QStringLiteral("99"));
        sram->close();
        main->action(QStringLiteral("MenuFileLimit"))->trigger();
        sram = opened(*main, QStringLiteral("MenuFileSram"), QStringLiteral("SOMIISram"));
        QCOMPARE(EditorFixture::typeInto(*sram, QStringLiteral("Text2"), QStringLiteral("300")), QStringLiteral("300"));
        QVERIFY(!sram->save());
        QVERIFY2(f_.platform().lastMessage().contains(QStringLiteral("Character 1 Level")), qPrintable(f_.platform().lastMessage()));
        QCOMPARE(fixtures::readFile(srm), fixtures::patterned(kSramSize));
        sram->close();
    }

    void withoutAFileTheSramSaveOnlySaysLoadAFileFirst()
    {
        std::unique_ptr<EditorWindow> w(new EditorWindow(secretOfManaIISramDescription()));
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("5"));
        QVERIFY(!w->save());
        QCOMPARE(f_.platform().messages.size(), 1);
        QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Load a file first!"));
        QCOMPARE(QDir(f_.dir().path()).entryList(QDir::Files), QStringList{QStringLiteral("som2.zst")});
    }

    void theCommandLineSetsFieldsAndTheChecksum()
    {
        const QByteArray start = sramSumming(4660);
        const QString srm = f_.write(QStringLiteral("som2.srm"), start);
        const Run r = runCli({QStringLiteral("set"), QStringLiteral("secret-of-mana-2-sram"), srm, QStringLiteral("character-2-spirit=7")});
        QVERIFY2(r.status == cli::kOk, qPrintable(r.err));
        QByteArray expected = start;
        expected[0x279] = char(7);
        bytes::writeWord(expected, 0x7FE, 0x1234 + 7);
        QCOMPARE(fixtures::readFile(srm), expected);

        const Run s = runCli({QStringLiteral("set"), QStringLiteral("secret-of-mana-2"), f_.file, QStringLiteral("money=1234"),
                              QStringLiteral("character-2.class=Archmage"), QStringLiteral("--arm"), QStringLiteral("99-of-every-storage-item")});
        QVERIFY2(s.status == cli::kOk, qPrintable(s.err));
        QByteArray zst = fixtures::patterned(kSize);
        bytes::writeWord(zst, 0x3837, 1234);
        bytes::writeBytes(zst, 0x1FD26, QByteArray::fromHex("030201"));
        for (qint64 q : storageOffsets())
            bytes::writeByte(zst, q, 99);
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == zst, fixtures::firstDifference(after, zst));
    }
};

QB_TEST(SecretOfManaIITest)
#include "secretofmana2_test.moc"
