#include "editors/nes/finalfantasy1.h"

#include "core/fieldids.h"

namespace {

// Digits take codes 0x80 to 0x89, capitals 0x8A to 0xA3 and small letters 0xA4 to 0xBD, with
// punctuation after them. For example, 'C' is 0x8A + 2 = 0x8C and 'c' is 0xA4 + 2 = 0xA6.
LetterTable makeLetters()
{
    LetterTable t;
    for (int i = 0; i < 10; ++i)
        t.entries.append({quint8(0x80 + i), QString(QChar(u'0' + i))});
    for (int i = 0; i < 26; ++i) {
        t.entries.append({quint8(0x8A + i), QString(QChar(u'A' + i))});
        t.entries.append({quint8(0xA4 + i), QString(QChar(u'a' + i))});
    }
    t.entries += {{0xBE, QStringLiteral("'")}, {0xBF, QStringLiteral(",")}, {0xC0, QStringLiteral(".")},
                  {0xC2, QStringLiteral("-")}, {0xC3, QStringLiteral("**")}, {0xC4, QStringLiteral("!")},
                  {0xC5, QStringLiteral("?")}};
    t.unknownText = QStringLiteral(" ");
    t.pad = 0xFF;
    return t;
}

// The class names as the game's editor spells them.
// Built when first asked for, not as the program starts: every command starts it.
NameTable classTable()
{
    return {
        {{0, "Fighter"}, {1, "Thief"}, {2, "Monk"}, {3, "Red Sorceror"}, {4, "White Sorceror"}, {5, "Black Sorceror"},
         {6, "Knight"}, {7, "Ninja"}, {8, "Super Monk"}, {9, "Red Mage"}, {10, "White Mage"}, {11, "Back Mage"}},
        QString(),
        0,
    };
}

// Selects the codec in codecOf. Level is the only kind that changes the value on the way in and
// out.
enum class Kind { Class, Name, Byte, Word, Level };

// One box of a character tab; the same entry is repeated on every tab with a different record
// base.
struct RecordField {
    const char* control; // designer name of the control array
    const char* label;
    qint64 offset;       // within the character's record
    Kind kind;
};

// In the order the boxes stand: the "General" frame, then the "Stats" frame.
const RecordField kRecord[] = {
    {"Text1", "Name", 0x02, Kind::Name},
    {"Text2", "HP", 0x0A, Kind::Word},
    // Captioned "/" between the two hit point boxes, which stand on one line.
    {"Text3", "Max HP", 0x0C, Kind::Word},
    {"Text4", "EXP", 0x07, Kind::Word},
    {"Combo1", "Class", 0x00, Kind::Class},
    {"Text5", "Level", 0x26, Kind::Level}, // stored one lower than shown
    {"Text6", "Next Level", 0x16, Kind::Byte},
    {"Text7", "Strength", 0x10, Kind::Byte},
    {"Text8", "Speed", 0x11, Kind::Byte},
    {"Text9", "Intelligence", 0x12, Kind::Byte},
    {"Text10", "Stamina", 0x13, Kind::Byte},
    {"Text11", "Luck", 0x14, Kind::Byte},
    {"Text12", "Damage", 0x20, Kind::Byte},
    {"Text13", "Hit %", 0x21, Kind::Byte},
    {"Text14", "Absorb", 0x22, Kind::Byte},
    {"Text15", "Evade %", 0x23, Kind::Byte},
};

// Four records of 0x40 bytes.
constexpr qint64 kFirstRecord = 0x100;
// Record c starts at 0x100 + 0x40 * c. The fourth character's record is therefore at 0x1C0, and
// its level byte at 0x1C0 + 0x26 = 0x1E6.
constexpr qint64 kRecordSize = 0x40;
constexpr int kCharacters = 4;

// A control-array element name, such as Frame1(0) for the first tab.
QString element(const QString& base, int index)
{
    return QStringLiteral("%1(%2)").arg(base).arg(index);
}

// Names are four letters long. Byte breaks out of the switch to the plain byte codec, as would any
// new kind without its own case.
Codec codecOf(Kind kind)
{
    switch (kind) {
    case Kind::Class: return codec::nameTable(ModFFI::classes());
    case Kind::Name: return codec::letters(ModFFI::letters(), 4);
    case Kind::Word: return codec::word();
    case Kind::Level: return codec::bytePlusOne();
    case Kind::Byte: break;
    }
    return codec::byte();
}

} // namespace

namespace ModFFI {

// The function-local static is created once, on the first call; every later caller shares the same
// table.
std::shared_ptr<const LetterTable> letters()
{
    static const auto table = std::make_shared<const LetterTable>(makeLetters());
    return table;
}

std::shared_ptr<const NameTable> classes()
{
    static const auto table = std::make_shared<const NameTable>(classTable());
    return table;
}

QString WhichLetter(quint8 code)
{
    return letters()->textOf(code);
}

// Looks the code up in the shared class table.
QString WhichClass(int code)
{
    return classes()->nameOf(code);
}

int SaveClassByte(const QString& name)
{
    // Falls back to the table's unknownCode when the name has no code.
    return classes()->codeOf(name).value_or(classes()->unknownCode);
}

// Built anew on each call, with None first.
QStringList spellNames()
{
    return {QStringLiteral("None"),    QStringLiteral("Cure"),  QStringLiteral("Dia"),
            QStringLiteral("Protect"), QStringLiteral("Blink"), QStringLiteral("Fire"),
            QStringLiteral("Sleeper"), QStringLiteral("Shape"), QStringLiteral("Thunder")};
}

} // namespace ModFFI

EditorDescription finalFantasyIDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("FFI");
    s.caption = QStringLiteral("Final Fantasy I v1.0");
    s.settingsFile = QStringLiteral("Tamsk-FinalFantasyISaveGameEditor.cfg");
    s.filter = {QStringLiteral("Nesticle Savestates (*.sta)"), QStringLiteral("*.st*")};
    s.keyFilter = false; // no maxima either: Limit only toggles its check mark
    s.savedCaption = QStringLiteral("Final Fantasy I");
    s.aboutCaption = QStringLiteral("Final Fantasy I");
    s.aboutText = QStringLiteral("This program can only do Zsnes Savestate files so far\r\n"
                                 "It does: Level, HP, AP, Strength, Stanima, Agility,\r\n"
                                 "Offense, Defense, Vigor, Wisdom, and Luck.\r\n"
                                 "I will add a money editor later.  Maybe Item Editor!\r\n"
                                 "\r\n"
                                 "all my programming needs.\r\n"
                                 "\r\n");
    // Offsets are places in a Nesticle savestate, which starts with the battery RAM;
    // Nestopia's, FCEUX's and RetroArch's states are opened through it.
    s.machine = fileadapters::Machine::Nes;
    s.nativeFormat = fileadapters::NativeFormat::NesticleState;
    // One pass per character: add its tab, its two frame labels and its sixteen fields, all on
    // page c.
    for (int c = 0; c < kCharacters; ++c) {
        const QString tab = QStringLiteral("Character %1").arg(c + 1);
        s.tabs << tab;
        s.statics.append({StaticRow::Kind::Label, element(QStringLiteral("Frame1"), c), QStringLiteral("General"), c});
        s.statics.append({StaticRow::Kind::Label, element(QStringLiteral("Frame2"), c), QStringLiteral("Stats"), c,
                          true, {}, {}, element(QStringLiteral("Text6"), c)});
        // The base of record c; each field adds its own offset to it.
        const qint64 record = kFirstRecord + kRecordSize * c;
        for (const RecordField& f : kRecord) {
            const QString label = QLatin1String(f.label);
            // The control name carries the tab index: Text2(3) is the fourth character's HP.
            FieldRow row{element(QLatin1String(f.control), c), label, {record + f.offset}, codecOf(f.kind), std::nullopt, c};
            // Ids use the tab slug, so the same label on different characters gives different ids.
            row.id = fieldids::slug(tab) + u'.' + fieldids::slug(label);
            s.fields.append(row);
        }
    }
    return s;
}
