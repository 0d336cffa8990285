// The King of Dragons: player 2 0x100 after player 1, values shown one higher than
// stored, the clamp on every typed change without a Limit item, and stored values above
// a maximum kept.
#include "editors/snes/kingofdragons.h"
#include "support/editorfixture.h"

#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"

namespace {
const QString kSettings = QStringLiteral("Tamsk-TheKingOfDragonsSaveGameEditor.cfg");
constexpr qsizetype kSize = 0x2000;

QByteArray original()
{
    QByteArray b = fixtures::patterned(kSize);
    bytes::writeByte(b, 0x17B7, 98);  // player 1's level: shows 99
    bytes::writeByte(b, 0x1801, 7);   // player 1's weapon: shows 8
    bytes::writeByte(b, 0x18B7, 200); // player 2's level: above the maximum
    bytes::writeByte(b, 0x18FF, 42);  // player 2's lives: above the maximum
    return b;
}
} // namespace

class KingOfDragonsTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

private slots:
    void init()
    {
        f_.init();
        f_.file = f_.write(QStringLiteral("kod.zst"), original());
    }
    void cleanup() { f_.cleanup(); }

    // Values above a maximum are shown as stored and kept by a save.
    void launcherOpensItAndAnUnchangedSaveKeepsEveryByte()
    {
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("TKOD"), QStringLiteral("The King of Dragons v1.01"),
            [](EditorWindow& w) {
                QCOMPARE(w.fieldText(QStringLiteral("Text2")), QStringLiteral("99"));
                QCOMPARE(w.fieldText(QStringLiteral("Text3")), QStringLiteral("8"));
                QCOMPARE(w.fieldText(QStringLiteral("Text6")), QStringLiteral("201"));
                QCOMPARE(w.fieldText(QStringLiteral("Text5")), QStringLiteral("42"));
            },
            f_.file, original(), QStringLiteral("King of Dragons"));
    }

    // Lives as typed, the others one lower; player 2's labels run Label8 down to Label5.
    void everyBoxLandsAtItsOffset()
    {
        auto w = f_.openExisting(kingOfDragonsDescription());
        QList<BoxAt> boxes = {
            {QStringLiteral("Text1"), QStringLiteral("Player 1 Lives"), 0, 0x17FF, 1, 9},
            {QStringLiteral("Text5"), QStringLiteral("Player 2 Lives"), 0, 0x18FF, 1, 3},
        };
        f_.expectBoxesLandAtOffsets(*w, boxes, original());

        const struct {
            const char* box;
            const char* label;
            qint64 offset;
            int shown;
        } plusOne[] = {
            {"Text2", "Label2", 0x17B7, 50}, {"Text3", "Label3", 0x1801, 1}, {"Text4", "Label4", 0x1803, 8},
            {"Text6", "Label7", 0x18B7, 99}, {"Text7", "Label6", 0x1901, 2}, {"Text8", "Label5", 0x1903, 5},
        };
        QByteArray expected = fixtures::readFile(f_.file);
        for (const auto& p : plusOne) {
            w->setFieldText(QLatin1String(p.box), QString::number(p.shown));
            bytes::writeByte(expected, p.offset, quint8(p.shown - 1));
            QCOMPARE(w->findChild<QLabel*>(QLatin1String(p.label))->buddy(), w->control(QLatin1String(p.box)));
        }
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), expected);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Label7"))->text(), QStringLiteral("Player 2 Level"));
    }

    void typingIsClampedWithoutALimitItem_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("level 120") << "Text2" << "120" << "99" << 98;
        QTest::newRow("weapon 9") << "Text3" << "9" << "8" << 7;
        QTest::newRow("lives 12") << "Text5" << "12" << "9" << 9;
        QTest::newRow("shield 05") << "Text8" << "05" << "5" << 4;
    }
    void typingIsClampedWithoutALimitItem()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        auto w = f_.openExisting(kingOfDragonsDescription());
        QVERIFY(!w->action(QStringLiteral("MenuFileLimit")));
        QCOMPARE(EditorFixture::typeInto(*w, box, typed), shown);
        QVERIFY(w->save());
        const FieldRow* row = w->session().field(box);
        QCOMPARE(int(quint8(fixtures::readFile(f_.file)[row->offsets.first()])), stored);
    }

    // A level of 0 would be stored as -1: refused, naming the box, nothing written.
    void aLevelOfZeroIsRefused()
    {
        auto w = f_.openExisting(kingOfDragonsDescription());
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text6"), QStringLiteral("0")), QStringLiteral("0"));
        QVERIFY(!w->save());
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("\"Player 2 Level\"")));
        QCOMPARE(fixtures::readFile(f_.file), original());
    }

    void noHelpMenu()
    {
        auto w = f_.openExisting(kingOfDragonsDescription());
        QVERIFY(!w->action(QStringLiteral("MenuHelp")));
        QCOMPARE(w->controlAs<QPushButton>(QStringLiteral("Command1"))->text(), QStringLiteral("Save!"));
        QCOMPARE(w->controlAs<QPushButton>(QStringLiteral("Command2"))->text(), QStringLiteral("Cancel"));
    }
};

QB_TEST(KingOfDragonsTest)
#include "kingofdragons_test.moc"
