#include "editors/snes/magicknightrayearth.h"


namespace {

// Record r starts at 0x19EE + 0x45 * r; its fields lie on both sides of that base.
constexpr qint64 recordBase(int r)
{
    return 0x19EE + 0x45 * r;
}

struct Character {
    const char* tab;
    int record;   // record 3 belongs to no one shown here
    int firstBox; // number of its first text box
};

const Character kCharacters[] = {
    {"Hikaru", 0, 2}, {"Umi", 1, 15}, {"Fuu", 2, 28}, {"Acosta", 4, 41}, {"Caldina", 6, 54}, {"Lafarga", 5, 67},
};

struct RecordField {
    const char* label;
    qint64 offset; // from the record's base
    bool word;
};

// In text box order: n, n + 1, ... n + 12. HP, MP and their maxima lie before the base.
// Each character has a panel of its own, so the labels do not repeat its name; the
// maxima are labelled by name since every box stands on its own row.
const RecordField kRecord[] = {
    {"Level", 0x00, false},  {"Level Up Exp", 0x01, true}, {"HP", -0x08, true},      {"Max HP", -0x06, true},
    {"MP", -0x04, true},     {"Max MP", -0x02, true},      {"Attack", 0x03, true},   {"Defense", 0x05, true},
    {"Power", 0x07, false},  {"Stamina", 0x08, false},     {"Agility", 0x09, false}, {"Wisdom", 0x0A, false},
    {"Will", 0x0B, false},
};

} // namespace

EditorDescription magicKnightRayearthDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("MagicKnightRayearth");
    s.caption = QStringLiteral("Magic Knight Rayearth v1.01");
    s.settingsFile = QStringLiteral("Tamsk-MagicKnightRayearthSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("Magic Knight Rayearth");
    s.aboutCaption = QStringLiteral("Magic Knight Rayearth Hacker");
    s.aboutText = QStringLiteral("This program can only do Zsnes Savestate files so far\r\n"
                                 "It can edit Money, Points, HP, MP, and Stats.\r\n"
                                 "\r\n");
    s.tabs = {QStringLiteral("General")};
    for (const Character& c : kCharacters)
        s.tabs << QLatin1String(c.tab);
    s.statics = {{StaticRow::Kind::Label, QStringLiteral("Label1"), QStringLiteral("Magic Knight Rayearth"), 0}};

    // Words are shown unsigned (UnsignedWord) and written with PutWord. No box has a
    // maximum: the Limit item only toggles its check mark.
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Money"), {0x199D}, codec::unsignedWord(), std::nullopt, 0, QStringLiteral("Label2")},
    };
    int tab = 1;
    for (const Character& c : kCharacters) {
        int box = c.firstBox;
        for (const RecordField& f : kRecord) {
            // Every character's bytes are written, not only the first three characters'.
            s.fields.append({QStringLiteral("Text%1").arg(box++),
                             QLatin1String(f.label),
                             {recordBase(c.record) + f.offset}, f.word ? codec::unsignedWord() : codec::byte(),
                             std::nullopt, tab});
        }
        ++tab;
    }

    // The boxes take any key; what cannot be stored is refused when saving.
    s.keyFilter = false;
    return s;
}
