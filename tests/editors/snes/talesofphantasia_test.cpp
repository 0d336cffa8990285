// Tales of Phantasia: the 32-bit gald and three character records, whose Max HP lies
// before HP in the file.
#include "editors/snes/talesofphantasia.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/editorfixture.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"
#include "core/settings.h"

#include <QLineEdit>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file name handed to the fixture; the launcher test and every window opened below share
// it.
const QString kSettings = QStringLiteral("Tamsk-TalesofPhantasiaSaveGameEditor.cfg");
// Size of the patterned save; the gald at 0x20C6 and the last record's Level at 0x78DF + 0x0C =
// 0x78EB both fall inside it.
constexpr qsizetype kSize = 0x7A00;

} // namespace

class TalesOfPhantasiaTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Opens the file that init wrote with the Tales of Phantasia description, so a test that
    // rewrites the file must do so before calling this.
    std::unique_ptr<EditorWindow> open()
    {
        return f_.openExisting(talesOfPhantasiaDescription());
    }

private slots:
    void init()
    {
        f_.init();
        // A fresh patterned file is written before each test, so bytes saved by one test never
        // reach the next.
        f_.file = fixtures::writeFile(f_.dir(), QStringLiteral("tales.zst"), fixtures::patterned(kSize));
    }
    void cleanup() { f_.cleanup(); }

    void launcherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(QStringLiteral("Tales"), QStringLiteral("Tales of Phantasia v1.0"), EditorFixture::shows(QStringLiteral("Text16")),
                                          f_.file, fixtures::patterned(kSize), QStringLiteral("Tales of Phantasia"));
    }

    // Every box gets a value of its own; the file must change at exactly these bytes.
    // The window shows HP before Max HP, the record stores Max HP first.
    void everyFieldLandsAtItsOffset()
    {
        // Gald comes first as Text1 on tab 0: four bytes at 0x20C6, and 2000000001 still fits a
        // signed 32-bit number.
        QList<BoxAt> boxes = {{QStringLiteral("Text1"), QStringLiteral("Gald"), 0, 0x20C6, 4, 2000000001}};
        const struct {
            const char* name;
            qint64 base;
        } characters[] = {{"Hero", 0x76DF}, {"Mint", 0x77DF}, {"Klarth", 0x78DF}};
        // Gald took Text1 on tab 0, so the characters start at Text2 and tab 1; each character
        // takes five boxes and one tab.
        int box = 2;
        int tab = 1;
        const auto text = [](int n) { return QStringLiteral("Text%1").arg(n); };
        for (const auto& c : characters) {
            const QString name = QLatin1String(c.name) + u' ';
            // Values are built from the box number so that no two boxes share one, e.g. Hero Level
            // is Text2 and gets 12, Klarth Level is Text12 and gets 22.
            boxes.append({text(box), name + "Level", tab, c.base + 0x0C, 1, 10 + box});
            // HP is the second box but lies at base + 4, e.g. Hero HP is Text3 at 0x76E3.
            boxes.append({text(box + 1), name + "HP", tab, c.base + 0x04, 2, 9000 + box});
            // Max HP is the third box but lies at the base itself, e.g. Hero Max HP is Text4 at
            // 0x76DF.
            boxes.append({text(box + 2), name + "Max HP", tab, c.base + 0x00, 2, 8000 + box});
            boxes.append({text(box + 3), name + "MP", tab, c.base + 0x0A, 2, 700 + box});
            boxes.append({text(box + 4), name + "Max MP", tab, c.base + 0x06, 2, 600 + box});
            box += 5;
            ++tab;
        }
        // 1 gald box + 3 × 5 character boxes = 16, so the counter stops at 17 and Text16 is
        // Klarth's Max MP, the last box.
        QCOMPARE(box, 17);
        auto w = open();
        f_.expectBoxesLandAtOffsets(*w, boxes, fixtures::patterned(kSize));
    }

    // Values are signed as the game stores them; the gald is a signed 32-bit number.
    void signedValuesRoundTrip()
    {
        QByteArray b = fixtures::patterned(kSize);
        // 0xFFFFFFFF read as a signed 32-bit number is -1.
        bytes::writeLong(b, 0x20C6, 0xFFFFFFFF);
        // Hero HP at 0x76DF + 4; 0x8000 read as a signed word is -32768, the lowest value it can
        // hold.
        bytes::writeWord(b, 0x76DF + 4, 0x8000);
        fixtures::writeFile(f_.dir(), QStringLiteral("tales.zst"), b);
        auto w = open();
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("-1"));
        QCOMPARE(w->fieldText(QStringLiteral("Text3")), QStringLiteral("-32768"));
        QVERIFY(w->save());
        // Saving the values as shown writes back the very bytes that were read.
        QCOMPARE(fixtures::readFile(f_.file), b);

        // More than a signed 32-bit number holds is refused before anything is written.
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("50"));
        // 3000000000 is above 2147483647, the largest signed 32-bit number.
        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("3000000000"));
        QVERIFY(!w->save());
        // The refusal message names the field that failed.
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("Gald")));
        QCOMPARE(fixtures::readFile(f_.file), b);
    }

    void typingIsClampedWhileLimitIsOn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Text3 is Hero HP, whose limit of 9999 cuts the fifth digit.
        QTest::newRow("Hero HP") << "Text3" << "10000" << "9999";
        QTest::newRow("Hero MP") << "Text5" << "1000" << "999";
        // Text7 is Mint's Level: 2 + 5 boxes on from Hero's Level.
        QTest::newRow("Mint Level") << "Text7" << "100" << "99";
        QTest::newRow("Klarth Max MP") << "Text16" << "5000" << "999";
        // Gald takes all nine digits typed.
        QTest::newRow("gald is never clamped") << "Text1" << "123456789" << "123456789";
    }
    void typingIsClampedWhileLimitIsOn()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto w = open();
        auto* edit = w->controlAs<QLineEdit>(box);
        QVERIFY(edit);
        // The box is cleared first so the typed keys replace the patterned value instead of adding
        // to it.
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
    }
};

QB_TEST(TalesOfPhantasiaTest)
#include "talesofphantasia_test.moc"
