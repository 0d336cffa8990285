// Secret of Evermore: the four currency words and the two characters' fields, the
// clamps, and the armed ingredient fill.
#include "editors/snes/secretofevermore.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/editorfixture.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"
#include "core/settings.h"

#include <QAction>
#include <QPushButton>
#include <QLineEdit>
#include <QtTest>
#include "support/testmain.h"

namespace {
const QString kSettings = QStringLiteral("Tamsk-SecretOfEvermore.cfg");
constexpr qsizetype kSize = 0x3000;

// The first offset at which two images differ, for a readable failure.
} // namespace

class SecretOfEvermoreTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    std::unique_ptr<EditorWindow> open()
    {
        return f_.openExisting(secretOfEvermoreDescription());
    }

private slots:
    void init()
    {
        f_.init();
        f_.file = fixtures::writeFile(f_.dir(), QStringLiteral("soe.zst"), fixtures::patterned(kSize));
    }
    void cleanup() { f_.cleanup(); }

    void launcherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(QStringLiteral("SOE"), QStringLiteral("Secret of Evermore v1.0"), EditorFixture::shows(QStringLiteral("Text8")),
                                          f_.file, fixtures::patterned(kSize), QStringLiteral("Secret of Evermore"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::Exclamation);
    }

    // Every field gets a value of its own; the file must change at exactly these bytes.
    void everyFieldLandsAtItsOffset()
    {
        const QList<BoxAt> boxes = {
            {"Text1", "Talons", -1, 0x16D9, 2, 9999},     {"Text2", "Jewel", -1, 0x16DC, 2, 1234},
            {"Text3", "Gold Money", -1, 0x16DF, 2, 4321}, {"Text4", "Credits", -1, 0x16E2, 2, 777},
            {"Text5", "Human Max HP", -1, 0x1648, 2, 999}, {"Text6", "Human Level", -1, 0x1663, 1, 42},
            {"Text7", "Dog Max HP", -1, 0x1692, 2, 555},  {"Text8", "Dog Level", -1, 0x16AD, 1, 99},
        };
        auto w = open();
        f_.expectBoxesLandAtOffsets(*w, boxes, fixtures::patterned(kSize));
    }

    // The arming button: an odd number of presses arms the fill, which every save then
    // applies to the 30 ingredient bytes and nothing around them.
    void ingredientFill_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("armed");
        QTest::newRow("never pressed") << 0 << false;
        QTest::newRow("pressed once") << 1 << true;
        QTest::newRow("pressed twice") << 2 << false;
        QTest::newRow("pressed three times") << 3 << true;
    }
    void ingredientFill()
    {
        QFETCH(int, presses);
        QFETCH(bool, armed);
        auto w = open();
        auto* button = w->controlAs<QPushButton>(QStringLiteral("Command3"));
        QVERIFY(button);
        for (int i = 0; i < presses; ++i)
            button->click();
        const QString caption = armed ? QStringLiteral("OK!") : QStringLiteral("99 of All Spell Items");
        QCOMPARE(button->text(), caption);

        for (int save = 0; save < 2; ++save) {
            if (save > 0) // the file was rewritten behind the window: apply to it
                f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes);
            QVERIFY(w->save());
            QCOMPARE(button->text(), caption); // saving does not disarm
            QByteArray expected = fixtures::patterned(kSize);
            if (armed)
                expected.replace(0x2F12, 30, QByteArray(30, char(99)));
            const QByteArray after = fixtures::readFile(f_.file);
            QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
            fixtures::writeFile(f_.dir(), QStringLiteral("soe.zst"), fixtures::patterned(kSize));
        }
    }

    void typingIsClampedWhileLimitIsOn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Talons") << "Text1" << "10000" << true << "9999";
        QTest::newRow("Credits") << "Text4" << "99999" << true << "9999";
        QTest::newRow("Human Max HP") << "Text5" << "1000" << true << "999";
        QTest::newRow("Dog Level") << "Text8" << "100" << true << "99";
        QTest::newRow("Talons, Limit off") << "Text1" << "10000" << false << "10000";
        QTest::newRow("letters are swallowed") << "Text2" << "1a2b3" << true << "123";
    }
    void typingIsClampedWhileLimitIsOn()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, limit);
        QFETCH(QString, shown);
        auto w = open();
        if (!limit)
            w->action(QStringLiteral("MenuFileLimit"))->trigger();
        QCOMPARE(w->limitOn(), limit);
        QCOMPARE(EditorFixture::typeInto(*w, box, typed), shown);
    }

    // A word box holds at most 32767 as the game stores it signed; a larger number
    // typed with Limit off is refused before anything is written.
    void aNumberTooLargeForItsWordIsRefused()
    {
        auto w = open();
        w->action(QStringLiteral("MenuFileLimit"))->trigger();
        w->controlAs<QPushButton>(QStringLiteral("Command3"))->click();
        w->setFieldText(QStringLiteral("Text6"), QStringLiteral("5"));
        w->setFieldText(QStringLiteral("Text3"), QStringLiteral("40000"));
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("Gold Money")));
        QVERIFY(!f_.platform().lastMessage().contains(QStringLiteral("Saved!")));
    }
};

QB_TEST(SecretOfEvermoreTest)
#include "secretofevermore_test.moc"
