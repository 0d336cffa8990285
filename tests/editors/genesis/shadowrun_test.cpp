// Shadowrun: 21 attribute bytes with their maxima, the clamp while typing only, values
// stored above a maximum kept, and the armed nuyen fill.
#include "editors/genesis/shadowrun.h"
#include "support/editorfixture.h"
#include "support/fixtures.h"

#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file name the fixture is built with; every test in this class shares it.
const QString kSettings = QStringLiteral("Tamsk-Shadowrun.cfg");
// Length of each savestate built here, 0x12100 bytes; the nuyen fill at 0x12077 to 0x12079 and all
// 21 box offsets fall inside it.
constexpr qsizetype kSize = 0x12100;

// Text1 to Text21: caption, offset, maximum.
const struct {
    // Caption expected beside box Text(i + 1), kept with the leading spaces the weapon sub-skill
    // rows show.
    const char* label;
    // Absolute file offset of the box's single byte; 0x25F5 and 0x25FE appear in no row, so those
    // bytes must not change.
    qint64 offset;
    // Upper bound typed text is clamped to while Limit is on: 12 for most boxes, 13 for the three
    // weapon sub-skills, 255 for Karma.
    int max;
} kBoxes[21] = {
    {"Body", 0x25EF, 12},        {"Quickness", 0x25F0, 12},  {"Strength", 0x25F1, 12},   {"Charisma", 0x25F2, 12},
    {"Intelligence", 0x25F3, 12}, {"Willpower", 0x25F4, 12}, {"Essence", 0x25F6, 12},    {"Magic", 0x25F7, 12},
    {"Sorcery", 0x25F8, 12},     {"Firearms", 0x25F9, 12},   {"  Pistols", 0x25FA, 13},  {"  SMGs", 0x25FB, 13},
    {"  Shotguns", 0x25FC, 13},  {"Combat", 0x25FD, 12},     {"Throwing", 0x25FF, 12},   {"Computer", 0x2600, 12},
    {"Biotech", 0x2601, 12},     {"Electronics", 0x2602, 12}, {"Reputation", 0x2603, 12}, {"Negotiation", 0x2604, 12},
    {"Karma", 0x2605, 255},
};
} // namespace

// One EditorFixture serves every test; init and cleanup reset it around each one.
class ShadowrunTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    // Opens the editor on the given bytes under the name run.gs0, the patterned buffer unless a
    // test passes its own; later reads of f_.file compare what the window saved.
    std::unique_ptr<EditorWindow> open(const QByteArray& bytes = fixtures::patterned(kSize))
    {
        return f_.open(shadowrunDescription(), bytes, QStringLiteral("run.gs0"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void launcherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        // The file is written and remembered first so the launcher's entry finds it; the patterned
        // bytes are then the content expected after an unchanged save.
        f_.file = f_.write(QStringLiteral("run.gs0"), fixtures::patterned(kSize));
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(QStringLiteral("Shadowrun"), QStringLiteral("Shadowrun v1.0"),
                                          EditorFixture::shows(QStringLiteral("Text21")), f_.file,
                                          fixtures::patterned(kSize), QStringLiteral("Shadowrun"));
    }

    // Each box gets its own value at its maximum or below; exactly those bytes change
    // (0x25F5 and 0x25FE between them stay as they were).
    void everyBoxLandsAtItsOffset()
    {
        auto w = open();
        QList<BoxAt> boxes;
        // Each value is the maximum minus i % 3, so the boxes cycle max, max - 1, max - 2: Body
        // gets 12, Quickness 11, Strength 10, and Karma (i = 20) gets 255 - 2 = 253; none is above
        // its maximum, so the clamp leaves all of them as typed.
        for (int i = 0; i < 21; ++i)
            boxes.append({QStringLiteral("Text%1").arg(i + 1), QLatin1String(kBoxes[i].label), 0, kBoxes[i].offset, 1,
                          kBoxes[i].max - i % 3});
        // The baseline is the untouched pattern, so any byte outside the 21 listed that differs
        // after the save fails the test.
        f_.expectBoxesLandAtOffsets(*w, boxes, fixtures::patterned(kSize));
    }

    void typingIsClampedWhileLimitIsOn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("limited");
        // The rows trace the clamp: 20 in Body becomes 12, 20 in Pistols becomes 13 because its
        // maximum is one higher, 300 in Karma becomes 255, and 7 in Combat is already within 12
        // and passes as typed.
        QTest::newRow("Body") << "Text1" << "20" << "12";
        QTest::newRow("Pistols") << "Text11" << "20" << "13";
        QTest::newRow("Karma") << "Text21" << "300" << "255";
        QTest::newRow("within") << "Text14" << "7" << "7";
    }
    void typingIsClampedWhileLimitIsOn()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, limited);
        auto w = open();
        // Limit starts on in a freshly opened window; toggling it off lets the same text through
        // unclamped, so the second typeInto must return exactly what was typed.
        QVERIFY(w->limitOn());
        QCOMPARE(EditorFixture::typeInto(*w, box, typed), limited);
        w->toggleLimit();
        QCOMPARE(EditorFixture::typeInto(*w, box, typed), typed);
    }

    // A stored 200 in a box whose maximum is 12 shows as stored and survives a save that
    // changes another box; the clamp is for typing only.
    void aStoredValueAboveTheMaximumIsShownAndKept()
    {
        QByteArray b = fixtures::patterned(kSize);
        // 0x25EF is Body's byte (Text1), whose maximum is 12.
        bytes::writeByte(b, 0x25EF, 200);
        auto w = open(b);
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("200"));
        // Editing Text2 makes the save write something, so both load and write are shown to leave
        // Body's 200 alone.
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text2"), QStringLiteral("9")), QStringLiteral("9"));
        QVERIFY(w->save());
        QByteArray expected = b;
        // Text2 is Quickness at 0x25F0; with Body's 200 carried over from b, this is the only byte
        // the save may change.
        bytes::writeByte(expected, 0x25F0, 9);
        QCOMPARE(fixtures::readFile(f_.file), expected);
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("200"));
    }

    // The boxes have no key filter: what a byte cannot hold is refused, naming the box,
    // before anything (the armed nuyen included) is written.
    void aValueAByteCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("above a byte") << "300";
        QTest::newRow("letters") << "12a";
        QTest::newRow("empty") << "";
    }
    void aValueAByteCannotHoldIsRefused()
    {
        QFETCH(QString, typed);
        auto w = open();
        // Limit is turned off so the clamp cannot turn 300 into 12 before the save sees it, and
        // the nuyen fill is armed so its bytes would show in the file if anything were written.
        w->toggleLimit();
        w->controlAs<QPushButton>(QStringLiteral("Command3"))->click();
        // Text5 is Intelligence at 0x25F3; its caption is what the refusal message must quote.
        EditorFixture::typeInto(*w, QStringLiteral("Text5"), typed);
        QCOMPARE(w->fieldText(QStringLiteral("Text5")), typed);
        QVERIFY(!w->save());
        // The file still equals the pattern: neither the box nor the armed fill reached it.
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        QVERIFY2(f_.platform().lastMessage().contains(QStringLiteral("\"Intelligence\"")),
                 qPrintable(f_.platform().lastMessage()));
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("Nothing was written")));
    }

    void nuyenFillIsWrittenOnEverySaveWhileArmed()
    {
        auto w = open();
        auto* nuyen = w->controlAs<QPushButton>(QStringLiteral("Command3"));
        // The button's caption switches between the two texts to show whether the fill is armed.
        QCOMPARE(nuyen->text(), QStringLiteral("A Lot of Nuyen!"));
        nuyen->click();
        QCOMPARE(nuyen->text(), QStringLiteral("OK!"));
        w->setFieldText(QStringLiteral("Text21"), QStringLiteral("99"));
        QVERIFY(w->save());
        QByteArray expected = fixtures::patterned(kSize);
        // The fill puts 0xFF over 0x12077 to 0x12079, and Karma's 99 goes to 0x2605.
        bytes::fill(expected, 0x12077, 0x12079, 0xFF);
        bytes::writeByte(expected, 0x2605, 99);
        QCOMPARE(fixtures::readFile(f_.file), expected);

        // Still armed: a second save writes the nuyen again.
        f_.write(QStringLiteral("run.gs0"), fixtures::patterned(kSize));
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        // The expected bytes hold the fill but not Karma's 99: this save, applied to the rewritten
        // file, carries only the still armed fill.
        QVERIFY(w->save());
        expected = fixtures::patterned(kSize);
        bytes::fill(expected, 0x12077, 0x12079, 0xFF);
        QCOMPARE(fixtures::readFile(f_.file), expected);

        // A second click disarms; the save that follows, again over a freshly written pattern,
        // must leave every byte as it was.
        nuyen->click();
        QCOMPARE(nuyen->text(), QStringLiteral("A Lot of Nuyen!"));
        f_.write(QStringLiteral("run.gs0"), fixtures::patterned(kSize));
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // rewritten behind the window: apply to it
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
    }

    void aboutBox()
    {
        auto w = open();
        w->action(QStringLiteral("MenuHelpAbout"))->trigger();
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Shadowrun Hacker"));
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::Information);
        QVERIFY(f_.platform().lastMessage().startsWith(QStringLiteral("This game looks pretty cool.")));
        QCOMPARE(w->action(QStringLiteral("MenuHelpAbout"))->text(), QStringLiteral("&About"));
        // No open dialog has been shown before pickFile, so the one recorded next is the picker's
        // own.
        QCOMPARE(f_.platform().opens.size(), 0);
        w->pickFile();
        // The first filter's description and pattern are pinned as the editor has them; the
        // pattern matches .gs0, .gs1 and so on.
        QCOMPARE(f_.platform().opens.last().filters.first().description, QStringLiteral("Genecyst Savestates (*.zs0)"));
        QCOMPARE(f_.platform().opens.last().filters.first().pattern, QStringLiteral("*.gs*"));
    }
};

QB_TEST(ShadowrunTest)
#include "shadowrun_test.moc"
