/*
 * Describes the Illusion of Gaia editor: sixteen combo boxes, Combo1 to Combo16, each bound to one
 * inventory address from 0x16C7 on and converted through one item name table. illusionItems builds
 * that table on its first call from the list in items(), and every box's codec shares it.
 */
#include "editors/snes/illusionofgaia.h"

namespace {

// Code = position in the list. Built when first asked for, not as the program starts:
// every command starts it.
QStringList items()
{
    return {
        "Nothing", "Red Jewel", "Prison Key", "Inca Statue A", "Inca Statue B", "Inca Melody", "Herb", "Blue Block",
        "Wind Melody", "Lola's Melody", "Meat", "Mine Key A", "Mine Key B", "Memory Melody", "Crystal Ball",
        "Elevator Key", "Palace Key", "Purify Stone", "Statue of Hope", "Rama Statue", "Magic Dust", "Blue Journal",
        "Lance's Letter", "Necklace Stones", "Will", "Teapot", "Mushroom Drop", "Bag of Gold", "Black Glasses",
        "Gorgon Flower", "Hieroglyph(1)", "Hieroglyph(2)", "Hieroglyph(3)", "Hieroglyph(4)", "Hieroglyph(5)",
        "Hieroglyph(6)", "Aura", "Lola's Letter", "Father's Journal", "Crystal Ring", "Red Apple",
    };
}

// Address of slot 1; slot n lies at kFirstSlot + n - 1, so slot 16 is at 0x16D6.
constexpr qint64 kFirstSlot = 0x16C7;
constexpr int kSlots = 16;

QString slot(int n)
{
    // Control names run Combo1 to Combo16, matching the n of the slot they show.
    return QStringLiteral("Combo%1").arg(n);
}

} // namespace

std::shared_ptr<const NameTable> illusionItems()
{
    // A function-local static is built once, on the first call; later calls return the same
    // pointer, so all sixteen codecs use one table.
    static const auto table = std::make_shared<const NameTable>(NameTable::inOrder(items(), QStringLiteral("????"), 0));
    return table;
}

EditorDescription illusionOfGaiaDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("Illusion");
    s.caption = QStringLiteral("Illusion of Gaia v1.0");
    s.settingsFile = QStringLiteral("Tamsk-IllusionSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.hasLimit = false;
    s.savedCaption = QStringLiteral("Illusion of Gaia");
    s.aboutCaption = QStringLiteral("Illusion of Gaia");
    s.aboutText = QStringLiteral("This is simply an Illusion of Gaia Item Editor, my first\r\n"
                                 "Item editor that actually lets you select what you want!\r\n"
                                 "\r\n");
    // Sixteen slots over two columns gives eight rows per column.
    s.rowsPerColumn = kSlots / 2; // 1 to 8 in the left column, 9 to 16 in the right one
    for (int n = 1; n <= kSlots; ++n) {
        // Item #n reads the byte at kFirstSlot + n - 1, so Item #1 is 0x16C7 and Item #16 is
        // 0x16D6; std::nullopt leaves the box without a maximum.
        s.fields.append({slot(n), QStringLiteral("Item #%1").arg(n), {kFirstSlot + n - 1},
                         codec::nameTable(illusionItems()), std::nullopt, 0, QStringLiteral("Label%1").arg(n)});
        // Set on the row just appended, so each of the sixteen boxes gets the same text.
        s.fields.last().textBeforeFile = QStringLiteral("Load File!");
    }
    // GradientForm: red at the top to yellow at the bottom.
    s.background = Backdrop::twoColor(1, 255, 255, 0, 255, 0, 0);
    return s;
}
