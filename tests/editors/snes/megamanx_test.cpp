// Mega Man X: energy tanks held for any byte but 0, written as 0x8E when the user checks
// them and not at all when cleared; the three refill boxes, clear after every read; the
// lives box that takes one typed character but shows a longer stored value whole.
#include "editors/snes/megamanx.h"
#include "support/editorfixture.h"

#include <QCheckBox>
#include <QtTest>
#include "support/testmain.h"

namespace {
const QString kSettings = QStringLiteral("Tamsk-MegaManXSaveGameEditor.cfg");
constexpr qsizetype kSize = 0x3000;

QByteArray original()
{
    QByteArray b = fixtures::patterned(kSize);
    bytes::writeByte(b, 0x2B93, 12);   // lives: two digits
    bytes::writeByte(b, 0x2B96, 0x01); // 1st tank: held, not the byte a check writes
    bytes::writeByte(b, 0x2B97, 0x8E); // 2nd tank
    bytes::writeByte(b, 0x2B98, 0x00); // 3rd tank: empty
    bytes::writeByte(b, 0x2B99, 0x00); // 4th tank: empty
    return b;
}

QCheckBox* box(EditorWindow& w, int n)
{
    return w.controlAs<QCheckBox>(QStringLiteral("Check%1").arg(n));
}
} // namespace

class MegaManXTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

private slots:
    void init()
    {
        f_.init();
        f_.file = f_.write(QStringLiteral("mmx.zst"), original());
    }
    void cleanup() { f_.cleanup(); }

    void launcherOpensItAndAnUnchangedSaveKeepsEveryByte()
    {
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("MegaManX"), QStringLiteral("Mega Man X v1.0"),
            [](EditorWindow& w) {
                QCOMPARE(w.fieldText(QStringLiteral("Text1")), QStringLiteral("12"));
                QCOMPARE(w.fieldText(QStringLiteral("Check1")) + w.fieldText(QStringLiteral("Check2"))
                             + w.fieldText(QStringLiteral("Check3")) + w.fieldText(QStringLiteral("Check4")),
                         QStringLiteral("1100"));
            },
            f_.file, original(), QStringLiteral("Mega Man X"));
    }

    // Checking an empty tank writes 0x8E; clearing a held tank writes nothing; the held
    // tank left alone keeps its 0x01.
    void tanks()
    {
        auto w = f_.openExisting(megaManXDescription());
        QCOMPARE(box(*w, 1)->text(), QStringLiteral("1st"));
        box(*w, 2)->setChecked(false);
        box(*w, 3)->setChecked(true);
        QVERIFY(w->save());
        QByteArray expected = original();
        bytes::writeByte(expected, 0x2B98, 0x8E);
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    // Each refill on its own, then all three: exactly their bytes, on every save while
    // checked; every read clears the boxes.
    void refills_data()
    {
        QTest::addColumn<QList<int>>("checks");
        QTest::newRow("weapons") << QList<int>{5};
        QTest::newRow("life bar") << QList<int>{6};
        QTest::newRow("new parts") << QList<int>{7};
        QTest::newRow("all three") << QList<int>{5, 6, 7};
    }
    void refills()
    {
        QFETCH(QList<int>, checks);
        auto w = f_.openExisting(megaManXDescription());
        QByteArray expected = original();
        for (int n : checks) {
            QVERIFY(!box(*w, n)->isChecked());
            box(*w, n)->setChecked(true);
            if (n == 5)
                bytes::fill(expected, 0x2B9B, 0x2BA9, 0xFF);
            if (n == 6) {
                bytes::writeByte(expected, 0x17E2, 0x20);
                bytes::writeByte(expected, 0x2BAD, 0x20);
            }
            if (n == 7)
                bytes::writeByte(expected, 0x2BAC, 0xFF);
        }
        QVERIFY(w->save());
        QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));

        f_.write(QStringLiteral("mmx.zst"), original());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), expected);

        w->cancel();
        for (int n : checks)
            QVERIFY(!box(*w, n)->isChecked());
        f_.write(QStringLiteral("mmx.zst"), original());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), original());
    }

    // One character can be typed; "12" read from the file is shown and kept.
    void livesTakeOneTypedCharacter()
    {
        auto w = f_.openExisting(megaManXDescription());
        auto* lives = w->controlAs<QLineEdit>(QStringLiteral("Text1"));
        QCOMPARE(lives->text(), QStringLiteral("12"));
        QTest::keyClicks(lives, QStringLiteral("3"));
        QCOMPARE(lives->text(), QStringLiteral("12"));
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("45")), QStringLiteral("4"));
        QVERIFY(w->save());
        QByteArray expected = original();
        bytes::writeByte(expected, 0x2B93, 4);
        QCOMPARE(fixtures::readFile(f_.file), expected);

        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("x")), QStringLiteral("x"));
        QVERIFY(!w->save());
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("\"Lives\"")));
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void aboutBox()
    {
        auto w = f_.openExisting(megaManXDescription());
        QVERIFY(!w->action(QStringLiteral("MenuFileLimit")));
        w->action(QStringLiteral("MenuHelpAbout"))->trigger();
        const RecordedMessage m = f_.platform().messages.last();
        QCOMPARE(m.caption, QStringLiteral("Mega Man X"));
        QCOMPARE(m.icon, MessageIcon::Information);
        QVERIFY(m.text.startsWith(QStringLiteral("This game is pretty cool!  I like how you can charge\ryour")));
        QVERIFY(m.text.endsWith(QStringLiteral("have fun!\r\r")));
    }
};

QB_TEST(MegaManXTest)
#include "megamanx_test.moc"
