/*
 * Builds the Final Fantasy III editor for ZSNES savestates: sixteen 37-byte character records from
 * 0x2213, each on its own page, a General frame with money and time, and an Edit menu of table
 * fills. The ff3 tables are built once, on first call, into function-local statics and handed out
 * through shared_ptr, so every codec made from them points at the same table. codecOf turns each
 * RecordField kind into a codec. finalFantasy3Description makes one FieldRow per record field per
 * page, appends the General fields and the fills, and builds the Edit menu from the fills' order.
 */
#include "editors/snes/finalfantasy3.h"

#include "core/bytes.h"
#include "core/fieldids.h"

namespace ff3 {

std::shared_ptr<const LetterTable> letters()
{
    // The immediately invoked lambda runs once, when the static is first initialised, so later
    // calls only copy the shared_ptr.
    static const auto table = [] {
        LetterTable t;
        // Capitals take 0x80 + i and small letters 0x9A + i, so 'C' is 0x82 and 'c' is 0x9C; the
        // two runs meet without overlap at 0x9A.
        for (int i = 0; i < 26; ++i) {
            t.entries.append({quint8(0x80 + i), QString(QChar(u'A' + i))});
            t.entries.append({quint8(0x9A + i), QString(QChar(u'a' + i))});
        }
        // Digits take 0xB4 to 0xBD, directly after the last small letter at 0xB3.
        for (int i = 0; i < 10; ++i)
            t.entries.append({quint8(0xB4 + i), QString(QChar(u'0' + i))});
        // The loop stops at the string's terminating NUL, so the eight marks take 0xBE to 0xC5,
        // which puts '.' at 0xC5.
        const char* punctuation = "!?/:\"'-.";
        for (int i = 0; punctuation[i]; ++i)
            t.entries.append({quint8(0xBE + i), QString(QLatin1Char(punctuation[i]))});
        // 0xFF is both the space and the pad byte below, so the bytes that fill a name shorter
        // than six letters show as spaces.
        t.entries.append({0xFF, QStringLiteral(" ")});
        t.unknownText = QStringLiteral("\u0081");
        t.pad = 0xFF;
        // A character the game cannot show is stored as a blank.
        t.padUnknownCharacters = true;
        return std::make_shared<const LetterTable>(std::move(t));
    }();
    return table;
}

std::shared_ptr<const NameTable> sprites()
{
    static const auto table = std::make_shared<const NameTable>(NameTable{
        {
            {0, QStringLiteral("Terra")},   {1, QStringLiteral("Locke")},   {2, QStringLiteral("Cyan")},
            {3, QStringLiteral("Shadow")},  {4, QStringLiteral("Edgar")},   {5, QStringLiteral("Sabin")},
            {6, QStringLiteral("Celes")},   {7, QStringLiteral("Strago")},  {8, QStringLiteral("Relm")},
            {9, QStringLiteral("Setzer")},  {10, QStringLiteral("Mog")},    {11, QStringLiteral("Gau")},
            {12, QStringLiteral("Gogo")},   {13, QStringLiteral("Umaro")},  {14, QStringLiteral("Dark Soldier")},
            {15, QStringLiteral("Imp")},    {16, QStringLiteral("Leo")},    {17, QStringLiteral("Banon")},
            {21, QStringLiteral("Kefka")},
        },
        QStringLiteral("???"),
        255,
    });
    return table;
}

QStringList spriteList()
{
    // Banon is dropped only from the offered list; the table still maps code 17, so a record that
    // already holds it still shows "Banon". removeAll drops every match.
    QStringList names = sprites()->names();
    names.removeAll(QStringLiteral("Banon"));
    return names;
}

std::shared_ptr<const NameTable> commands()
{
    // Each command's code is its position in this list, e.g. "Fight" 0 and "Magitek" 29.
    static const auto table = std::make_shared<const NameTable>(NameTable::inOrder(
        {"Fight", "Item",  "Magic", "Morph", "Revert",  "Steal", "Capture", "SwdTech", "Throw",  "Tools",
         "Blitz", "Runic", "Lore",  "Sketch", "Control", "Slot", "Rage",    "Leap",    "Mimic",  "Dance",
         "Row",   "Def.",  "Jump",  "X-Magic", "GP Rain", "Summon", "Health", "Shock", "Possess", "Magitek"},
        QStringLiteral("NONE!"), 255));
    return table;
}

} // namespace ff3

namespace {

// Record c starts at 0x2213 + 37 * c, e.g. page 2 at 0x225D and page 15 at 0x243E, so the last
// record ends before money at 0x2473.
constexpr qint64 kFirstRecord = 0x2213;
constexpr qint64 kRecordSize = 37;
constexpr int kPages = 16;

// The "(c)" suffix keeps apart the sixteen copies of each control, one per page, e.g. "Text1(0)"
// to "Text1(15)".
QString element(const char* base, int c)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(c);
}

// A sprite name the table lacks writes nothing: the byte keeps the sprite it had.
Codec spriteCodec()
{
    // It shows through the full table but offers only the trimmed list.
    Codec c = codec::nameTable(ff3::sprites());
    c.choices = ff3::spriteList();
    c.store = [](const QString& t, QString*) -> std::optional<QByteArray> {
        const std::optional<int> code = ff3::sprites()->codeOf(t);
        // An unknown name yields an empty array instead of nullopt, so unlike floatCodec it sets
        // no reason and does not refuse the text.
        return code ? QByteArray(1, char(*code)) : QByteArray();
    };
    return c;
}

// "Yes" when the byte is 0xFF; stored as 0xFF or 0x00.
Codec floatCodec()
{
    Codec c;
    c.width = 1;
    c.kind = ValueKind::Choice;
    c.choices = {QStringLiteral("Yes"), QStringLiteral("No")};
    // Any byte other than 0xFF, not only 0x00, shows "No".
    c.show = [](const QByteArray& b) { return quint8(b[0]) == 0xFF ? QStringLiteral("Yes") : QStringLiteral("No"); };
    // Only the exact, case-sensitive "Yes" or "No" is stored; other text fails with a reason
    // quoting at most its first 40 characters.
    c.store = [](const QString& t, QString* why) -> std::optional<QByteArray> {
        if (t == u"Yes")
            return QByteArray(1, char(0xFF));
        if (t == u"No")
            return QByteArray(1, char(0x00));
        *why = QStringLiteral("\"%1\" is neither Yes nor No").arg(t.left(40));
        return std::nullopt;
    };
    return c;
}

struct RecordField {
    const char* control;
    const char* label;
    qint64 offset; // in the record
    // kind alone picks the field's codec in codecOf.
    enum Kind { Name, Sprite, Byte, Word, Float, Command } kind;
};

// In the order the page shows them.
const RecordField kRecord[] = {
    {"Text1", "Name", 2, RecordField::Name},       {"Combo1", "Sprite", 1, RecordField::Sprite},
    {"Text2", "Level", 8, RecordField::Byte},      {"Text3", "EXP", 17, RecordField::Word},
    {"Text4", "HP", 9, RecordField::Word},         {"Text5", "Max HP", 11, RecordField::Word},
    {"Text6", "MP", 13, RecordField::Word},        {"Text7", "Max MP", 15, RecordField::Word},
    {"Text8", "Vigor", 26, RecordField::Byte},     {"Text9", "Speed", 27, RecordField::Byte},
    {"Text10", "Stamina", 28, RecordField::Byte},  {"Text11", "Magic Power", 29, RecordField::Byte},
    {"Text12", "Float", 21, RecordField::Float},   {"Combo2", "Skill #1", 22, RecordField::Command},
    {"Combo3", "Skill #2", 23, RecordField::Command}, {"Combo4", "Skill #3", 24, RecordField::Command},
    {"Combo5", "Skill #4", 25, RecordField::Command},
};

Codec codecOf(RecordField::Kind kind)
{
    // The switch covers every enumerator; the final return is reached only if kind holds a value
    // outside the enum.
    switch (kind) {
    // Six letters, the same length that typingLength gives the name boxes below.
    case RecordField::Name: return codec::letters(ff3::letters(), 6);
    case RecordField::Sprite: return spriteCodec();
    case RecordField::Byte: return codec::byte();
    case RecordField::Word: return codec::word();
    case RecordField::Float: return floatCodec();
    case RecordField::Command: return codec::nameTable(ff3::commands());
    }
    return codec::byte();
}

// The Edit menu's fills, in the order a save applies them.
void allBlitzes(QByteArray& image) { bytes::writeByte(image, 0x293B, 0xFF); }
void allDances(QByteArray& image) { bytes::writeByte(image, 0x2960, 0xFF); }
void allEspers(QByteArray& image) { bytes::fill(image, 0x267C, 0x267F, 0xFF); }
void allLores(QByteArray& image) { bytes::fill(image, 0x293C, 0x293D, 0xFF); }
void allMagic(QByteArray& image) { bytes::fill(image, 0x2681, 0x2907, 0xFF); }
void allRages(QByteArray& image) { bytes::fill(image, 0x293E, 0x295F, 0xFF); }
void allSwordTechs(QByteArray& image) { bytes::writeByte(image, 0x290A, 0xFF); }
// Every item code 0 to 255 in order, 99 of each.
void allItems(QByteArray& image)
{
    // The codes fill 0x247C to 0x257B, one byte each, and the count range starts directly after,
    // at 0x257C.
    for (int code = 0; code < 256; ++code)
        bytes::writeByte(image, 0x247C + code, quint8(code));
    bytes::fill(image, 0x257C, 0x267B, 99);
}

} // namespace

EditorDescription finalFantasy3Description()
{
    EditorDescription s;
    s.windowName = QStringLiteral("FF3");
    s.caption = QStringLiteral("Final Fantasy III 1.01");
    s.settingsFile = QStringLiteral("Tamsk-FinalFantasyIIISaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.hasLimit = false;
    // hasLimit is false, so these fields carry no maximum (std::nullopt below).
    s.keyFilter = false; // words are signed: a box takes a minus sign
    s.savedCaption = QStringLiteral("Final Fantasy III");
    s.saveCaption = QStringLiteral("Save");
    s.aboutCaption = QStringLiteral("FFIII Editor");
    s.aboutText = QStringLiteral("Finally, an FFIII editor!  This only edits characters\r\n"
                                 "right now.  I will add more later, maybe an item editor\r\n"
                                 "offsets.  You saved me a lot of time man!  Thanks again!\r\n"
                                 "\r\n");

    // Page c shows record c; the General frame (page -1) stays in view below the pages.
    s.stepper = PageStepper{kPages,
                            0,
                            1,
                            QStringLiteral("Frame1"),
                            QStringLiteral("Label18"),
                            QStringLiteral("Command3"),
                            QStringLiteral("<<-----"),
                            QStringLiteral("Command4"),
                            QStringLiteral("----->>")};

    // The inner loop runs kRecord in page order, so each page's rows are contiguous and appear in
    // display order.
    for (int c = 0; c < kPages; ++c) {
        const qint64 base = kFirstRecord + kRecordSize * c;
        // Ids count pages from 1 while control suffixes count from 0: page 0's name box is
        // "Text1(0)" and its id starts "character-1.".
        const QString page = QStringLiteral("character-%1.").arg(c + 1);
        for (const RecordField& f : kRecord) {
            FieldRow row{element(f.control, c), QLatin1String(f.label), {base + f.offset}, codecOf(f.kind), std::nullopt, c};
            row.id = page + fieldids::slug(row.label);
            // Stops typing at the six letters the name codec can hold.
            if (f.kind == RecordField::Name)
                row.typingLength = 6;
            s.fields.append(row);
        }
    }
    // Money is the game's three-byte count. The third time box shares the second's byte,
    // after it, so of the two the edit of the third is kept when both change.
    s.fields += QList<FieldRow>{
        {QStringLiteral("Text13"), QStringLiteral("Money"), {0x2473}, codec::unsignedBytes(3), std::nullopt, -1},
        {QStringLiteral("Text14"), QStringLiteral("Time"), {0xE2E}, codec::byte(), std::nullopt, -1},
        {QStringLiteral("Text15"), QStringLiteral("Time (middle)"), {0xE2F}, codec::byte(), std::nullopt, -1},
        {QStringLiteral("Text16"), QStringLiteral("Time (right)"), {0xE2F}, codec::byte(), std::nullopt, -1},
    };

    // The fills are listed in the same order as their functions above.
    s.arming = {
        {QStringLiteral("MenuEditAllBlitzs"), QStringLiteral("All &Blitzs"), allBlitzes},
        {QStringLiteral("MenuEditAllDances"), QStringLiteral("All &Dances"), allDances},
        {QStringLiteral("MenuEditAllEspers"), QStringLiteral("All &Espers"), allEspers},
        {QStringLiteral("MenuEditAllLores"), QStringLiteral("All &Lores"), allLores},
        {QStringLiteral("MenuEditAllMagic"), QStringLiteral("All &Magic(1-14)"), allMagic},
        {QStringLiteral("MenuEditAllRage"), QStringLiteral("All &Rages"), allRages},
        {QStringLiteral("MenuEditAllSwordTechs"), QStringLiteral("All &Sword Techs"), allSwordTechs},
        {QStringLiteral("MenuEditAllItems"), QStringLiteral("All &Items"), allItems},
    };
    // The menu follows the fills' order; an empty entry is placed just before All Items, which is
    // the last of them.
    ArmingMenu edit{QStringLiteral("MenuEdit"), QStringLiteral("&Edit"), {}};
    for (const ArmingRow& a : s.arming) {
        if (a.control == u"MenuEditAllItems")
            edit.entries << QString();
        edit.entries << a.control;
    }
    s.armingMenu = edit;

    return s;
}
