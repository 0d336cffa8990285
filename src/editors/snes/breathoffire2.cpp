#include "editors/snes/breathoffire2.h"

#include <iterator>

namespace {

// Slots lie 0x40 bytes apart, from the first slot's level byte at 0x5DFA; slot i has the
// text boxes 13 * i + 1 to 13 * i + 13.
constexpr qint64 kFirstSlot = 0x5DFA;
constexpr qint64 kSlotStride = 0x40;
constexpr int kSlots = 4;

struct RecordField {
    const char* label;
    qint64 offset; // from the slot's level byte
    bool word;     // 16-bit, low byte first, shown through UnsignedWord; otherwise a byte
    qint32 max;
};

// In text box order: m, m + 1, ... m + 12. The game's own spelling "Stanima" is what the
// label shows.
const RecordField kRecord[] = {
    {"Level", 0x00, false, 99},     {"HP", 0x01, true, 999},        {"Max HP", 0x03, true, 999},
    {"AP", 0x05, true, 999},        {"Max AP", 0x07, true, 999},    {"Strength", 0x0A, false, 255},
    {"Stanima", 0x0B, false, 255},  {"Agility", 0x0C, false, 255},  {"Offense", 0x1B, true, 999},
    {"Defense", 0x1D, true, 999},   {"Vigor", 0x1F, true, 999},     {"Wisdom", 0x21, false, 255},
    {"Luck", 0x22, false, 255},
};
constexpr int kRecordFields = int(std::size(kRecord));

} // namespace

EditorDescription breathOfFireIIDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("BOFII");
    s.caption = QStringLiteral("Breath of Fire II v1.01");
    s.settingsFile = QStringLiteral("Tamsk-BreathOfFireIISaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("Breath of Fire II");
    s.aboutCaption = QStringLiteral("Breath of Fire II Hacker");
    s.aboutText = QStringLiteral("This program can only do Zsnes Savestate files so far\r\n"
                                 "It does: Level, HP, AP, Strength, Stanima, Agility,\r\n"
                                 "Offense, Defense, Vigor, Wisdom, and Luck.\r\n"
                                 "I will add a money editor later.  Maybe Item Editor!\r\n"
                                 "\r\n");

    // No two fields share a byte, so the order in which a save writes them (the game's
    // bytes before its words) cannot change the result; they are listed in box order.
    for (int slot = 0; slot < kSlots; ++slot) {
        const QString name = QStringLiteral("Character %1").arg(slot + 1);
        s.tabs << name;
        for (int i = 0; i < kRecordFields; ++i) {
            const RecordField& f = kRecord[i];
            s.fields.append({QStringLiteral("Text%1").arg(slot * kRecordFields + i + 1),
                             QStringLiteral("%1 %2").arg(name, QLatin1String(f.label)),
                             {kFirstSlot + slot * kSlotStride + f.offset},
                             f.word ? codec::unsignedWord() : codec::byte(), f.max, slot});
        }
    }
    return s;
}
