#include "editors/snes/talesofphantasia.h"

namespace {

struct Character {
    const char* name;
    qint64 base;  // start of the character's record; records lie 0x100 apart
    int firstBox; // number of its first text box
};

const Character kCharacters[] = {
    {"Hero", 0x76DF, 2},
    {"Mint", 0x77DF, 7},
    {"Klarth", 0x78DF, 12},
};

struct RecordField {
    const char* label;
    qint64 offset; // from the record's base
    bool word;
    qint32 max;
};

// In text box order. The window shows HP before Max HP, but the record stores Max HP
// first (base + 0) and HP after it (base + 4).
const RecordField kRecord[] = {
    {"Level", 0x0C, false, 99},
    {"HP", 0x04, true, 9999},
    {"Max HP", 0x00, true, 9999},
    {"MP", 0x0A, true, 999},
    {"Max MP", 0x06, true, 999},
};

} // namespace

EditorDescription talesOfPhantasiaDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("Tales");
    s.caption = QStringLiteral("Tales of Phantasia v1.0");
    s.settingsFile = QStringLiteral("Tamsk-TalesofPhantasiaSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("Tales of Phantasia");
    s.aboutCaption = QStringLiteral("Tales of Phantasia Hacker");
    s.aboutText = QStringLiteral("This is for the non-fully translated version of Tales\r\n"
                                 "Phantasia.  I didn't get very far in this game, cause\r\n"
                                 "I don't want to until there's a full translation.  This\r\n"
                                 "editor can't do much right now, I don't want to get too\r\n"
                                 "too attached to it.  If I make this one fully, it might\r\n"
                                 "not work with the english translation =(\r\n"
                                 "\r\n");
    s.tabs = {QStringLiteral("General"), QStringLiteral("Hero"), QStringLiteral("Mint"), QStringLiteral("Klarth")};
    s.statics = {{StaticRow::Kind::Label, QStringLiteral("Label1"), QStringLiteral("Tales of Phantasia"), 0}};

    // Gald is a signed 32-bit value and has no typing maximum.
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Gald"), {0x20C6}, codec::longInt(), std::nullopt, 0, QStringLiteral("Label2")},
    };
    int tab = 1;
    for (const Character& c : kCharacters) {
        int box = c.firstBox;
        for (const RecordField& f : kRecord) {
            s.fields.append({QStringLiteral("Text%1").arg(box++),
                             QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(f.label)),
                             {c.base + f.offset}, f.word ? codec::word() : codec::byte(), f.max, tab});
        }
        ++tab;
    }
    return s;
}
