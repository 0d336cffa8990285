#include "editors/snes/zelda3.h"

#include "core/bytes.h"

namespace zelda3 {

std::shared_ptr<const NameTable> bottles()
{
    static const auto table = std::make_shared<const NameTable>(NameTable{
        {
            {0, QStringLiteral("None")},
            {1, QStringLiteral("Mushroom")},
            {2, QStringLiteral("Empty Bottle")},
            {3, QStringLiteral("Life Bottle")},
            {4, QStringLiteral("Magic Bottle")},
            {5, QStringLiteral("Cure\u00b7All Bottle")},
            {6, QStringLiteral("Faerie")},
            {7, QStringLiteral("Bee")},
            {8, QStringLiteral("Good Bee")},
        },
        QStringLiteral("???"),
        0,
    });
    return table;
}

// The item bytes 0xFF53 to 0xFF6B: 1 (have it) for most, the upgraded kinds where the
// game has them. 0xFF56 is the bomb count and is left to its box; the sword and shield
// bytes that follow (0xFF6C, 0xFF6D) are left to their labels, which a save writes after
// the fill in any case.
void allItems(QByteArray& image)
{
    for (qint64 offset = 0xFF53; offset <= 0xFF6B; ++offset) {
        if (offset == 0xFF56)
            continue;
        quint8 value = 1;
        if (offset == 0xFF53)
            value = 4;
        else if (offset == 0xFF5F)
            value = 3;
        else if (offset == 0xFF54 || offset == 0xFF57 || offset == 0xFF62 || offset == 0xFF66 || offset == 0xFF67)
            value = 2;
        bytes::writeByte(image, offset, value);
    }
}

// Current hearts up to the maximum, magic full.
void refillHeartsAndMagic(QByteArray& image)
{
    bytes::writeByte(image, 0xFF80, bytes::readByte(image, 0xFF7F).value_or(0));
    bytes::writeByte(image, 0xFF81, 0x80);
}

// Twenty hearts, all filled, magic full.
void maxOutHeartsAndMagic(QByteArray& image)
{
    bytes::writeByte(image, 0xFF7F, 0xA0);
    bytes::writeByte(image, 0xFF80, 0xA0);
    bytes::writeByte(image, 0xFF81, 0x80);
    bytes::writeByte(image, 0xFF8E, 1);
}

} // namespace zelda3


EditorDescription zelda3Description()
{
    EditorDescription s;
    s.windowName = QStringLiteral("Zelda3");
    s.caption = QStringLiteral("Zelda 3:  A Link to the Past v1.01");
    s.settingsFile = QStringLiteral("Tamsk-Zelda3.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.hasLimit = false;
    s.savedCaption = QStringLiteral("Zelda 3");
    s.saveControl = QStringLiteral("Command5");
    s.cancelControl = QStringLiteral("Command4");
    // The boxes take any text; one that holds no number stops the save before a byte is written.
    s.keyFilter = false;
    s.aboutMenuCaption = QStringLiteral("&About");
    s.aboutCaption = QStringLiteral("Zelda 3 Hacker");
    s.aboutText = QStringLiteral("This editor can edit items, money, bombs, small keys, and arrows.\r\n"
                                 "It can also give you all items, refill, and max out hearts and magic.\r\n"
                                 "for the Sword Level, Armor, and Shield.  To tell you the truth, it\r\n"
                                 "would've never been added because I stopped playing this game =(\r\n"
                                 "\r\n");

    for (int n = 1; n <= 4; ++n)
        s.fields.append({QStringLiteral("Combo%1").arg(n), QStringLiteral("Item #%1").arg(n), {0xFF6E + n},
                         codec::nameTable(zelda3::bottles()), std::nullopt, 0, QStringLiteral("Label%1").arg(n)});
    s.fields += QList<FieldRow>{
        {QStringLiteral("Text1"), QStringLiteral("Money"), {0xFF73}, codec::word(), std::nullopt, 0, QStringLiteral("Label5")},
        {QStringLiteral("Text2"), QStringLiteral("Small Keys"), {0xFF82}, codec::byte(), std::nullopt, 0, QStringLiteral("Label6")},
        {QStringLiteral("Text3"), QStringLiteral("Bombs"), {0xFF56}, codec::byte(), std::nullopt, 0, QStringLiteral("Label7")},
        {QStringLiteral("Text4"), QStringLiteral("Arrows"), {0xFF8A}, codec::byte(), std::nullopt, 0, QStringLiteral("Label8")},
        {QStringLiteral("Label10"), QStringLiteral("Sword Level"), {0xFF6C}, codec::byte(), std::nullopt, 0, QStringLiteral("Label9")},
        {QStringLiteral("Label12"), QStringLiteral("Shield Type"), {0xFF6D}, codec::byte(), std::nullopt, 0, QStringLiteral("Label11")},
        {QStringLiteral("Label14"), QStringLiteral("Armor Type"), {0xFF6E}, codec::byte(), std::nullopt, 0, QStringLiteral("Label13")},
    };
    // The boxes take as many typed characters as the game's values have digits.
    const struct {
        const char* control;
        int characters;
    } lengths[] = {{"Text1", 3}, {"Text2", 1}, {"Text3", 2}, {"Text4", 2}};
    for (FieldRow& f : s.fields)
        for (const auto& l : lengths)
            if (f.control == QLatin1String(l.control))
                f.typingLength = l.characters;
    // The refill and the maximum give the same bytes in either order (the refill copies a
    // maximum the other writes as well), so the buttons keep their window order.
    s.arming = {
        {QStringLiteral("Command1"), QStringLiteral("All items!"), zelda3::allItems},
        {QStringLiteral("Command2"), QStringLiteral("Refill Hearts + Magic"), zelda3::refillHeartsAndMagic},
        {QStringLiteral("Command3"), QStringLiteral("Max Out Hearts + Magic"), zelda3::maxOutHeartsAndMagic},
    };
    return s;
}
