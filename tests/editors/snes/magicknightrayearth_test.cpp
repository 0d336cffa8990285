// Magic Knight Rayearth: six character records with fields on both sides of the record
// base, unsigned words, and boxes with neither key filter nor clamp.
#include "editors/snes/magicknightrayearth.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/editorfixture.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"
#include "core/settings.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest>
#include "support/testmain.h"

namespace {
const QString kSettings = QStringLiteral("Tamsk-MagicKnightRayearthSaveGameEditor.cfg");
constexpr qsizetype kSize = 0x1C00;


struct Place {
    qint64 offset; // from the record's base
    int width;
};

// Text box order within a character: Level, Level Up Exp, HP, Max HP, MP, Max MP,
// Attack, Defense, Power, Stamina, Agility, Wisdom, Will.
const Place kRecord[13] = {{0, 1},  {1, 2},  {-8, 2}, {-6, 2}, {-4, 2}, {-2, 2}, {3, 2},
                           {5, 2},  {7, 1},  {8, 1},  {9, 1},  {10, 1}, {11, 1}};

// Tabs in order with the record each one shows.
const struct {
    const char* name;
    qint64 base;
} kCharacters[] = {{"Hikaru", 0x19EE}, {"Umi", 0x1A33}, {"Fuu", 0x1A78},
                   {"Acosta", 0x1B02}, {"Caldina", 0x1B8C}, {"Lafarga", 0x1B47}};
} // namespace

class MagicKnightRayearthTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    std::unique_ptr<EditorWindow> open()
    {
        return f_.openExisting(magicKnightRayearthDescription());
    }

private slots:
    void init()
    {
        f_.init();
        f_.file = fixtures::writeFile(f_.dir(), QStringLiteral("mkr.zst"), fixtures::patterned(kSize));
    }
    void cleanup() { f_.cleanup(); }

    void launcherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(QStringLiteral("MagicKnightRayearth"), QStringLiteral("Magic Knight Rayearth v1.01"), EditorFixture::shows(QStringLiteral("Text79")),
                                          f_.file, fixtures::patterned(kSize), QStringLiteral("Magic Knight Rayearth"));
    }

    // Every box of every character gets a value of its own, so the byte fields of
    // Acosta, Caldina and Lafarga are written as well as the first three characters'.
    // The file must change at exactly these bytes (record 3 at 0x1ABD stays as it was).
    void everyFieldLandsAtItsOffset()
    {
        auto w = open();
        QList<BoxAt> boxes = {{QStringLiteral("Text1"), QString(), -1, 0x199D, 2, 65535}};
        int box = 2;
        int value = 1;
        for (const auto& c : kCharacters) {
            for (const Place& p : kRecord) {
                // Words above 32767 show that they are written unsigned.
                boxes.append({QStringLiteral("Text%1").arg(box++), QString(), -1, c.base + p.offset, p.width,
                              p.width == 1 ? value : 40000 + value});
                ++value;
            }
        }
        QCOMPARE(box, 80);
        f_.expectBoxesLandAtOffsets(*w, boxes, fixtures::patterned(kSize));
    }

    // Cases read from a file built byte by byte.
    void readsFromBothSidesOfTheBase()
    {
        QByteArray b = fixtures::patterned(kSize);
        bytes::writeWord(b, 0x199D, 0xFFFF);
        bytes::writeWord(b, 0x19E6, 1234); // Hikaru HP, before the base
        bytes::writeWord(b, 0x19EF, 4321); // Hikaru Level Up Exp, straddling the base
        bytes::writeByte(b, 0x19EE, 17);   // Hikaru Level
        bytes::writeWord(b, 0x1B8C - 2, 50000); // Caldina Max MP
        fixtures::writeFile(f_.dir(), QStringLiteral("mkr.zst"), b);
        auto w = open();
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("65535"));
        QCOMPARE(w->fieldText(QStringLiteral("Text4")), QStringLiteral("1234"));
        QCOMPARE(w->fieldText(QStringLiteral("Text3")), QStringLiteral("4321"));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("17"));
        QCOMPARE(w->fieldText(QStringLiteral("Text59")), QStringLiteral("50000"));

        // Umi's Level 30 goes to 0x1A33; the money shown as 65535 goes back as 0xFF 0xFF.
        w->setFieldText(QStringLiteral("Text15"), QStringLiteral("30"));
        QVERIFY(w->save());
        bytes::writeByte(b, 0x1A33, 0x1E);
        QCOMPARE(fixtures::readFile(f_.file), b);
    }

    // The boxes take any key and are never clamped, Limit or not; Limit toggles only its
    // check mark. What cannot be stored is refused at save, before anything is written.
    void typingIsNeitherFilteredNorClamped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<QString>("refusal"); // empty: the save succeeds
        QTest::addColumn<qint64>("offset");   // where a saved byte goes
        QTest::newRow("byte above 255") << "Text2" << "300" << true << "Level" << qint64(0);
        QTest::newRow("word above 65535") << "Text1" << "70000" << true << "Money" << qint64(0);
        QTest::newRow("letters") << "Text54" << "12a" << true << "Level" << qint64(0);
        QTest::newRow("Lafarga Level, Limit off") << "Text67" << "255" << false << "" << qint64(0x1B47);
        QTest::newRow("Hikaru Will, Limit on") << "Text14" << "200" << true << "" << qint64(0x19EE + 0xB);
    }
    void typingIsNeitherFilteredNorClamped()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, limit);
        QFETCH(QString, refusal);
        QFETCH(qint64, offset);
        auto w = open();
        QAction* limitItem = w->action(QStringLiteral("MenuFileLimit"));
        QVERIFY(limitItem && limitItem->isChecked());
        if (!limit)
            limitItem->trigger();
        QCOMPARE(w->limitOn(), limit);
        auto* edit = w->controlAs<QLineEdit>(box);
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);

        const bool saved = w->save();
        QCOMPARE(saved, refusal.isEmpty());
        if (saved) {
            QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Saved!"));
            QByteArray expected = fixtures::patterned(kSize);
            bytes::writeByte(expected, offset, quint8(typed.toInt()));
            QCOMPARE(fixtures::readFile(f_.file), expected);
        } else {
            QVERIFY2(f_.platform().lastMessage().contains(refusal), qPrintable(f_.platform().lastMessage()));
            QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        }
    }
};

QB_TEST(MagicKnightRayearthTest)
#include "magicknightrayearth_test.moc"
