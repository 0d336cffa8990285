#include "editors/snes/kingofdragons.h"

namespace {

struct PlayerField {
    const char* label;
    qint64 offset; // player 1's; player 2's lies 0x100 further on
    bool storedOneLower;
    qint32 max;
};

// Top to bottom in each player's frame.
const PlayerField kFields[] = {
    {"Lives", 0x17FF, false, 9},
    {"Level", 0x17B7, true, 99},
    {"Weapon", 0x1801, true, 8},
    {"Shield", 0x1803, true, 8},
};

} // namespace

EditorDescription kingOfDragonsDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("TKOD");
    s.caption = QStringLiteral("The King of Dragons v1.01");
    s.settingsFile = QStringLiteral("Tamsk-TheKingOfDragonsSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    // No Limit item: every typed change is clamped to the box's maximum.
    s.hasLimit = false;
    s.keyFilter = false;
    s.savedCaption = QStringLiteral("King of Dragons");
    s.aboutText.clear(); // no Help menu

    // Player 1's labels are Label1 to Label4 top to bottom, player 2's Label8 down to Label5.
    for (int player = 0; player < 2; ++player) {
        int i = 0;
        for (const PlayerField& f : kFields) {
            const int box = 4 * player + i + 1;
            const int label = player == 0 ? i + 1 : 8 - i;
            s.fields.append({QStringLiteral("Text%1").arg(box),
                             QStringLiteral("Player %1 %2").arg(player + 1).arg(QLatin1String(f.label)),
                             {f.offset + 0x100 * player}, f.storedOneLower ? codec::bytePlusOne() : codec::byte(), f.max,
                             0, QStringLiteral("Label%1").arg(label)});
            ++i;
        }
    }
    return s;
}
