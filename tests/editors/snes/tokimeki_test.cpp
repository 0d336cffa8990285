// Tokimeki Memorial: nine signed words at consecutive offsets, values the boxes cannot
// store refused before anything is written, and the About box.
#include "editors/snes/tokimeki.h"
#include "support/editorfixture.h"

#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file name for the fixture.
const QString kSettings = QStringLiteral("Tamsk-TokimekiSaveGameEditor.cfg");
// Size of the save; the nine words run from 0x1713 to 0x1724.
constexpr qsizetype kSize = 0x2000;

// Writes 40000 into Stress, the ninth word at 0x1713 + 2 × 8 = 0x1723. Read as signed, it shows as
// 40000 − 65536 = -25536.
QByteArray original()
{
    QByteArray b = fixtures::patterned(kSize);
    bytes::writeWord(b, 0x1723, 40000); // Stress, shown signed
    return b;
}
} // namespace

class TokimekiTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

private slots:
    void init()
    {
        f_.init();
        f_.file = f_.write(QStringLiteral("tm.zst"), original());
    }
    void cleanup() { f_.cleanup(); }

    void launcherOpensItAndAnUnchangedSaveKeepsEveryByte()
    {
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("Tokimeki"), QStringLiteral("Tokimeki Memorial v1.0"),
            [](EditorWindow& w) { QCOMPARE(w.fieldText(QStringLiteral("Text9")), QStringLiteral("-25536")); }, f_.file,
            original(), QStringLiteral("Tokimeki Memorial"));
    }

    void everyStatisticLandsInItsWord()
    {
        auto w = f_.openExisting(tokimekiDescription());
        // Labels in box order: Text1 is Stamina, Text9 is Stress.
        const char* labels[] = {"Stamina", "Humanities", "Science", "Art", "Athletics", "Gen. Knowledge",
                                "Appearance", "Perseverance", "Stress"};
        QList<BoxAt> boxes;
        // Box i is the word at 0x1713 + 2i. Even i gets 32000 + i and odd i gets -1000 - i, so
        // negative values are written too; e.g. Art, i = 3, at 0x1719 gets -1003.
        for (int i = 0; i < 9; ++i)
            boxes.append({QStringLiteral("Text%1").arg(i + 1), QLatin1String(labels[i]), 0, 0x1713 + 2 * i, 2,
                          i % 2 ? -1000 - i : 32000 + i});
        f_.expectBoxesLandAtOffsets(*w, boxes, original());
        // The sixth label is checked by its exact text.
        QCOMPARE(w->controlAs<QLabel>(QStringLiteral("Label6"))->text(), QStringLiteral("Gen. Knowledge"));
    }

    // The boxes take any key, so the minus sign can be typed; a text a word cannot hold
    // is refused, naming the box, and the file is left as it was.
    void whatAWordCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::newRow("negative") << "-5" << true;
        QTest::newRow("lowest") << "-32768" << true;
        // 32768 is one above the largest signed word.
        QTest::newRow("above a word") << "32768" << false;
        QTest::newRow("letters") << "abc" << false;
        // An empty box is refused, not saved as zero.
        QTest::newRow("empty") << "" << false;
    }
    void whatAWordCannotHoldIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        auto w = f_.openExisting(tokimekiDescription());
        // The box is cleared so only the typed text remains in it.
        w->controlAs<QLineEdit>(QStringLiteral("Text4"))->clear();
        QTest::keyClicks(w->controlAs<QLineEdit>(QStringLiteral("Text4")), typed);
        // The box keeps exactly what was typed, letters included, so the refusal can only come at
        // save time.
        QCOMPARE(w->fieldText(QStringLiteral("Text4")), typed);
        QCOMPARE(w->save(), stored);
        QByteArray expected = original();
        if (stored) {
            // Art is the fourth word, 0x1713 + 2 × 3 = 0x1719; the cast through qint16 stores -5
            // as 0xFFFB.
            bytes::writeWord(expected, 0x1719, quint16(qint16(typed.toInt())));
            QCOMPARE(f_.platform().lastMessage(), QStringLiteral("Saved!"));
        } else {
            // The refusal names the box by its label, in quotes.
            QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("\"Art\"")));
        }
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void aboutBox()
    {
        auto w = f_.openExisting(tokimekiDescription());
        // This editor has no limit item.
        QVERIFY(!w->action(QStringLiteral("MenuFileLimit")));
        QCOMPARE(w->action(QStringLiteral("MenuHelpAbout"))->text(), QStringLiteral("&About"));
        w->action(QStringLiteral("MenuHelpAbout"))->trigger();
        const RecordedMessage m = f_.platform().messages.last();
        QCOMPARE(m.caption, QStringLiteral("Tokimeki"));
        QCOMPARE(m.icon, MessageIcon::Information);
        QCOMPARE(m.text, QStringLiteral("This was a request.  I can't read Japanese.\r\nSo, the only thing this editor can "
                                        "do is edit\r\nthe stats.  That's all.\r\n\r\n"));
    }
};

QB_TEST(TokimekiTest)
#include "tokimeki_test.moc"
