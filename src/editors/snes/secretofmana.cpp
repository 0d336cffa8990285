#include "editors/snes/secretofmana.h"

#include "core/bytes.h"

namespace {

struct Character {
    const char* name;
    qint64 level;   // offset of the level byte; the record's other fields follow it
    int firstBox;   // number of its first text box
    int levelBytes; // length of its run of weapon and magic levels at level + 0x3F
    const char* armingButton;
};

// Records lie 0x200 bytes apart.
const Character kCharacters[] = {
    {"Hero", 0xED94, 2, 4, "Command3"},
    {"Girl", 0xEF94, 13, 8, "Command4"},
    {"Sprite", 0xF194, 24, 8, "Command5"},
};

constexpr qint64 kLevelBytes = 0x3F; // from the level byte
constexpr quint8 kLevel8 = 0x88;

struct RecordField {
    const char* label;
    qint64 offset; // from the level byte
    bool word;     // signed 16-bit, low byte first; otherwise a byte
    qint32 max;
};

// In text box order: n, n + 1, ... n + 10.
const RecordField kRecord[] = {
    {"Level", 0x00, false, 99},        {"HP", 0x01, true, 999},          {"MP", 0x05, false, 99},
    {"Strength", 0x07, false, 99},     {"Agility", 0x08, false, 99},     {"Constitution", 0x09, false, 99},
    {"Intelligence", 0x0A, false, 99}, {"Wisdom", 0x0B, false, 99},      {"Attack", 0x17, true, 999},
    {"Defense", 0x24, true, 999},      {"Magic Defense", 0x27, true, 999},
};

} // namespace

EditorDescription secretOfManaDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("SOM");
    s.caption = QStringLiteral("Secret of Mana v1.0");
    s.settingsFile = QStringLiteral("Tamsk-SecretOfManaSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("Secret of Mana");
    s.aboutCaption = QStringLiteral("Secret of Mana Hacker");
    s.aboutText = QStringLiteral("This is a Secret of Mana Editor.  It might not work\r\n"
                                 "because I made this editor when I was playing the  \r\n"
                                 "game without sound.  I was listening to mp3's at the\r\n"
                                 "time.  So, if it doesn't work, sorry =(.\r\n"
                                 "\r\n");
    s.tabs = {QStringLiteral("General"), QStringLiteral("Hero"), QStringLiteral("Girl"), QStringLiteral("Sprite")};

    s.statics = {{StaticRow::Kind::Label, QStringLiteral("Label1"), QStringLiteral("Secret of Mana"), 0}};
    // Signed 32-bit, low byte first; digits only, never clamped.
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Money"), {0xD87D}, codec::longInt(), std::nullopt, 0, QStringLiteral("Label2")},
    };
    int tab = 1;
    for (const Character& c : kCharacters) {
        for (int i = 0; i < 11; ++i) {
            const RecordField& f = kRecord[i];
            s.fields.append({QStringLiteral("Text%1").arg(c.firstBox + i),
                             QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(f.label)),
                             {c.level + f.offset}, f.word ? codec::word() : codec::byte(), f.max, tab});
        }
        const qint64 first = c.level + kLevelBytes;
        const qint64 last = first + c.levelBytes - 1;
        s.arming.append({QLatin1String(c.armingButton),
                         QStringLiteral("%1 - Level 8 Magic and Weapons").arg(QLatin1String(c.name)),
                         [first, last](QByteArray& image) { bytes::fill(image, first, last, kLevel8); }});
        ++tab;
    }
    return s;
}
