/*
 * Builds both Ogre Battle window descriptions from one table of per-unit fields, and supplies the
 * class name table and its conversions used by the class boxes and the window code. describe lays
 * out 49 pages, each with eight numeric fields of one unit plus a class combo box, naming every
 * control by element as base(page). classes builds the shared name table once; GetClass and
 * SaveClass convert between a code and its shown text, and classCodec wraps them for every class
 * box. switchOf names the menu item that leads to the other window.
 */
#include "editors/snes/ogrebattle.h"

#include <QStringBuilder>

#include <charconv>
#include <cstring>

namespace ogrebattle {

std::shared_ptr<const NameTable> classes()
{
    // An immediately invoked lambda initialises the static once, on the first call; every later
    // call shares that table.
    static const auto table = [] {
        static const char* const kFirst[] = {
            "Fighter", "Knight", "Paladin", "Wildman", "Evil One", "Samurai", "Master(1)", "Ninja", "Master(2)",
            "Amazon", "Valkyrie", "Muse", "Beastman(1)", "Master(3)", "Dragoner", "Dragon Master", "Dollmage",
            "Master(4)", "Wizard", "Mage", "Sorcerer", "Lich", "Witch", "Cleric", "Shaman", "Monk", "Mermaid",
            "Nixie", "Werewolf", "Tigerman", "Beastman(2)", "Vampire Night", "Vampire Day", "Princess", "Pumpkin",
            "Halloween", "Golem", "Rock Golem", "Iron Golem", "Giant", "Icegiant", "Titan", "Firegiant",
            "Hellhound", "Cerebus", "Octopus", "Kraken", "Dragon", "Red Dragon", "Silver Dragon", "Black Dragon",
            "Red Dragon II", "Salamand", "Gold Dragon", "Platinum Dragon", "Tiamat", "Zombie Dragon", "Skeleton",
            "Wraith", "Ghost", "Phantom", "Hawkman", "Eagleman", "Ravenman", "Angel", "Cherubim", "Seraphim", "Imp",
            "Demon", "Devil", "Faerie", "Pixie", "Sylph", "Gryphon", "Cocks", "Wyrm", "Wyvern", "Lord(1)",
            "Lord(2)", "Lord(3)", "Lord(4)", "Wise Man *"};
        auto t = std::make_shared<NameTable>();
        // kFirst holds 82 names, so they take codes 1 to 82; code 0 gets no name.
        int code = 1;
        for (const char* name : kFirst)
            t->entries.append({code++, QLatin1String(name)});
        // Codes 83 to 85 and 87 have no name.
        t->entries.append({86, QStringLiteral("Queen *")});
        const char* const kLast[] = {"Prince(1)",   "Prince(2)",   "Prince(3)",   "Gemini(1) *", "Gemini(2) *",
                                     "Dandy(1) *",  "Dandy(2) *",  "General(1) *", "General(2) *", "General(3) *",
                                     "General(4) *", "General(5)", "General(6)",  "Dragoon(1)"};
        // The second run takes codes 88 to 101: Prince(1) is 88 and Dragoon(1) is 101.
        code = 88;
        for (const char* name : kLast)
            t->entries.append({code++, QLatin1String(name)});
        return std::shared_ptr<const NameTable>(t);
    }();
    return table;
}

// The round trip through codeOf accepts a name only if it leads back to this same code, so a code
// without a name shows as digits: 1 gives "Fighter", 84 gives "84".
QString GetClass(int code)
{
    const std::optional<int> known = classes()->codeOf(classes()->nameOf(code));
    return known == code ? classes()->nameOf(code) : QString::number(code);
}

// A class name wins over a number; otherwise text must be 0 to 255 with no leading '+' and no
// surrounding spaces, which toInt alone would accept. For example, "Knight" gives 2, "200" gives
// 200, and "256", "+5" and " 5" give nothing.
std::optional<int> SaveClass(const QString& text)
{
    if (const std::optional<int> code = classes()->codeOf(text))
        return code;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= 0 && n <= 255 && !text.startsWith(u'+') && text.trimmed() == text)
        return n;
    return std::nullopt;
}

// Builds "<base>(<page>)", so element("Text1", 3) is "Text1(3)".
QString element(const char* base, int page)
{
    // Nearly a thousand of these make up the two windows' tables: one allocation each, and
    // no format string to interpret.
    char name[64];
    // Keeping base to 48 characters leaves room for '(', up to eleven digits of an int and ')'
    // within the 64-byte buffer.
    const size_t length = qMin<size_t>(std::strlen(base), sizeof name - 16);
    std::memcpy(name, base, length);
    char* end = name + length;
    *end++ = '(';
    end = std::to_chars(end, name + sizeof name - 1, page).ptr;
    *end++ = ')';
    return QString::fromLatin1(name, end - name);
}

// The OgreBattle window gets the item that leads to OgreBattle2; any other window name gets the
// item back to OgreBattle.
Switch switchOf(const QString& window)
{
    if (window == u"OgreBattle")
        return {QStringLiteral("MenuOtherStuffChar4996"), QStringLiteral("Char 49-96!"), QStringLiteral("OgreBattle2")};
    return {QStringLiteral("MenuOtherStuffChar4997"), QStringLiteral("Char. 1-48"), QStringLiteral("OgreBattle")};
}

} // namespace ogrebattle

namespace {

using ogrebattle::element;

constexpr int kPanels = 49;

// The class byte, shown by name; a code without a name shows, and is written back as,
// its number.
Codec classCodec()
{
    // One for all 98 class boxes (a copy shares the list).
    static const Codec shared = [] {
        Codec c;
        c.width = 1;
        c.kind = ValueKind::OpenChoice;
        c.choices = ogrebattle::classes()->names();
        // The cast to quint8 keeps codes 128 to 255 from turning negative.
        c.show = [](const QByteArray& b) { return ogrebattle::GetClass(quint8(b[0])); };
        c.store = [](const QString& t, QString* why) -> std::optional<QByteArray> {
            // On failure only the first 40 characters of the text go into the message.
            if (const std::optional<int> code = ogrebattle::SaveClass(t))
                return QByteArray(1, char(*code));
            *why = QStringLiteral("\"%1\" is neither a class name nor a number from 0 to 255").arg(t.left(40));
            return std::nullopt;
        };
        return c;
    }();
    return shared;
}

// One numeric box of a unit page: its control, its label control and caption, the name used in
// messages, the id part of the field's key and its address.
struct UnitField {
    const char* control;
    const char* labelName;
    const char* label;
    const char* name; // in messages
    const char* id;
    qint64 base; // unit u is at base + width * u
    bool word;
    // When set, the field is placed beside HP instead of on a row of its own.
    bool onHpLine = false; // beside HP instead of a row of its own
};

// In the order a unit is read and written.
const UnitField kUnit[] = {
    {"Text1", "Label2", "HP", "HP", "hp", 0x15AD, true},
    {"Text2", "Label3", "/", "Max HP", "max-hp", 0x16ED, true, true},
    {"Text3", "Label4", "Strength", "Strength", "strength", 0xFE5F, false},
    {"Text4", "Label5", "Agility", "Agility", "agility", 0xFEFF, false},
    {"Text5", "Label6", "Intelligence", "Intelligence", "intelligence", 0xFF9F, false},
    {"Text6", "Label7", "Charisma", "Charisma", "charisma", 0x1003F, false},
    {"Text7", "Label8", "Ali.", "Alignment", "alignment", 0x182D, false},
    {"Text8", "Label9", "Luck", "Luck", "luck", 0x100A3, false},
};

// One of the two windows: its 49 elements hold the units from firstUnit on; the first is
// shown as firstNumber.
struct Part {
    // Only the second window has a returnWindow; it is empty for the first.
    QString windowName;
    int firstUnit;
    int firstNumber;
    QString returnWindow;
};

// Both windows share every setting except the window name, which units they hold, their numbering
// and where they return to.
EditorDescription describe(const Part& part)
{
    EditorDescription s;
    s.windowName = part.windowName;
    s.caption = QStringLiteral("Ogre Battle v1.05");
    s.settingsFile = QStringLiteral("Tamsk-OgreBattleSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.hasLimit = false;
    s.keyFilter = false;
    s.returnTo = part.returnWindow;
    s.titleControl = QStringLiteral("Label10");
    s.titleText = QStringLiteral("Ogre Battle");
    s.savedCaption = QStringLiteral("Ogre Battle");
    s.aboutCaption = QStringLiteral("Ogre Battle");
    s.aboutText = QStringLiteral("Well, I made this editor due to many requests.  After\r\n"
                                 "playing it a little, I understood why there were so  \r\n"
                                 "many requests..this game rules!!  Hehe, not that good,\r\n"
                                 "but it is kinda fun.  I kinda tested it, but e-mail me\r\n"
                                 "if there are any bugs.  Have fun!\r\n"
                                 "\r\n");
    s.stepper = PageStepper{kPanels,
                            kPanels - 1, // the last element is read and written but never in view
                            part.firstNumber,
                            QStringLiteral("Picture1"),
                            QStringLiteral("Label1"),
                            QStringLiteral("Command3"),
                            QStringLiteral("<----------Back"),
                            QStringLiteral("Command4"),
                            QStringLiteral("Forward---------->")};

    // Every unit's rows share their captions; each string below is one allocation.
    QString labels[std::size(kUnit)];
    for (size_t k = 0; k < std::size(kUnit); ++k)
        labels[k] = QLatin1String(kUnit[k].label);
    // Each of the 49 pages holds eight unit fields plus the class box: 441 rows.
    s.fields.reserve(kPanels * (std::size(kUnit) + 1));
    for (int i = 0; i < kPanels; ++i) {
        // First window: page i is unit i, shown as i + 1. Second window: page i is unit 49 + i,
        // shown as 49 + i.
        const int u = part.firstUnit + i;
        const QString number = QString::number(part.firstNumber + i);
        for (size_t k = 0; k < std::size(kUnit); ++k) {
            const UnitField& f = kUnit[k];
            // Addresses step by the field's width per unit: unit 3's HP is at 0x15AD + 2 * 3 =
            // 0x15B3, and its Strength at 0xFE5F + 3 = 0xFE62.
            FieldRow row{element(f.control, i), labels[k], {f.base + (f.word ? 2 : 1) * u},
                         f.word ? codec::word() : codec::byte(), std::nullopt, i, element(f.labelName, i),
                         u"unit-" % number % u'.' % QLatin1String(f.id)};
            // Messages name a box by its unit as the window numbers it: "Unit 12 Class".
            row.messageName = u"Unit " % number % u' ' % QLatin1String(f.name);
            if (f.onHpLine) // "HP [HP] / [Max HP]"
                row.beside = element("Text1", i);
            s.fields.append(std::move(row));
        }
        // One class byte per unit from 0x146D, so unit 49's is 0x149E.
        FieldRow classRow{element("Combo1", i), QStringLiteral("Class"), {0x146D + u}, classCodec(), std::nullopt, i,
                          element("Label11", i), u"unit-" % number % u".class"};
        classRow.messageName = u"Unit " % number % u" Class";
        classRow.listFilledLater = true; // Show Classes fills the lists
        s.fields.append(std::move(classRow));
    }

    return s;
}

// The first window starts at unit 0, shown as 1, and returns nowhere.
const Part kFirstWindow{QStringLiteral("OgreBattle"), 0, 1, QString()};
// The second window starts at unit 49, also shown as 49, and returns to OgreBattle.
const Part kSecondWindow{QStringLiteral("OgreBattle2"), 49, 49, QStringLiteral("OgreBattle")};

} // namespace

EditorDescription ogreBattleDescription()
{
    return describe(kFirstWindow);
}

EditorDescription ogreBattle2Description()
{
    return describe(kSecondWindow);
}
