// Mega Man 9: weapons owned for any byte but 0 and kept when untouched, 0xFF or 0 when
// the user changes them, the grayed buster that never reaches the file, the signed
// bolts word, and the strength refill that stays armed.
#include "editors/snes/megaman9.h"
#include "support/editorfixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"

namespace {
const QString kSettings = QStringLiteral("Tamsk-MegaMan9SaveGameEditor.cfg");
constexpr qsizetype kSize = 0x2000;

// Check2 to Check12 and their bytes.
const qint64 kWeaponOffsets[] = {0x17A3, 0x179B, 0x1797, 0x179D, 0x17A7, 0x179F, 0x1795, 0x1799, 0x17A1, 0x17A5, 0x17A9};

QByteArray original()
{
    QByteArray b = fixtures::patterned(kSize);
    for (qint64 offset : kWeaponOffsets)
        bytes::writeByte(b, offset, 0);
    bytes::writeByte(b, 0x17A3, 0x01); // Copy Vision: owned, though not the byte a check writes
    bytes::writeByte(b, 0x179B, 0xFF); // W Burner
    bytes::writeWord(b, 0x17AF, 40000); // bolts, shown signed
    return b;
}

QString weapon(int i)
{
    return QStringLiteral("Check%1").arg(i + 2);
}
} // namespace

class MegaMan9Test : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

private slots:
    void init()
    {
        f_.init();
        f_.file = f_.write(QStringLiteral("mm9.zst"), original());
    }
    void cleanup() { f_.cleanup(); }

    void launcherOpensItAndAnUnchangedSaveKeepsEveryByte()
    {
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("MegaMan9"), QStringLiteral("Mega Man 9 (Rockman & Fort\u00e9) v1.0"),
            [](EditorWindow& w) {
                QCOMPARE(w.fieldText(QStringLiteral("Text2")), QStringLiteral("-25536"));
                QCOMPARE(w.fieldText(weapon(0)), QStringLiteral("1"));
                QCOMPARE(w.fieldText(weapon(1)), QStringLiteral("1"));
                QCOMPARE(w.fieldText(weapon(2)), QStringLiteral("0"));
            },
            f_.file, original(), QStringLiteral("Mega Man 9"));
    }

    // Every weapon toggled, lives and bolts typed: exactly those bytes change, checked
    // weapons as 0xFF and cleared ones as 0.
    void everyFieldLandsAtItsOffset()
    {
        auto w = f_.openExisting(megaMan9Description());
        const char* captions[] = {"Copy Vision", "W Burner",  "Lightning Bolt", "Memory Card",
                                  "Beat",        "Ice Wall",  "Super Drill",    "Remote Mine",
                                  "Thunder Blade", "R Search", "Eddie"};
        QByteArray expected = original();
        for (int i = 0; i < 11; ++i) {
            auto* box = w->controlAs<QCheckBox>(weapon(i));
            QVERIFY(box);
            QCOMPARE(box->text(), QLatin1String(captions[i]));
            box->setChecked(!box->isChecked());
            bytes::writeByte(expected, kWeaponOffsets[i], box->isChecked() ? 0xFF : 0x00);
        }
        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("9"));
        w->setFieldText(QStringLiteral("Text2"), QStringLiteral("-2"));
        bytes::writeByte(expected, 0x1791, 9);
        bytes::writeWord(expected, 0x17AF, 0xFFFE);
        QVERIFY(w->save());
        const QByteArray after = fixtures::readFile(f_.file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        w->cancel();
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("-2"));
        QCOMPARE(w->fieldText(weapon(0)), QStringLiteral("0"));
    }

    // A weapon the user checks again after clearing it is untouched: its 0x01 stays.
    void anUntouchedWeaponKeepsItsByte()
    {
        auto w = f_.openExisting(megaMan9Description());
        auto* copyVision = w->controlAs<QCheckBox>(weapon(0));
        copyVision->setChecked(false);
        copyVision->setChecked(true);
        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("3"));
        QVERIFY(w->save());
        QByteArray expected = original();
        bytes::writeByte(expected, 0x1791, 3);
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void theBusterIsGrayedAndNeverWritten()
    {
        auto w = f_.openExisting(megaMan9Description());
        auto* buster = w->findChild<QCheckBox*>(QStringLiteral("Check1"));
        QVERIFY(buster);
        QCOMPARE(buster->text(), QStringLiteral("R. Buster"));
        QVERIFY(!buster->isEnabled());
        QCOMPARE(buster->checkState(), Qt::PartiallyChecked);
        QVERIFY(!w->session().field(QStringLiteral("Check1")));
    }

    // Armed, the refill writes 0x1C at 0x1842 on every save until it is clicked back.
    void theRefillStaysArmed()
    {
        auto w = f_.openExisting(megaMan9Description());
        auto* refill = w->controlAs<QPushButton>(QStringLiteral("Command1"));
        QCOMPARE(refill->text(), QStringLiteral("Refill Strength"));
        refill->click();
        QCOMPARE(refill->text(), QStringLiteral("OK!"));
        QByteArray expected = original();
        bytes::writeByte(expected, 0x1842, 0x1C);
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), expected);

        // The game lowered it again; a second save refills it again.
        f_.write(QStringLiteral("mm9.zst"), original());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), expected);

        refill->click();
        QCOMPARE(refill->text(), QStringLiteral("Refill Strength"));
        f_.write(QStringLiteral("mm9.zst"), original());
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), original());
    }

    void livesAbove255AreRefused()
    {
        auto w = f_.openExisting(megaMan9Description());
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("256")), QStringLiteral("256"));
        QVERIFY(!w->save());
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("\"Lives\"")));
        QCOMPARE(fixtures::readFile(f_.file), original());
    }

    void aboutBox()
    {
        auto w = f_.openExisting(megaMan9Description());
        w->action(QStringLiteral("MenuHelpAbout"))->trigger();
        const RecordedMessage m = f_.platform().messages.last();
        QCOMPARE(m.caption, QStringLiteral("Mega Man 9"));
        QCOMPARE(m.icon, MessageIcon::Information);
        QVERIFY(m.text.startsWith(QStringLiteral("This game is so hard! If I didn't\rmake an editor")));
        QVERIFY(m.text.endsWith(QStringLiteral("Later, that is.\r\r")));
    }
};

QB_TEST(MegaMan9Test)
#include "megaman9_test.moc"
