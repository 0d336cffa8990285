// Breath of Fire II: where every slot field lives, unsigned words, the Limit clamp, and
// Save and Cancel before any file is open.
#include "editors/snes/breathoffire2.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/editorfixture.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"
#include "core/settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include "support/testmain.h"

namespace {

const QString kSettings = QStringLiteral("Tamsk-BreathOfFireIISaveGameEditor.cfg");
constexpr qsizetype kSize = 0x5F00;

// Level offset of each party slot; slot i has the boxes 13 * i + 1 to 13 * i + 13.
const qint64 kSlots[] = {0x5DFA, 0x5E3A, 0x5E7A, 0x5EBA};
struct Field {
    const char* label;
    qint64 offset;
    int width;
};
const Field kFields[] = {
    {"Level", 0x00, 1},   {"HP", 0x01, 2},      {"Max HP", 0x03, 2},  {"AP", 0x05, 2},     {"Max AP", 0x07, 2},
    {"Strength", 0x0A, 1}, {"Stanima", 0x0B, 1}, {"Agility", 0x0C, 1}, {"Offense", 0x1B, 2}, {"Defense", 0x1D, 2},
    {"Vigor", 0x1F, 2},   {"Wisdom", 0x21, 1},  {"Luck", 0x22, 1},
};

} // namespace

class BreathOfFireIITest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    std::unique_ptr<EditorWindow> open(const QByteArray& contents = fixtures::patterned(kSize))
    {
        return f_.open(breathOfFireIIDescription(), contents, QStringLiteral("bof2.zst"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void theLauncherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        open().reset();
        f_.expectLauncherOpensItUnchanged(QStringLiteral("BOFII"), QStringLiteral("Breath of Fire II v1.01"), EditorFixture::shows(QStringLiteral("Text52")),
                                          f_.file, fixtures::patterned(kSize), QStringLiteral("Breath of Fire II"));
    }

    // Every box gets a value of its own; one save must put each at its offset and touch
    // nothing else, and reading the file again shows the same values.
    void everyFieldLandsAtItsOffset()
    {
        auto w = open();
        auto* tabs = fixtures::child<QTabWidget>(w.get(), QStringLiteral("TabStrip1"));
        QList<BoxAt> boxes;
        int box = 1;
        for (int slot = 0; slot < 4; ++slot) {
            const QString slotName = QStringLiteral("Character %1").arg(slot + 1);
            QCOMPARE(tabs->tabText(slot), slotName);
            for (const Field& f : kFields) {
                // Words get values above 255 so a byte-wide write would show.
                boxes.append({QStringLiteral("Text%1").arg(box), slotName + u' ' + QLatin1String(f.label), slot,
                              kSlots[slot] + f.offset, f.width, f.width == 1 ? box : 256 + box * 13});
                ++box;
            }
        }
        QCOMPARE(box, 53);
        f_.expectBoxesLandAtOffsets(*w, boxes, fixtures::patterned(kSize));
    }

    // Words are unsigned: a value the field's maximum does not allow still shows as it
    // stands and goes back unchanged; one typed with Limit off is stored whole.
    void wordsAreUnsigned_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<quint16>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("HP E7 03") << "Text2" << qint64(0x5DFA + 0x01) << quint16(999) << "999";
        QTest::newRow("offense FF FF") << "Text9" << qint64(0x5DFA + 0x1B) << quint16(0xFFFF) << "65535";
        QTest::newRow("slot 4 vigor 80 00") << "Text50" << qint64(0x5EBA + 0x1F) << quint16(0x8000) << "32768";
    }
    void wordsAreUnsigned()
    {
        QFETCH(QString, box);
        QFETCH(qint64, offset);
        QFETCH(quint16, stored);
        QFETCH(QString, shown);
        QByteArray b = fixtures::patterned(kSize);
        bytes::writeWord(b, offset, stored);
        auto w = open(b);
        QCOMPARE(w->fieldText(box), shown);
        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("42"));
        QVERIFY(w->save());
        bytes::writeByte(b, 0x5DFA, 42);
        QCOMPARE(fixtures::readFile(f_.file), b);

        w->toggleLimit();
        auto* edit = w->controlAs<QLineEdit>(box);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("40000"));
        QVERIFY(w->save());
        QCOMPARE(*bytes::readUWord(fixtures::readFile(f_.file), offset), quint16(40000));
    }

    void typingIsClampedWhileLimitIsOn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("HP") << "Text2" << "1000" << "999";
        QTest::newRow("Level") << "Text14" << "100" << "99";
        QTest::newRow("Stanima") << "Text33" << "300" << "255";
        QTest::newRow("Luck") << "Text52" << "256" << "255";
    }
    void typingIsClampedWhileLimitIsOn()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto w = open();
        QCOMPARE(EditorFixture::typeInto(*w, box, typed), shown);
    }

    void saveAndCancelWithoutAFileDoNothing()
    {
        EditorWindow w(breathOfFireIIDescription());
        QVERIFY(w.fileName().isEmpty());
        w.setFieldText(QStringLiteral("Text1"), QStringLiteral("12"));
        QVERIFY(!w.save());
        w.cancel();
        QCOMPARE(w.fieldText(QStringLiteral("Text1")), QStringLiteral("12"));
        QVERIFY(f_.platform().messages.isEmpty());
        QCOMPARE(QDir(f_.dir().path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }
};

QB_TEST(BreathOfFireIITest)
#include "breathoffire2_test.moc"
