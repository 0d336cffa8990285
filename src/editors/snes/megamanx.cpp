#include "editors/snes/megamanx.h"

#include "core/bytes.h"

namespace {

// Energy tanks: held for any byte but 0; a tank checked is written as 0x8E, a tank
// cleared is not written at all.
const char* const kTanks[] = {"1st", "2nd", "3rd", "4th"};

} // namespace

EditorDescription megaManXDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("MegaManX");
    s.caption = QStringLiteral("Mega Man X v1.0");
    s.settingsFile = QStringLiteral("Tamsk-MegaManXSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.hasLimit = false;
    s.keyFilter = false;
    s.savedCaption = QStringLiteral("Mega Man X");
    s.saveControl = QStringLiteral("Command2");
    s.saveCaption = QStringLiteral("Save");
    s.cancelControl = QStringLiteral("Command3");
    s.aboutMenuCaption = QStringLiteral("&About");
    s.aboutCaption = QStringLiteral("Mega Man X");
    s.aboutText = QStringLiteral("This game is pretty cool!  I like how you can charge\r"
                                 "your special weapons and everything.  I wanted to do\r"
                                 "Mega Man X 3, but it won't work =(.  Maybe not all  \r"
                                 "functions will work.  I did this kinda fast.  Well, \r"
                                 "have fun!\r"
                                 "\r");

    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Lives"), {0x2B93}, codec::byte(), std::nullopt, 0, QStringLiteral("Label1")},
    };
    // The lives box takes one character when typed into; a longer stored value is shown whole.
    s.fields[0].typingLength = 1;
    for (int i = 0; i < 4; ++i)
        s.fields.append({QStringLiteral("Check%1").arg(i + 1), QLatin1String(kTanks[i]),
                         {0x2B96 + i}, codec::checkNonZero(0x8E, std::nullopt), std::nullopt, 0, {},
                         QStringLiteral("tank-%1").arg(i + 1)});

    // Refills: check boxes that start clear after every read and write on each save while
    // checked.
    ArmingRow weapons{QStringLiteral("Check5"), QStringLiteral("Weapons"),
                      [](QByteArray& image) { bytes::fill(image, 0x2B9B, 0x2BA9, 0xFF); }};
    ArmingRow lifeBar{QStringLiteral("Check6"), QStringLiteral("Life Bar"), [](QByteArray& image) {
                          bytes::writeByte(image, 0x17E2, 0x20);
                          bytes::writeByte(image, 0x2BAD, 0x20);
                      }};
    ArmingRow newParts{QStringLiteral("Check7"), QStringLiteral("New Parts"),
                       [](QByteArray& image) { bytes::writeByte(image, 0x2BAC, 0xFF); }};
    for (ArmingRow* a : {&weapons, &lifeBar, &newParts}) {
        a->checkBox = true;
        s.arming.append(*a);
    }
    return s;
}
