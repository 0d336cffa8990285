#include "editors/snes/seventhsaga.h"

#include <optional>

namespace {

struct Character {
    const char* name;
    qint64 level;  // offset of the level byte; the record's other fields follow it
    int firstBox;  // number of its first text box
    int tab;
};

// The two records lie 0x60 bytes apart. The money (0x29EB, four bytes) sits inside the
// hero's record, between its experience and its "Guard" word at 0x29EF.
const Character kCharacters[] = {
    {"Hero", 0x29D5, 2, 1},
    {"Partner", 0x2A35, 12, 2},
};

struct RecordField {
    const char* label;
    qint64 offset;              // from the level byte
    bool word;                  // 16-bit, low byte first, shown through UnsignedWord; otherwise a byte
    std::optional<qint32> max;  // only the experience boxes are clamped
};

// In text box order: m, m + 1, ... m + 9.
const RecordField kRecord[] = {
    {"Level", 0x00, false, std::nullopt}, {"EXP", 0x13, true, 65535},
    {"HP", 0x02, true, std::nullopt},     {"Max HP", 0x04, true, std::nullopt},
    {"MP", 0x06, true, std::nullopt},     {"Max MP", 0x08, true, std::nullopt},
    {"Power", 0x0A, true, std::nullopt},  {"Guard", 0x1A, true, std::nullopt},
    {"Magic", 0x0C, false, std::nullopt}, {"Speed", 0x0D, false, std::nullopt},
};

} // namespace

EditorDescription seventhSagaDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("SeventhSaga");
    s.caption = QStringLiteral("7th Saga v1.0");
    s.settingsFile = QStringLiteral("Tamsk-7thSagaSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("7th Saga");
    s.aboutCaption = QStringLiteral("7th Saga Hacker");
    s.aboutText = QStringLiteral("This is a 7th Saga Editor!  It might be able to do\r\n"
                                 "magic later on, I'm not doing it right now cause it\r\n"
                                 "takes kinda long to see what magic each value does.\r\n"
                                 "This game is pretty cool, I will probably add more!\r\n"
                                 "\r\n");
    s.tabs = {QStringLiteral("General"), QStringLiteral("Hero"), QStringLiteral("Partner")};

    s.statics = {{StaticRow::Kind::Label, QStringLiteral("Label1"), QStringLiteral("7th Saga"), 0}};
    // Signed 32-bit, low byte first; no maximum.
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Money"), {0x29EB}, codec::longInt(), std::nullopt, 0, QStringLiteral("Label2")},
    };
    // No two fields share a byte, so the order in which a save writes them (money, the
    // bytes, then the words) cannot change the result; they are listed in box order.
    for (const Character& c : kCharacters) {
        for (int i = 0; i < 10; ++i) {
            const RecordField& f = kRecord[i];
            s.fields.append({QStringLiteral("Text%1").arg(c.firstBox + i),
                             QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(f.label)),
                             {c.level + f.offset}, f.word ? codec::unsignedWord() : codec::byte(), f.max, c.tab});
        }
    }
    return s;
}
