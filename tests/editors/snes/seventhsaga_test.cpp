// The 7th Saga: where every field lives (the hero's Guard just past the money), the
// signed 32-bit money, and Limit clamping only the experience boxes.
#include "editors/snes/seventhsaga.h"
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

// Settings file name this editor's fixture uses.
const QString kSettings = QStringLiteral("Tamsk-7thSagaSaveGameEditor.cfg");
// Length of the patterned save every test starts from.
constexpr qsizetype kSize = 0x2B00;
// Four-byte signed money, bytes 0x29EB to 0x29EE.
constexpr qint64 kMoney = 0x29EB;

struct Record {
    const char* name;
    int firstBox;
    qint64 level;
    int tab;
};
// Ten boxes per record: Hero uses Text2 to Text11 and Partner Text12 to Text21, so Text21 is
// Partner Speed.
const Record kRecords[] = {{"Hero", 2, 0x29D5, 1}, {"Partner", 12, 0x2A35, 2}};
struct Field {
    const char* label;
    qint64 offset;
    int width;
};
// The order is box order, not offset order. EXP (+0x13) is the second box and Guard (+0x1A) the
// eighth, so box i maps to kFields[i] and not to the i-th offset.
const Field kFields[] = {
    {"Level", 0x00, 1}, {"EXP", 0x13, 2},   {"HP", 0x02, 2},    {"Max HP", 0x04, 2}, {"MP", 0x06, 2},
    {"Max MP", 0x08, 2}, {"Power", 0x0A, 2}, {"Guard", 0x1A, 2}, {"Magic", 0x0C, 1}, {"Speed", 0x0D, 1},
};

} // namespace

class SeventhSagaTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Writes contents as 7thsaga.zst and opens the editor on it. By default the save is unedited.
    std::unique_ptr<EditorWindow> open(const QByteArray& contents = fixtures::patterned(kSize))
    {
        return f_.open(seventhSagaDescription(), contents, QStringLiteral("7thsaga.zst"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void theLauncherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        // Opening once and dropping the window leaves f_.file holding the fresh save the launcher
        // check reads.
        open().reset();
        f_.expectLauncherOpensItUnchanged(QStringLiteral("SeventhSaga"), QStringLiteral("7th Saga v1.0"), EditorFixture::shows(QStringLiteral("Text21")),
                                          f_.file, fixtures::patterned(kSize), QStringLiteral("7th Saga"));
    }

    // Every box gets a value of its own; one save must put each at its offset and touch
    // nothing else. The hero's Guard word (0x29EF) directly follows the money's four
    // bytes, so a money write one byte too wide would show here.
    void everyFieldLandsAtItsOffset()
    {
        auto w = open();
        auto* tabs = fixtures::child<QTabWidget>(w.get(), QStringLiteral("TabStrip1"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
        QCOMPARE(fixtures::child<QLabel>(w.get(), QStringLiteral("Label2"))->text(), QStringLiteral("Money"));
        // Money gets 0x12345678 on the General tab.
        QList<BoxAt> boxes = {{QStringLiteral("Text1"), QStringLiteral("Money"), 0, kMoney, 4, 0x12345678}};
        for (const Record& r : kRecords) {
            QCOMPARE(tabs->tabText(r.tab), QLatin1String(r.name));
            // 10 is the number of entries in kFields.
            for (int i = 0; i < 10; ++i) {
                const Field& f = kFields[i];
                const int box = r.firstBox + i;
                // For example, Partner Guard is box 12 + 7 = Text19, at 0x2A35 + 0x1A = 0x2A4F,
                // and gets 0x1313.
                boxes.append({QStringLiteral("Text%1").arg(box), QStringLiteral("%1 %2").arg(QLatin1String(r.name), QLatin1String(f.label)),
                              r.tab, r.level + f.offset, f.width, f.width == 1 ? box : 0x0101 * box});
            }
        }
        f_.expectBoxesLandAtOffsets(*w, boxes, fixtures::patterned(kSize));
    }

    void moneyIsSigned_data()
    {
        QTest::addColumn<quint32>("stored");
        QTest::addColumn<QString>("shown");
        // 0x80000000 is the most negative signed 32-bit value.
        QTest::newRow("top bit set") << quint32(0x80000000) << "-2147483648";
        QTest::newRow("all ones") << quint32(0xFFFFFFFF) << "-1";
        // 0x7FFFFFFF has the top bit clear, so it stays positive.
        QTest::newRow("largest positive") << quint32(0x7FFFFFFF) << "2147483647";
    }
    void moneyIsSigned()
    {
        QFETCH(quint32, stored);
        QFETCH(QString, shown);
        QByteArray b = fixtures::patterned(kSize);
        bytes::writeLong(b, kMoney, stored);
        auto w = open(b);
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), shown);
        QVERIFY(w->save());
        // With no edit, the save must return all four bytes as stored: reading money as signed
        // must not alter it on the way back.
        QCOMPARE(fixtures::readFile(f_.file), b);
    }

    void onlyTheExperienceBoxesAreClamped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Hero EXP is Text3. 70000 is clamped to 65535, the largest unsigned 16-bit word.
        QTest::newRow("Hero EXP") << "Text3" << "70000" << "65535";
        QTest::newRow("Partner EXP") << "Text13" << "99999" << "65535";
        // HP is also a word but is not clamped. The box keeps 70000, which the refusal test below
        // relies on.
        QTest::newRow("Hero HP") << "Text4" << "70000" << "70000";
        // Partner Level is Text12; 300 stays although its byte holds at most 255.
        QTest::newRow("Partner Level") << "Text12" << "300" << "300";
        // With Limit on, money takes any number of digits.
        QTest::newRow("Money") << "Text1" << "99999999999" << "99999999999";
    }
    void onlyTheExperienceBoxesAreClamped()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto w = open();
        QVERIFY(w->limitOn());
        QCOMPARE(EditorFixture::typeInto(*w, box, typed), shown);
    }

    // Unclamped boxes let numbers through that their bytes cannot hold: the save names
    // the box and writes nothing rather than keeping only the low bits.
    void aNumberTooLargeForItsBytesIsRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        // 70000 is past 65535, the most a word holds.
        QTest::newRow("word") << "Text4" << "70000" << "Hero HP";
        // Text20 is Partner Magic (12 + 8), a single byte, so 256 is one past its largest value.
        QTest::newRow("byte") << "Text20" << "256" << "Partner Magic";
        // 2147483648 is 2^31, one past the largest signed 32-bit value.
        QTest::newRow("money past signed 32 bits") << "Text1" << "2147483648" << "Money";
        // Text19 is Partner Guard (12 + 7). An empty box is refused the same way as an overflow.
        QTest::newRow("emptied box") << "Text19" << "" << "Partner Guard";
    }
    void aNumberTooLargeForItsBytesIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        auto w = open();
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("7")); // a valid edit that must not be written either
        auto* edit = w->controlAs<QLineEdit>(box);
        // Cleared first so the typed text, or nothing at all, is the box's whole content.
        edit->clear();
        QTest::keyClicks(edit, typed);
        QVERIFY(!w->save());
        // The whole file is unchanged: the valid Hero Level edit of 7 is dropped together with the
        // bad box.
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        // One message, naming only the box that failed.
        QCOMPARE(f_.platform().messages.size(), 1);
        QVERIFY2(f_.platform().lastMessage().contains(named), qPrintable(f_.platform().lastMessage()));
    }
};

QB_TEST(SeventhSagaTest)
#include "seventhsaga_test.moc"
