/*
 * Describes the Shadowrun editor: one byte field for each kAttributes entry, numbered Text1 to
 * Text21 in table order and each capped at its own maximum, plus an armed button that fills the
 * nuyen bytes.
 */
#include "editors/genesis/shadowrun.h"

#include "core/bytes.h"

namespace {

// One attribute byte. offset is an absolute place in the savestate, and max is the highest value
// the field accepts.
struct Attribute {
    const char* label;
    qint64 offset;
    qint32 max;
};

// Text1 to Text21 in order. 0x25F5 and 0x25FE lie between them and are not edited.
const Attribute kAttributes[] = {
    {"Body", 0x25EF, 12},         {"Quickness", 0x25F0, 12},  {"Strength", 0x25F1, 12},
    {"Charisma", 0x25F2, 12},     {"Intelligence", 0x25F3, 12}, {"Willpower", 0x25F4, 12},
    {"Essence", 0x25F6, 12},      {"Magic", 0x25F7, 12},      {"Sorcery", 0x25F8, 12},
    {"Firearms", 0x25F9, 12},     {"  Pistols", 0x25FA, 13},  {"  SMGs", 0x25FB, 13},
    {"  Shotguns", 0x25FC, 13},   {"Combat", 0x25FD, 12},     {"Throwing", 0x25FF, 12},
    {"Computer", 0x2600, 12},     {"Biotech", 0x2601, 12},    {"Electronics", 0x2602, 12},
    {"Reputation", 0x2603, 12},   {"Negotiation", 0x2604, 12}, {"Karma", 0x2605, 255},
};

// The nuyen: three bytes, all set.
void aLotOfNuyen(QByteArray& image)
{
    bytes::fill(image, 0x12077, 0x12079, 0xFF);
}

} // namespace

// No tabs or pages: every field sits on page 0, and offsets are absolute places in the Genecyst
// savestate.
EditorDescription shadowrunDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("Shadowrun");
    s.caption = QStringLiteral("Shadowrun v1.0");
    s.settingsFile = QStringLiteral("Tamsk-Shadowrun.cfg");
    s.filter = {QStringLiteral("Genecyst Savestates (*.zs0)"), QStringLiteral("*.gs*")};
    s.nativeFormat = fileadapters::NativeFormat::GenecystState;
    s.machine = fileadapters::Machine::Genesis;
    s.keyFilter = false; // the boxes take any key; what a byte cannot hold is refused on saving
    s.savedCaption = QStringLiteral("Shadowrun");
    s.aboutMenuCaption = QStringLiteral("&About");
    s.aboutCaption = QStringLiteral("Shadowrun Hacker");
    s.aboutText = QStringLiteral("This game looks pretty cool.  I probably won't\r\n"
                                 "play it anymore though.  So far, it can edit your\r\n"
                                 "Money and stats.  I played as the Shaman, so I'm\r\n"
                                 "not sure if it works with any other characters.\r\n"
                                 "(like the people you select at the very first)\r\n"
                                 "\r\n");
    // n pairs each box with its label, so kAttributes' order decides which control edits which
    // byte. Inserting a row renumbers every control after it.
    int n = 1;
    for (const Attribute& a : kAttributes) {
        // The maximum comes from the table: 255, the whole byte, for Karma; 13 for the three
        // firearm specialties; 12 for the rest.
        s.fields.append({QStringLiteral("Text%1").arg(n), QLatin1String(a.label), {a.offset}, codec::byte(), a.max, 0,
                         QStringLiteral("Label%1").arg(n)});
        ++n;
    }
    // Command3, captioned "A Lot of Nuyen!", is the armed action; aLotOfNuyen receives the file
    // image to change.
    s.arming = {{QStringLiteral("Command3"), QStringLiteral("A Lot of Nuyen!"), aLotOfNuyen}};
    return s;
}
