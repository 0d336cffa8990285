#include "editors/snes/lufia2.h"

#include "core/bytes.h"

namespace {

struct Character {
    const char* name;
    qint64 level;  // offset of the level byte; the record's other fields follow it
    int firstBox;  // number of its first text box
};

// Records lie 0xBE bytes apart; tabs and text boxes follow file order.
const Character kCharacters[] = {
    {"Maxim", 0x17CE, 3},  {"Selan", 0x188C, 8}, {"Guy", 0x194A, 13}, {"Artea", 0x1A08, 18},
    {"Tia", 0x1AC6, 23},   {"Dekar", 0x1B84, 28}, {"Lexis", 0x1C42, 33},
};

struct RecordField {
    const char* label;
    qint64 offset; // from the level byte
    bool word;     // signed 16-bit, low byte first; otherwise a byte
    qint32 max;
};

// In text box order: m, m + 1, ... m + 4.
const RecordField kRecord[] = {
    {"Level", 0x00, false, 99}, {"HP", 0x03, true, 999},     {"MP", 0x05, true, 99},
    {"Max HP", 0x17, true, 999}, {"Max MP", 0x19, true, 99},
};

// 9999999 as a 24-bit little-endian value.
const QByteArray kMaxedOut("\x7F\x96\x98", 3);

const QString kOnlyMaxOut = QStringLiteral("You can only max out =(");

} // namespace

EditorDescription lufiaIIDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("LufiaII");
    s.caption = QStringLiteral("Lufia II v1.01");
    s.settingsFile = QStringLiteral("Tamsk-LufiaIISaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("Lufia II");
    s.aboutCaption = QStringLiteral("Lufia II Hacker");
    s.aboutText = QStringLiteral("This program can only do Zsnes Savestate files so far\r\n"
                                 "I know how to do checksums now, but I don't want to\r\n"
                                 "make it an sram editor right now, maybe later.\r\n"
                                 "\r\n"
                                 "Well, this is my first savegame editor that has tabs\r\n");
    s.tabs = {QStringLiteral("General")};
    for (const Character& c : kCharacters)
        s.tabs << QLatin1String(c.name);

    s.statics = {
        {StaticRow::Kind::Label, QStringLiteral("Label1"), QStringLiteral("Lufia II"), 0},
        // Money and coins are never read: each row is its label, a box with fixed text, and
        // the button that arms the fill.
        {StaticRow::Kind::TextBox, QStringLiteral("Text1"), kOnlyMaxOut, 0, true, QStringLiteral("Money"), QStringLiteral("Label2")},
        {StaticRow::Kind::TextBox, QStringLiteral("Text2"), kOnlyMaxOut, 0, true, QStringLiteral("Coins"), QStringLiteral("Label3")},
    };
    int tab = 1;
    for (const Character& c : kCharacters) {
        for (int i = 0; i < 5; ++i) {
            const RecordField& f = kRecord[i];
            s.fields.append({QStringLiteral("Text%1").arg(c.firstBox + i),
                             QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(f.label)),
                             {c.level + f.offset}, f.word ? codec::word() : codec::byte(), f.max, tab});
        }
        ++tab;
    }
    s.arming = {
        {QStringLiteral("Command3"), QStringLiteral("Max out!"),
         [](QByteArray& image) { bytes::writeBytes(image, 0x169D, kMaxedOut); }, 0, {}, {}, false, QStringLiteral("Text1")},
        {QStringLiteral("Command4"), QStringLiteral("Max out!"),
         [](QByteArray& image) { bytes::writeBytes(image, 0x1768, kMaxedOut); }, 0, {}, {}, false, QStringLiteral("Text2")},
    };
    return s;
}
