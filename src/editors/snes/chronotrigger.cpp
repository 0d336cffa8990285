#include "editors/snes/chronotrigger.h"

#include "core/bytes.h"

#include <algorithm>
#include <set>

namespace {

struct Character {
    const char* name;
    qint64 base;     // start of the character's 16-byte record
    int firstBox;    // number of its first text box
    int tab;
};

// Records follow at a stride of 0x50 in file order; the boxes are numbered in tab order.
const Character kCharacters[] = {
    {"Chrono", 0x3216, 3, 1},  {"Marle", 0x3266, 15, 2}, {"Lucca", 0x32B6, 27, 3}, {"Robo", 0x3306, 63, 6},
    {"Frog", 0x3356, 51, 5},   {"Ayla", 0x33A6, 39, 4},  {"Magus", 0x33F6, 75, 7},
};

struct RecordField {
    const char* label;
    qint64 offset; // from the record's base
    bool word;
    qint32 max;
};

// In text box order: n, n + 1, ... n + 11.
const RecordField kRecord[] = {
    {"Level", 0xF, false, 99},   {"HP", 0x0, true, 999},      {"Max HP", 0x2, true, 999},
    {"MP", 0x4, true, 99},       {"Max MP", 0x6, true, 99},   {"Power", 0x8, false, 255},
    {"Stamina", 0x9, false, 255}, {"Speed", 0xA, false, 255}, {"Magic", 0xB, false, 255},
    {"Hit", 0xC, false, 255},    {"Evade", 0xD, false, 255},  {"Magic Defense", 0xE, false, 255},
};

QString box(int n)
{
    return QStringLiteral("Text%1").arg(n);
}

// Item numbers 1 upward into one byte each from 0x3013, skipping the numbers the game
// does not use as inventory items; stops once the counter passes 232 (after 200 items,
// at 0x30DA), leaving the rest of the slots as they were.
void maxOutItems(QByteArray& image)
{
    static const std::set<int> excluded = {27, 28, 29, 30, 42, 43, 44, 45, 58, 68, 69, 73, 74, 86, 87, 88,
                                           89, 90, 123, 148, 188, 222, 223, 224, 225, 226, 227, 228, 229, 230,
                                           231, 232};
    int item = 1;
    for (qint64 p = 0x3013; p <= 0x3104 && item <= 232;) {
        if (excluded.count(item)) {
            ++item;
            continue;
        }
        bytes::writeByte(image, p, quint8(item));
        ++item;
        ++p;
    }
    bytes::fill(image, 0x3113, 0x3204, 99);
}

void learnAllTechniques(QByteArray& image)
{
    bytes::fill(image, 0x344A, 0x3450, 0xFF);
    bytes::fill(image, 0x3451, 0x345F, 0xE0);
    bytes::fill(image, 0x3460, 0x3469, 0x80);
}

} // namespace

EditorDescription chronoTriggerDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("CTrigger");
    s.caption = QStringLiteral("Chrono Trigger v1.14");
    s.settingsFile = QStringLiteral("Tamsk-ChronoTriggerSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("Chrono Trigger");
    s.aboutCaption = QStringLiteral("Chrono Trigger Hacker");
    s.aboutText = QStringLiteral("This program can only do Zsnes Savestate files so far\r\n"
                                 "It can edit Money, Points, HP, MP, and Stats, I'm gonna\r\n"
                                 "add an Item Editor soon, just thinking of how it'll look.\r\n"
                                 "I tried to do a checksum for this, but I can't figure it\r\n"
                                 "out right now =(.  I will get some help soon, hopefully.\r\n"
                                 "\r\n"
                                 "Well, this is my second savegame editor that has tabs\r\n");
    s.tabs = {QStringLiteral("General"), QStringLiteral("Chrono"), QStringLiteral("Marle"), QStringLiteral("Lucca"),
              QStringLiteral("Ayla"),    QStringLiteral("Frog"),   QStringLiteral("Robo"),  QStringLiteral("Magus")};

    s.statics = {{StaticRow::Kind::Label, QStringLiteral("Label1"), QStringLiteral("Chrono Trigger"), 0}};
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Money"), {0x3866}, codec::unsignedWord(), 65535, 0, QStringLiteral("Label2")},
        {QStringLiteral("Text2"), QStringLiteral("Points"), {0x10C65}, codec::byte(), 200, 0, QStringLiteral("Label3")},
    };
    for (const Character& c : kCharacters) {
        for (int i = 0; i < 12; ++i) {
            const RecordField& f = kRecord[i];
            s.fields.append({box(c.firstBox + i), QStringLiteral("%1 %2").arg(QLatin1String(c.name), QLatin1String(f.label)),
                             {c.base + f.offset}, f.word ? codec::unsignedWord() : codec::byte(), f.max, c.tab});
        }
    }
    // Text1 to Text86 in ascending order, as the boxes are read.
    std::stable_sort(s.fields.begin(), s.fields.end(), [](const FieldRow& a, const FieldRow& b) {
        return a.control.mid(4).toInt() < b.control.mid(4).toInt();
    });

    s.arming = {
        {QStringLiteral("Command3"), QStringLiteral("All / Max out Items!"), maxOutItems},
        {QStringLiteral("Command4"), QStringLiteral("All Magic!!"), learnAllTechniques},
    };
    return s;
}
