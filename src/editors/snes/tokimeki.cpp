/*
 * Describes the Tokimeki Memorial editor: nine word boxes generated from kStats, with Save and
 * Cancel buttons and no typing limit.
 */
#include "editors/snes/tokimeki.h"

namespace {

// Nine consecutive signed words from 0x1713, in box order.
const char* const kStats[] = {"Stamina", "Humanities", "Science", "Art", "Athletics", "Gen. Knowledge",
                              "Appearance", "Perseverance", "Stress"};

} // namespace

EditorDescription tokimekiDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("Tokimeki");
    s.caption = QStringLiteral("Tokimeki Memorial v1.0");
    s.settingsFile = QStringLiteral("Tamsk-TokimekiSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.hasLimit = false;
    s.keyFilter = false; // signed words: a minus sign can be typed
    s.savedCaption = QStringLiteral("Tokimeki Memorial");
    s.saveControl = QStringLiteral("Command1");
    s.saveCaption = QStringLiteral("Save");
    s.cancelControl = QStringLiteral("Command2");
    s.aboutMenuCaption = QStringLiteral("&About");
    s.aboutCaption = QStringLiteral("Tokimeki");
    s.aboutText = QStringLiteral("This was a request.  I can't read Japanese.\r\n"
                                 "So, the only thing this editor can do is edit\r\n"
                                 "the stats.  That's all.\r\n"
                                 "\r\n");
    // n is both the box number and the index plus one, so Text1 and Label1 read 0x1713, and Text9
    // (Stress) reads 0x1713 + 2 × 8 = 0x1723.
    int n = 1;
    for (const char* label : kStats) {
        // No maximum is given, so what can be written is bounded only by what the word codec
        // accepts.
        s.fields.append({QStringLiteral("Text%1").arg(n), QLatin1String(label), {0x1713 + 2 * (n - 1)}, codec::word(),
                         std::nullopt, 0, QStringLiteral("Label%1").arg(n)});
        ++n;
    }
    return s;
}
