/*
 * Builds the Secret of Mana II editors: a main savestate window with the money field and a storage
 * fill, one window per character, and a battery-save window, each an EditorDescription of fields,
 * commands and child windows. The main window lists the SRAM window and the three character
 * windows as children made by factories, while secretOfManaIIFieldTable builds the main and
 * character descriptions at once and joins their fields. Character records sit 0x300 apart from
 * 0x1FA00 and show their class through the ClassChanges codec, which maps three-byte codes to the
 * 42 names of a 6-by-7 table. The battery-save window edits 33 fixed offsets and, after a save
 * that changed something, rewrites the checksum at 0x7FE.
 */
#include "editors/snes/secretofmana2.h"

#include "core/bytes.h"
#include "core/hex.h"
#include "core/session.h"

namespace {

const QString kTitle = QStringLiteral("Secret of Mana II");
// Shown when the three class bytes match no entry of the table.
const QString kNoClass = QStringLiteral("Class Change!");

// Rows: lines 0 to 5; columns: the (tier, branch) pairs below.
const char* const kClasses[6][7] = {
    {"Fighter", "Knight", "Gladiator", "Paladin", "Lord", "Swordmaster", "Duelist"},
    {"Grappler", "Monk", "Bashkar", "God Hand", "Warrior Monk", "Death Hand", "Dervish"},
    {"Thief", "Ranger", "Ninja", "Wanderer", "Rogue", "Ninja Master", "Nightblade"},
    {"Magician", "Sorceress", "Delvar", "Grand Divina", "Archmage", "Rune Master", "Magus"},
    {"Cleric", "Priestess", "Enchantress", "Bishop", "Sage", "Necromancer", "Evil Shaman"},
    {"Amazoness", "Valkyrie", "Rune Maiden", "Vanadis", "Star Lancer", "Dragon Master", "Fenrir Knight"},
};
// Column to (tier, branch): column 0 is tier 0; columns 1 and 2 are tier 1, branches 0 and 1;
// columns 3 to 6 are tier 2, branches 0 to 3.
const quint8 kTierBranch[7][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}, {2, 3}};

QByteArray classCode(int line, int column)
{
    const char code[3] = {char(line), char(kTierBranch[column][0]), char(kTierBranch[column][1])};
    // The explicit length keeps zero bytes; Fighter's code is 00 00 00, which a length-less char*
    // constructor would cut to nothing.
    return QByteArray(code, 3);
}

// The 99 items of storage: runs of 30 bytes with 12-byte gaps (the last run 29 bytes),
// then every byte from 0x394C to 0x3AB1 but 0x3A4B.
void fillStorage(QByteArray& image)
{
    // Runs start 0x2A (30 + 12) bytes apart: 0x384C, 0x3876, 0x38A0, 0x38CA, 0x38F4, 0x391E. The
    // last would end at 0x391E + 29 = 0x393B, so the cap at 0x393A leaves it 29 bytes.
    for (qint64 run = 0x384C; run <= 0x391E; run += 0x2A)
        bytes::fill(image, run, qMin<qint64>(run + 29, 0x393A), 99);
    // Two fills so that 0x3A4B keeps its value.
    bytes::fill(image, 0x394C, 0x3A4A, 99);
    bytes::fill(image, 0x3A4C, 0x3AB1, 99);
}

// HP and MP up to the maxima the file holds.
std::function<void(QByteArray&)> maxHpMp(qint64 base)
{
    // base is captured by value, so each character's command patches its own record.
    return [base](QByteArray& image) {
        // Copies Aval HP (base + 0x15) into HP (base + 0x05), the offsets of the window's Text4
        // and Text3; a file too short to hold the maximum leaves HP as it is.
        if (const std::optional<quint16> maxHp = bytes::readUWord(image, base + 0x15))
            bytes::writeWord(image, base + 0x05, *maxHp);
        // Likewise Aval MP (base + 0x17) into MP (base + 0x07).
        if (const std::optional<quint16> maxMp = bytes::readUWord(image, base + 0x17))
            bytes::writeWord(image, base + 0x07, *maxMp);
    };
}

// k runs from 1 to 3.
EditorDescription characterDescription(int k)
{
    // k = 1, 2, 3 gives records at 0x1FA00, 0x1FD00 and 0x20000.
    const qint64 c = 0x1FA00 + (k - 1) * 0x300;
    EditorDescription d;
    d.windowName = QStringLiteral("SOMIICharacter%1").arg(k);
    d.caption = QStringLiteral("Character %1").arg(k);
    d.layout = Layout::Character;
    d.hasLimit = false; // clamped by the main window's Limit item
    d.saveControl = QStringLiteral("Command1");
    d.saveCaption = QStringLiteral("Edit It!");
    d.savedText = QStringLiteral("Cheated!");
    d.savedCaption = kTitle;
    // Every offset is relative to the record base c; all fields sit on tab 0.
    d.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Experience"), {c + 0x12}, codec::unsignedWord(), 65535, 0, QStringLiteral("Label3")},
        {QStringLiteral("Text2"), QStringLiteral("Level"), {c + 0x24}, codec::byte(), 99, 0, QStringLiteral("Label4")},
        {QStringLiteral("Text3"), QStringLiteral("HP"), {c + 0x05}, codec::unsignedWord(), 999, 0, QStringLiteral("Label1")},
        {QStringLiteral("Text4"), QStringLiteral("Aval HP"), {c + 0x15}, codec::unsignedWord(), 999, 0, QStringLiteral("Label2")},
        {QStringLiteral("Text5"), QStringLiteral("MP"), {c + 0x07}, codec::unsignedWord(), 99, 0, QStringLiteral("Label5")},
        {QStringLiteral("Text6"), QStringLiteral("Aval MP"), {c + 0x17}, codec::unsignedWord(), 99, 0, QStringLiteral("Label6")},
        {QStringLiteral("Text7"), QStringLiteral("Strength"), {c + 0x09}, codec::byte(), 99, 0, QStringLiteral("Label7")},
        {QStringLiteral("Text8"), QStringLiteral("Agility"), {c + 0x0A}, codec::byte(), 99, 0, QStringLiteral("Label8")},
        {QStringLiteral("Text9"), QStringLiteral("Vitality"), {c + 0x0B}, codec::byte(), 99, 0, QStringLiteral("Label9")},
        {QStringLiteral("Text10"), QStringLiteral("Intelligence"), {c + 0x0C}, codec::byte(), 99, 0, QStringLiteral("Label10")},
        {QStringLiteral("Text11"), QStringLiteral("Spirit"), {c + 0x0D}, codec::byte(), 99, 0, QStringLiteral("Label11")},
        {QStringLiteral("Combo1"), QString(), {c + 0x26}, ClassChanges::classCodec(), std::nullopt, 0, QString(),
         QStringLiteral("class")},
    };
    CommandRow maxOut;
    maxOut.control = QStringLiteral("Command2");
    maxOut.caption = QStringLiteral("Max HP/FP");
    maxOut.patch = maxHpMp(c);
    // Text3 and Text5 are the HP and MP boxes, whose bytes the patch writes.
    maxOut.shows = {QStringLiteral("Text3"), QStringLiteral("Text5")};
    maxOut.doneText = QStringLiteral("Cheated!");
    maxOut.doneCaption = kTitle;
    maxOut.doneIcon = MessageIcon::Exclamation;
    d.commands = {maxOut};
    return d;
}

// ---------------------------------------------------------------- battery save

struct SramRow {
    const char* label;
    // Selects the unsigned-word codec, otherwise a byte.
    bool word;
    qint32 max;
    qint64 offsets[3]; // characters 1, 2, 3
};

// Column by column, Text1 to Text11 for character 1, Text12 to Text22, Text23 to Text33.
const SramRow kSramRows[] = {
    {"Experience", true, 65535, {0x17C, 0x27B, 0x37A}},
    {"Level", false, 99, {0x18A, 0x289, 0x388}},
    {"HP", true, 999, {0x172, 0x271, 0x370}},
    {"Aval HP", true, 999, {0x181, 0x2FC, 0x3FB}},
    {"MP", true, 99, {0x174, 0x273, 0x372}},
    {"Aval MP", true, 99, {0x183, 0x2FE, 0x3FD}},
    {"Strength", false, 99, {0x176, 0x275, 0x374}},
    {"Agility", false, 99, {0x177, 0x276, 0x375}},
    {"Vitality", false, 99, {0x178, 0x277, 0x376}},
    {"Intelligence", false, 99, {0x179, 0x278, 0x377}},
    {"Spirit", false, 99, {0x17A, 0x279, 0x378}},
};
// Eleven rows: used both to number the boxes and as the length of each column.
constexpr int kSramRowCount = int(std::size(kSramRows));
// Two bytes, 0x7FE and 0x7FF, outside the summed range 0x70 to 0x7FC.
constexpr qint64 kChecksumAt = 0x7FE;

} // namespace

namespace ClassChanges {

QStringList classNames()
{
    QStringList names;
    for (const auto& line : kClasses)
        for (const char* name : line)
            names << QLatin1String(name);
    return names;
}

// Only an exact three-byte match counts; any other length or unknown triple gives kNoClass.
QString ShowClass(const QByteArray& code)
{
    for (int line = 0; line < 6; ++line)
        for (int column = 0; column < 7; ++column)
            if (classCode(line, column) == code)
                return QLatin1String(kClasses[line][column]);
    return kNoClass;
}

// Case-sensitive. The 42 names are distinct, so this inverts ShowClass on every table code; "Class
// Change!" is not in the table and gives nullopt.
std::optional<QByteArray> SaveClass(const QString& name)
{
    for (int line = 0; line < 6; ++line)
        for (int column = 0; column < 7; ++column)
            if (name == QLatin1String(kClasses[line][column]))
                return classCode(line, column);
    return std::nullopt;
}

Codec classCodec()
{
    Codec c;
    // Three bytes, the length of classCode's result, read and written as one value at c + 0x26.
    c.width = 3;
    c.kind = ValueKind::OpenChoice;
    c.choices = classNames();
    c.show = ShowClass;
    // A text that is no class name keeps the class bytes as they are.
    c.store = [](const QString& text, QString*) -> std::optional<QByteArray> { return SaveClass(text).value_or(QByteArray()); };
    return c;
}

} // namespace ClassChanges

// Sums unsigned bytes 0x70 to 0x7FC inclusive, stopping early at the end of a short image. At most
// 1933 bytes of 255 give 492,915, well inside qint64. The sum goes to JoinBytePair as decimal text
// and the result is cut to 16 bits.
quint16 sramChecksum(const QByteArray& image)
{
    qint64 sum = 0;
    for (qint64 i = 0x70; i <= 0x7FC && i < image.size(); ++i)
        sum += quint8(image[i]);
    return quint16(JoinBytePair(QString::number(sum)));
}

EditorDescription secretOfManaIIDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("SOMII");
    s.caption = QStringLiteral("Secret of Mana II v1.14");
    s.layout = Layout::Button;
    s.startupErrors = StartupErrors::Continue;
    s.settingsFile = QStringLiteral("Tamsk-SOMIISaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = kTitle;
    s.hasFileNameBox = true;
    s.aboutMenuCaption = QStringLiteral("&About");
    s.aboutText = QStringLiteral(
        "Well.........this about SaveGame Editor #50!!  Actually, more like 5 =).  But I'm getting there.  I will add "
        "something that makes it so that you have 99 of everything in your storage later.  I might also make a magic "
        "editor, probably not though.");
    s.aboutBackground = Backdrop::ofScheme(1);

    // The cap 65535 is the whole range of an unsigned word.
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Money"), {0x3837}, codec::unsignedWord(), 65535, 0, QStringLiteral("Label1")},
    };
    // No shows list: Money occupies 0x3837 and 0x3838, below 0x384C, the first byte fillStorage
    // writes.
    CommandRow storage;
    storage.control = QStringLiteral("Command3");
    storage.caption = QStringLiteral("99 of every storage item!");
    storage.patch = fillStorage;
    storage.doneText = QStringLiteral("Edited!");
    storage.doneCaption = kTitle;
    storage.doneIcon = MessageIcon::Exclamation;
    s.commands = {storage};

    ChildWindowRow sram{QStringLiteral("MenuFileSram"), QStringLiteral("&Sram"),
                        secretOfManaIISramDescription};
    sram.requiresFile = false; // it opens a file of its own
    sram.inFileMenu = true;
    s.children.append(sram);
    // k is captured by value, so each factory keeps its own number after the loop ends.
    for (int k = 1; k <= 3; ++k) {
        s.children.append({QStringLiteral("MenuFileCharacter%1").arg(k), QStringLiteral("Character &%1").arg(k),
                           [k] { return characterDescription(k); }});
    }
    s.background = Backdrop::twoColor(1, 255, 0, 255, 0, 255, 0);
    return s;
}

FieldTable secretOfManaIIFieldTable()
{
    // The SRAM window is not included.
    QList<EditorDescription> windows = {secretOfManaIIDescription()};
    for (int k = 1; k <= 3; ++k) {
        // Each character window reuses the box names Text1 to Text11 and Combo1, and Text1 is also
        // the main window's; each is passed through nameUnder with its own caption before the
        // join.
        EditorDescription d = characterDescription(k);
        nameUnder(d, QStringLiteral("Character %1").arg(k));
        windows << d;
    }
    return joinedFieldTable(windows);
}

EditorDescription secretOfManaIISramDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("SOMIISram");
    s.caption = QStringLiteral("SOMII - Sram Edit v1.12");
    s.layout = Layout::Button;
    s.startupErrors = StartupErrors::Continue;
    s.settingsFile = QStringLiteral("Tamsk-SOMIISaveGameEditor-Sram.cfg");
    s.filter = {QStringLiteral("Sram Saves"), QStringLiteral("*.srm")};
    s.hasLimit = false; // clamped by the Limit item of the main window
    s.savedText = QStringLiteral("Saved!!");
    s.savedCaption = QStringLiteral("SOMII - Sram Editor");
    // The Slot menu's items do nothing: the window always edits the same offsets.
    s.inertMenus = {{QStringLiteral("MenuSlot"), QStringLiteral("&Slot"),
                     {{QStringLiteral("MenuSlotSlot1"), QStringLiteral("Slot&1")},
                      {QStringLiteral("MenuSlotSlot2"), QStringLiteral("Slot&2")},
                      {QStringLiteral("MenuSlotSlot3"), QStringLiteral("Slot&3")}}}};

    // Column-major numbering: box = column × 11 + row + 1; character 2's Level (column 1, row 1)
    // is Text13.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < kSramRowCount; ++row) {
            const SramRow& r = kSramRows[row];
            // Every offset lies inside 0x70 to 0x7FC, so each edited field enters the checksum.
            s.fields.append({QStringLiteral("Text%1").arg(column * kSramRowCount + row + 1),
                             QStringLiteral("Character %1 %2").arg(column + 1).arg(QLatin1String(r.label)),
                             {r.offsets[column]}, r.word ? codec::unsignedWord() : codec::byte(), r.max});
            s.fields.last().caption = QLatin1String(r.label); // its column names the character
        }
    }
    // Three columns headed "Character 1" to "Character 3", the row names beside each box.
    s.rowsPerColumn = kSramRowCount;
    s.columnHeads = {QStringLiteral("Character 1"), QStringLiteral("Character 2"), QStringLiteral("Character 3")};
    // The checksum follows every save that writes a field; a save without a change leaves
    // the file exactly as it is, and a file too short to hold the checksum gets none (its
    // load already said it is shorter than expected).
    s.afterFields = [](const EditSession& session, QByteArray& image) {
        // kChecksumAt + 2 is 0x800, the least size that holds both checksum bytes.
        if (!session.anyChanged() || image.size() < kChecksumAt + 2)
            return;
        bytes::writeWord(image, kChecksumAt, sramChecksum(image));
    };
    // The two bytes the hook above writes.
    s.afterFieldsOffsets = {kChecksumAt, kChecksumAt + 1};
    s.background = Backdrop::twoColor(1, 255, 255, 255, 0, 255, 0);
    return s;
}
