/*
 * Describes the Mega Man 9 editor: a lives byte, a bolts word, eleven weapon check boxes and one
 * armed strength refill. The weapon rows are generated from kWeapons in table order, so the
 * position of a weapon in that table picks its check box. The buster check box is a static row,
 * not a field, and the refill is an arming row whose lambda edits the image directly.
 */
#include "editors/snes/megaman9.h"

#include "core/bytes.h"

namespace {

// One weapon's check box caption and the offset of the single byte that says whether it is owned.
struct Weapon {
    const char* caption;
    qint64 offset;
};

// Check2 to Check12: a weapon is owned for any byte but 0; owning writes 0xFF, not owning 0.
const Weapon kWeapons[] = {
    {"Copy Vision", 0x17A3}, {"W Burner", 0x179B},   {"Lightning Bolt", 0x1797}, {"Memory Card", 0x179D},
    {"Beat", 0x17A7},        {"Ice Wall", 0x179F},   {"Super Drill", 0x1795},    {"Remote Mine", 0x1799},
    {"Thunder Blade", 0x17A1}, {"R Search", 0x17A5}, {"Eddie", 0x17A9},
};

} // namespace

// Builds a new description on every call; nothing is cached.
EditorDescription megaMan9Description()
{
    EditorDescription s;
    s.windowName = QStringLiteral("MegaMan9");
    s.caption = QStringLiteral("Mega Man 9 (Rockman & Fort\u00e9) v1.0");
    s.settingsFile = QStringLiteral("Tamsk-MegaMan9SaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.hasLimit = false;
    s.keyFilter = false; // bolts are a signed word
    s.savedCaption = QStringLiteral("Mega Man 9");
    // The window's own buttons: Command2 saves, Command3 cancels.
    s.saveControl = QStringLiteral("Command2");
    s.saveCaption = QStringLiteral("Save");
    s.cancelControl = QStringLiteral("Command3");
    s.aboutMenuCaption = QStringLiteral("&About");
    s.aboutCaption = QStringLiteral("Mega Man 9");
    s.aboutText = QStringLiteral("This game is so hard! If I didn't\r"
                                 "make an editor for this game, I never\r"
                                 "would of beat it!  I had to keep on  \r"
                                 "refilling my strength.  I might make \r"
                                 "it so that it will work with Zero too.\r"
                                 "Later, that is.\r"
                                 "\r");

    // Lives is one byte at 0x1791; bolts uses the word codec, two bytes from 0x17AF. Neither box
    // has a maximum.
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Lives"), {0x1791}, codec::byte(), std::nullopt, 0, QStringLiteral("Label1")},
        {QStringLiteral("Text2"), QStringLiteral("Bolts"), {0x17AF}, codec::word(), std::nullopt, 0, QStringLiteral("Label2")},
    };
    // Starts at 2 because Check1 is the grayed buster, so Copy Vision lands on Check2 and Eddie,
    // the eleventh entry, on Check12.
    int box = 2;
    for (const Weapon& w : kWeapons)
        s.fields.append({QStringLiteral("Check%1").arg(box++), QLatin1String(w.caption), {w.offset},
                         codec::checkNonZero(0xFF, 0x00), std::nullopt});
    // The buster is always there: shown grayed, never read or written.
    s.statics = {{StaticRow::Kind::GrayedCheckBox, QStringLiteral("Check1"), QStringLiteral("R. Buster"), 0, false, {}, {},
                  QStringLiteral("Text2")}};
    // The Command1 row's lambda writes 0x1C to offset 0x1842 of the image when the armed fill is
    // applied; the strength byte is not shown as a field.
    s.arming = {
        {QStringLiteral("Command1"), QStringLiteral("Refill Strength"),
         [](QByteArray& image) { bytes::writeByte(image, 0x1842, 0x1C); }},
    };
    return s;
}
