/*
 * Builds the Super Mario RPG editor: a main window for coins, frog coins and stored cookies with
 * two spell grants that disarm each other, plus one character window per row of kCharacters. Each
 * character window maps the same eleven boxes onto its own 20-byte record, except the two
 * flower-point boxes, which all point at one shared pair. The field table joins the main window
 * with the five character windows.
 */
#include "editors/snes/supermariorpg.h"

#include "core/bytes.h"


namespace {

// Captions of the arming buttons Command3 and Command4; kCheated is shown both after a character
// save and after its Max HP/FP command.
const QString kMagic = QStringLiteral("All people have all of their magic!");
const QString kRiskyMagic = QStringLiteral("All people have all magic-RISKY");
const QString kCheated = QStringLiteral("Cheated!");

// The flower points are one pair for the whole party.
constexpr qint64 kFlowerPoints = 0x204C4;
// One byte each, side by side, so FP set from any character window overwrites what another window
// wrote.
constexpr qint64 kMaxFlowerPoints = 0x204C5;

// By address the records run Mario 0x20413, ToadStool 0x20427, Bowser 0x2043B, Geneo 0x2044F,
// Mallow 0x20463, each 0x14 apart, which is not the menu order below.
struct Character {
    const char* window;
    const char* name;
    const char* menuItem;
    const char* menuCaption;
    qint64 record;     // 20-byte record; the five lie back to back
    bool shortLabels;  // "Aval" where Mario and Mallow write "Available"
    bool backsUp;      // its writes honour the main window's Backup item
    int colours[6];    // background ramp: red, green, blue at the top, then at the bottom
};

// In the order of the Characters menu.
const Character kCharacters[] = {
    {"SMRPGmario", "Mario", "menucharactersmario", "&Mario", 0x20413, false, true, {255, 200, 220, 255, 0, 0}},
    {"SMRPGmallow", "Mallow", "MenuCharactersMallow", "M&allow", 0x20463, false, true, {255, 255, 255, 255, 255, 0}},
    {"SMRPGgeneo", "Geneo", "MenuCharactersGeneo", "&Geneo", 0x2044F, true, false, {0, 255, 255, 0, 0, 255}},
    {"SMRPGbowser", "Bowser", "MenuCharactersBowser", "&Bowser", 0x2043B, true, false, {0, 255, 0, 0, 122, 0}},
    {"SMRPGtoadstool", "ToadStool", "MenuCharactersToadStool", "&ToadStool", 0x20427, true, false,
     {255, 255, 255, 255, 0, 255}},
};

// Each member's own spells: whole bytes of the 32-bit spell sets at record + 0x10.
void grantOwnSpells(QByteArray& image)
{
    // Offset and value pairs written as whole bytes, so every bit of each listed byte is replaced,
    // not just the bits being granted.
    const std::pair<qint64, quint8> spells[] = {
        {0x2044C, 0xF0}, {0x20475, 0xE0}, {0x20476, 0x07}, {0x20461, 0x1F},
        {0x20423, 0x3F}, {0x20437, 0xC0}, {0x20438, 0x0F},
    };
    for (const auto& [offset, value] : spells)
        bytes::writeByte(image, offset, value);
}

void grantEverySpell(QByteArray& image)
{
    // Sets the spell bytes from record + 0x10 to record + 0x13 of all five records to 0xFF,
    // whichever member the record belongs to.
    for (const Character& c : kCharacters)
        bytes::fill(image, c.record + 0x10, c.record + 0x13, 0xFF);
}

// HP up to the maximum HP the file holds, and both flower points to 99.
std::function<void(QByteArray&)> maxHpFp(qint64 record)
{
    // The record offset is captured by value because the lambda is kept as the command's patch and
    // runs after this function returns; for Mario the word at 0x20416 is copied to 0x20414.
    return [record](QByteArray& image) {
        // If the word can't be read, HP is left as it is, but both flower points are still set.
        if (const std::optional<qint16> maxHp = bytes::readWord(image, record + 0x03))
            bytes::writeWord(image, record + 0x01, quint16(*maxHp));
        bytes::writeByte(image, kFlowerPoints, 99);
        bytes::writeByte(image, kMaxFlowerPoints, 99);
    };
}

EditorDescription characterDescription(const Character& c)
{
    const QString name = QLatin1String(c.name);
    // Only the label text changes: Geneo, Bowser and ToadStool get "Aval HP" and "Aval FP".
    const QString available = c.shortLabels ? QStringLiteral("Aval") : QStringLiteral("Available");
    const auto label = [&](const QString& what) { return name + u' ' + what; };

    EditorDescription s;
    s.windowName = QLatin1String(c.window);
    s.caption = name;
    s.layout = Layout::Character;
    s.hasLimit = false; // clamped by the main window's Limit item
    s.saveControl = QStringLiteral("Command1");
    s.saveCaption = QStringLiteral("Edit It!");
    s.savedText = kCheated;
    s.savedCaption = programTitle();
    s.savedIcon = MessageIcon::None;
    s.backUpOnSave = c.backsUp;
    // Text5 and Text6 don't depend on c.record, so all five windows edit the same pair.
    s.fields = {
        {QStringLiteral("Text1"), label(QStringLiteral("Experience")), {c.record + 0x0A}, codec::word(), std::nullopt},
        {QStringLiteral("Text2"), label(QStringLiteral("Level")), {c.record + 0x00}, codec::byte(), 99},
        {QStringLiteral("Text3"), label(QStringLiteral("HP")), {c.record + 0x01}, codec::word(), 999},
        {QStringLiteral("Text4"), label(available + QStringLiteral(" HP")), {c.record + 0x03}, codec::word(), 999},
        {QStringLiteral("Text5"), label(QStringLiteral("FP")), {kFlowerPoints}, codec::byte(), 99},
        {QStringLiteral("Text6"), label(available + QStringLiteral(" FP")), {kMaxFlowerPoints}, codec::byte(), 99},
        {QStringLiteral("Text7"), label(QStringLiteral("Agility")), {c.record + 0x05}, codec::byte(), 255},
        {QStringLiteral("Text8"), label(QStringLiteral("Attack")), {c.record + 0x06}, codec::byte(), 255},
        {QStringLiteral("Text9"), label(QStringLiteral("Defense")), {c.record + 0x07}, codec::byte(), 255},
        {QStringLiteral("Text10"), label(QStringLiteral("Magic Defense")), {c.record + 0x08}, codec::byte(), 255},
        {QStringLiteral("Text11"), label(QStringLiteral("Magic Power")), {c.record + 0x09}, codec::byte(), 255},
    };
    CommandRow maxOut;
    maxOut.control = QStringLiteral("Command2");
    maxOut.caption = QStringLiteral("Max HP/FP");
    maxOut.patch = maxHpFp(c.record);
    maxOut.shows = {QStringLiteral("Text3"), QStringLiteral("Text5"), QStringLiteral("Text6")};
    maxOut.doneText = kCheated;
    maxOut.backUp = c.backsUp;
    s.commands = {maxOut};
    // Passes each channel as a top and bottom pair: Mario's {255, 200, 220, 255, 0, 0} becomes
    // 255, 255, 200, 0, 220, 0.
    const int (&k)[6] = c.colours;
    s.background = Backdrop::twoColor(1, k[0], k[3], k[1], k[4], k[2], k[5]);
    return s;
}

} // namespace

EditorDescription superMarioRpgDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("SMRPG");
    s.caption = QStringLiteral("Super Mario RPG v1.02");
    s.layout = Layout::Button;
    s.startupErrors = StartupErrors::Continue;
    s.settingsFile = QStringLiteral("Tamsk-SMRPGSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("Super Mario RPG");
    s.hasBackUp = true;
    s.backUpCaption = QStringLiteral("&Backup");
    s.backUpCheckedAtStart = false;
    s.backUpOnSave = false; // only the Mario and Mallow windows make the copy
    s.hasFileNameBox = true;
    s.aboutMenuCaption = QStringLiteral("&About");
    s.hasAbout = true; // its note is empty

    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Coins"), {0x204C2}, codec::word(), 999},
        {QStringLiteral("Text2"), QStringLiteral("Frog Coins"), {0x204C6}, codec::word(), 999},
        {QStringLiteral("Text4"), QStringLiteral("Cookies Stored (Yoshi's Island)"), {0x44E0C}, codec::byte(), 99},
    };
    s.arming = {
        // Arming one grant disarms the other.
        {QStringLiteral("Command3"), kMagic, grantOwnSpells, 0, {}, {}, false, {}, QStringLiteral("Command4")},
        {QStringLiteral("Command4"), kRiskyMagic, grantEverySpell, 0, {}, {}, false, {}, QStringLiteral("Command3")},
    };
    // c refers into the namespace-scope array, so the captured reference is still valid when the
    // lambda runs later; a character window is built only when its lambda is called.
    for (const Character& c : kCharacters) {
        s.children.append({QLatin1String(c.menuItem), QLatin1String(c.menuCaption),
                           [&c] { return characterDescription(c); }});
    }
    // Same pairing as the character windows: red 0 to 0, green 255 to 0, blue 255 to 255.
    s.background = Backdrop::twoColor(1, 0, 0, 255, 0, 255, 255);
    return s;
}

FieldTable superMarioRpgFieldTable()
{
    // All five character windows reuse Text1 to Text11 and Command2, so each goes through
    // nameUnder with its character's name before joinedFieldTable merges the six.
    QList<EditorDescription> windows = {superMarioRpgDescription()};
    for (const Character& c : kCharacters) {
        EditorDescription d = characterDescription(c);
        nameUnder(d, QLatin1String(c.name));
        windows << d;
    }
    return joinedFieldTable(windows);
}
