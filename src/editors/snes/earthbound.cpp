#include "editors/snes/earthbound.h"

#include "core/bytes.h"
#include "core/fieldids.h"

namespace {

constexpr qint64 kRecordSize = 0x5F;
constexpr int kCharacters = 4;

struct RecordField {
    const char* control;
    const char* label;
    const char* id;  // command-line name within the character
    qint64 offset;   // for the first character
    int width;       // 1, 2 or 4 bytes, signed
};

// In the order of the tab's boxes. Each HP and PP pair shows the current value left of
// the maximum.
const RecordField kRecord[] = {
    {"Text1", "Level", "level", 0xA5E6, 1},       {"Text2", "Experience", "experience", 0xA5E7, 4},
    {"Text3", "HP", "hp", 0xA628, 2},             {"Text4", "Max HP", "max-hp", 0xA5EB, 2},
    {"Text5", "PP", "pp", 0xA62E, 2},             {"Text6", "Max PP", "max-pp", 0xA5ED, 2},
    {"Text7", "Offense", "offense", 0xA5FD, 1},   {"Text8", "Defense", "defense", 0xA5FE, 1},
    {"Text9", "Speed", "speed", 0xA5FF, 1},       {"Text10", "Guts", "guts", 0xA600, 1},
    {"Text11", "Luck", "luck", 0xA601, 1},        {"Text12", "Vitality", "vitality", 0xA602, 1},
    {"Text13", "IQ", "iq", 0xA603, 1},            {"Combo1", "Sprite", "sprite", 0xA49A, 1},
};

Codec codecOf(int width)
{
    return width == 1 ? codec::byte() : width == 2 ? codec::word() : codec::longInt();
}

void maxOutMoney(QByteArray& image)
{
    bytes::writeLong(image, 0xA444, 99999);
    bytes::writeLong(image, 0xA448, 9999999);
}

} // namespace

EditorDescription earthBoundDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("EarthBound");
    s.caption = QStringLiteral("EarthBound v1.0");
    s.settingsFile = QStringLiteral("Tamsk-EarthBoundSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.hasLimit = false;
    s.keyFilter = false; // values are signed: a box takes a minus sign
    s.savedCaption = QStringLiteral("EarthBound Hacker");
    s.aboutCaption = QStringLiteral("EarthBound Hacker");
    // Lines end in a carriage return alone.
    s.aboutText = QStringLiteral("This was a request.  I haven't tested it much, but it\r"
                                 "should work.  This editor was made possible because of\r"
                                 "like the graphics in this game, so I'm not gonna play it\r"
                                 "\r");

    for (int c = 0; c < kCharacters; ++c) {
        const QString tab = QStringLiteral("Character %1").arg(c + 1);
        s.tabs << tab;
        for (const RecordField& f : kRecord) {
            FieldRow row{QStringLiteral("%1(%2)").arg(QLatin1String(f.control)).arg(c), QLatin1String(f.label),
                         {f.offset + kRecordSize * c}, codecOf(f.width), std::nullopt, c};
            // Every tab is a character, the first one included.
            row.id = fieldids::slug(tab) + u'.' + QLatin1String(f.id);
            // The sprite is a number typed into a combo box without a list.
            row.inComboBox = qstrcmp(f.control, "Combo1") == 0;
            s.fields.append(row);
        }
    }
    // Below the tabs, with Save! and Cancel.
    s.arming = {{QStringLiteral("Command3"), QStringLiteral("Max out Money!"), maxOutMoney, -1}};
    return s;
}
