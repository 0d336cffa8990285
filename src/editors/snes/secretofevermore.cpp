/*
 * Describes the Secret of Evermore savestate editor: window texts, three tabs, eight fields at
 * fixed offsets, and one button that sets every spell-ingredient counter to 99. Each field names
 * its text box and label, its one offset in the image, a word or byte codec, a cap and a tab. The
 * arming row ties the button to the fill function, which writes straight into the file's bytes.
 */
#include "editors/snes/secretofevermore.h"

#include "core/bytes.h"

namespace {

// The 30 spell-ingredient counters, one byte each, 0x2F12 to 0x2F2F.
void ninetyNineOfEveryIngredient(QByteArray& image)
{
    // The fill includes both ends: 0x2F2F − 0x2F12 = 0x1D, plus one gives the 30 counters.
    bytes::fill(image, 0x2F12, 0x2F2F, 99);
}

} // namespace

EditorDescription secretOfEvermoreDescription()
{
    // The enumerators double as tab indices, so their order must match s.tabs: General 0, Human 1,
    // Dog 2.
    enum Tab { General, Human, Dog };

    EditorDescription s;
    s.windowName = QStringLiteral("SOE");
    s.caption = QStringLiteral("Secret of Evermore v1.0");
    s.settingsFile = QStringLiteral("Tamsk-SecretOfEvermore.cfg");
    // The pattern "*.zs*" also lists numbered states such as ".zs1", not only ".zst".
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("Secret of Evermore");
    s.aboutCaption = QStringLiteral("Secret of Evermore Hacker");
    s.aboutText = QStringLiteral("This program can only do Zsnes Savestate files so far\r\n"
                                 "It can edit your money and give you 99 of all ingredients.\r\n"
                                 "It can only edit levels and max HP for now =(  More later!\r\n"
                                 "\r\n"
                                 "Well, this is my third savegame editor that has tabs\r\n");
    s.tabs = {QStringLiteral("General"), QStringLiteral("Human"), QStringLiteral("Dog")};
    s.statics = {{StaticRow::Kind::Label, QStringLiteral("Label1"), QStringLiteral("Secret of Evermore"), General}};

    // Read and written in this order. The currencies are words three bytes apart.
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Talons"), {0x16D9}, codec::word(), 9999, General, QStringLiteral("Label2")},
        {QStringLiteral("Text2"), QStringLiteral("Jewel"), {0x16DC}, codec::word(), 9999, General, QStringLiteral("Label3")},
        {QStringLiteral("Text3"), QStringLiteral("Gold Money"), {0x16DF}, codec::word(), 9999, General, QStringLiteral("Label6")},
        {QStringLiteral("Text4"), QStringLiteral("Credits"), {0x16E2}, codec::word(), 9999, General, QStringLiteral("Label7")},
        {QStringLiteral("Text5"), QStringLiteral("Human Max HP"), {0x1648}, codec::word(), 999, Human, QStringLiteral("Label4")},
        {QStringLiteral("Text6"), QStringLiteral("Human Level"), {0x1663}, codec::byte(), 99, Human, QStringLiteral("Label5")},
        {QStringLiteral("Text7"), QStringLiteral("Dog Max HP"), {0x1692}, codec::word(), 999, Dog, QStringLiteral("Label13")},
        {QStringLiteral("Text8"), QStringLiteral("Dog Level"), {0x16AD}, codec::byte(), 99, Dog, QStringLiteral("Label12")},
    };
    // Command3 sits on the General tab and runs the fill on the image of the open file.
    s.arming = {{QStringLiteral("Command3"), QStringLiteral("99 of All Spell Items"), ninetyNineOfEveryIngredient, General}};
    return s;
}
