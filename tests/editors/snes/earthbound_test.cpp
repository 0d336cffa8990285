// EarthBound: every box of the four characters at its offset, signed words and
// experience kept as stored, the sprite typed into a list-less combo box, and the armed
// money fill.
#include "editors/snes/earthbound.h"
#include "support/editorfixture.h"
#include "support/fixtures.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include "support/testmain.h"

namespace {
const QString kSettings = QStringLiteral("Tamsk-EarthBoundSaveGameEditor.cfg");
constexpr qsizetype kSize = 0xA800;
// This is the distance between two characters' records: every box of character c lies at its
// first-character offset plus c times 0x5F.
constexpr qint64 kStride = 0x5F;

struct Box {
    const char* control;
    const char* label;
    qint64 offset;
    int width;
};
// Offsets are for the first character, and width is the number of bytes. The sprite is a single
// byte shown in a combo box.
const Box kBoxes[] = {
    {"Text1", "Level", 0xA5E6, 1},   {"Text2", "Experience", 0xA5E7, 4}, {"Text3", "HP", 0xA628, 2},
    {"Text4", "Max HP", 0xA5EB, 2},  {"Text5", "PP", 0xA62E, 2},         {"Text6", "Max PP", 0xA5ED, 2},
    {"Text7", "Offense", 0xA5FD, 1}, {"Text8", "Defense", 0xA5FE, 1},    {"Text9", "Speed", 0xA5FF, 1},
    {"Text10", "Guts", 0xA600, 1},   {"Text11", "Luck", 0xA601, 1},      {"Text12", "Vitality", 0xA602, 1},
    {"Text13", "IQ", 0xA603, 1},     {"Combo1", "Sprite", 0xA49A, 1},
};

// Builds a per-character control name such as Text1(2), the Level box of the third character.
QString el(const char* base, int c)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(c);
}
} // namespace

class EarthBoundTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    std::unique_ptr<EditorWindow> open(const QByteArray& bytes = fixtures::patterned(kSize))
    {
        return f_.open(earthBoundDescription(), bytes, QStringLiteral("eb.zst"));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void launcherOpensIt()
    {
        f_.file = f_.write(QStringLiteral("eb.zst"), fixtures::patterned(kSize));
        f_.remember(f_.file);
        f_.expectLauncherOpensItUnchanged(
            QStringLiteral("EarthBound"), QStringLiteral("EarthBound v1.0"),
            [](EditorWindow& w) {
                // The third character's level is at 0xA5E6 + 2 * 0x5F = 0xA6A4 and its sprite at
                // 0xA49A + 0xBE = 0xA558. Both show as unsigned byte values of the pattern.
                const QByteArray b = fixtures::patterned(kSize);
                // The third character's level and sprite.
                QCOMPARE(w.fieldText(el("Text1", 2)), QString::number(quint8(b[0xA6A4])));
                QCOMPARE(w.fieldText(el("Combo1", 2)), QString::number(quint8(b[0xA558])));
                auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("TabStrip1"));
                QCOMPARE(tabs->count(), 4);
                QCOMPARE(tabs->tabText(3), QStringLiteral("Character 4"));
            },
            f_.file, fixtures::patterned(kSize), QStringLiteral("EarthBound Hacker"));
    }

    // All 56 boxes given new values in one save: each lands at its offset, on its tab,
    // beside its caption, and nothing else changes.
    void everyBoxLandsAtItsOffset()
    {
        auto w = open();
        QList<BoxAt> boxes;
        int n = 0;
        for (int c = 0; c < 4; ++c)
            for (const Box& b : kBoxes) {
                // Values are chosen per width. Bytes cycle through (37n + 5) mod 256. Words start
                // at 1000, so a byte-wide write would lose the high byte. The four-byte experience
                // starts at 100000, which is beyond a word.
                const qint64 value = b.width == 1 ? (n * 37 + 5) % 256 : b.width == 2 ? 1000 + n : 100000 + n;
                // Each entry carries the tab index c, so the helper can check that the box sits on
                // its own character's page.
                boxes.append({el(b.control, c), QLatin1String(b.label), c, b.offset + kStride * c, b.width, value});
                ++n;
            }
        f_.expectBoxesLandAtOffsets(*w, boxes, fixtures::patterned(kSize));
    }

    void signedValuesAreKeptAsStored()
    {
        QByteArray b = fixtures::patterned(kSize);
        // Both values are shown signed: 40000 in a word reads as 40000 - 65536 = -25536, and
        // 3000000000 in a long reads as 3000000000 - 4294967296 = -1294967296.
        bytes::writeWord(b, 0xA5EB + kStride, 40000);
        bytes::writeLong(b, 0xA5E7 + 2 * kStride, 3000000000u);
        auto w = open(b);
        QCOMPARE(w->fieldText(el("Text4", 1)), QStringLiteral("-25536"));
        QCOMPARE(w->fieldText(el("Text2", 2)), QStringLiteral("-1294967296"));
        w->setFieldText(el("Text1", 0), QStringLiteral("50"));
        // Saving after an unrelated edit must write those two values back byte for byte, so only
        // the level byte at 0xA5E6 changes.
        QVERIFY(w->save());
        bytes::writeByte(b, 0xA5E6, 50);
        QCOMPARE(fixtures::readFile(f_.file), b);
        // A minus sign can be typed.
        QCOMPARE(EditorFixture::typeInto(*w, el("Text3", 0), QStringLiteral("-5")), QStringLiteral("-5"));
    }

    void spriteIsANumberTypedIntoTheComboBox()
    {
        auto w = open();
        auto* combo = w->controlAs<QComboBox>(el("Combo1", 3));
        QVERIFY(combo && combo->isEditable());
        // The combo box is editable and has no entries, so the sprite is a number typed in; 300
        // does not fit its byte.
        QCOMPARE(combo->count(), 0);
        combo->setEditText(QStringLiteral("300"));
        QVERIFY(!w->save());
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("Sprite")));
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        // The refusal names the Sprite field and brings the fourth character's page, index 3, into
        // view, while the file stays as it was.
        QCOMPARE(w->pageInView(), 3);
    }

    void moneyFillUntilClickedBack()
    {
        auto w = open();
        auto* money = w->controlAs<QPushButton>(QStringLiteral("Command3"));
        QCOMPARE(money->text(), QStringLiteral("Max out Money!"));
        // The button lies outside the character pages.
        QVERIFY(!w->page(0)->isAncestorOf(money)); // below the tabs
        money->click();
        QByteArray expected = fixtures::patterned(kSize);
        bytes::writeLong(expected, 0xA444, 99999);
        // While armed, each save writes 99999 as a long at 0xA444 and 9999999 as a long at 0xA448.
        bytes::writeLong(expected, 0xA448, 9999999);
        // The file is put back to the pattern before each save. The second pass therefore shows
        // that the fill is applied on every save while armed, not just once.
        for (int save = 0; save < 2; ++save) {
            fixtures::writeFile(f_.dir(), QStringLiteral("eb.zst"), fixtures::patterned(kSize));
            f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // the file changed on disk: save anyway
            QVERIFY(w->save());
            QCOMPARE(fixtures::readFile(f_.file), expected);
        }
        // A second click disarms the fill and restores the caption, so the next save leaves the
        // restored file unchanged.
        money->click();
        QCOMPARE(money->text(), QStringLiteral("Max out Money!"));
        fixtures::writeFile(f_.dir(), QStringLiteral("eb.zst"), fixtures::patterned(kSize));
        f_.platform().yesNoAnswers.enqueue(MessageAnswer::Yes); // the file changed on disk: save anyway
        QVERIFY(w->save());
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
    }

    void aboutBoxLinesEndInACarriageReturn()
    {
        auto w = open();
        w->showAbout();
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("EarthBound Hacker"));
        // Lines are separated by carriage returns alone, with no line feed anywhere, unlike the
        // Final Fantasy III about box.
        QVERIFY(!f_.platform().lastMessage().contains(u'\n'));
        QVERIFY(f_.platform().lastMessage().endsWith(QStringLiteral("play it\r\r")));
    }
};

QB_TEST(EarthBoundTest)
#include "earthbound_test.moc"
