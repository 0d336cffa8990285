/*
 * Builds the Final Fantasy V editor: a main button window holding Max Out Money and one All
 * Abilities cheat per party slot, and four slot windows, opened from the Characters menu, that
 * edit one slot's level, HP, MP, statistics and ability points. Every address comes from the slot
 * index through the *At helpers, so the main window's cheats and the slot windows use the same
 * bytes. The cheats and the slot windows' saves back up the file and report "Cheated!".
 * finalFantasyVFieldTable joins the main description and the four slot descriptions, each named
 * under its slot, into one table.
 */
#include "editors/snes/finalfantasy5.h"

#include "core/bytes.h"

namespace {

const QString kCheated = QStringLiteral("Cheated!");

// The windows follow party slots, not persons. Slot records are 0x50 bytes apart, the
// in-battle HP words 0x80, the ability points one byte and the ability bits 0x14.
struct Slot {
    const char* window;
    const char* caption;
    const char* labelName; // "Cara" in the Galuf/Cara window's labels
    const char* menuItem;
    const char* menuCaption;
    const char* cheatControl;
    // Handed to Backdrop::ofScheme for the slot window's background.
    qint16 scheme;
};

// Index is the party slot; index 0 is the one slotDescription numbers differently.
const Slot kSlots[] = {
    {"FFVhero", "Hero", "Hero", "menucharactershero", "&Hero", "Command1", 4},
    {"FFVlenna", "Lenna", "Lenna", "menucharacterslenna", "&Lenna", "Command3", 255},
    {"FFVcara", "Galuf/Cara", "Cara", "menufilegalufcara", "&Galuf/Cara", "Command4", 2},
    {"FFVfaris", "Faris", "Faris", "menucharactersfaris", "&Faris", "Command5", 3},
};

// E.g. slot 2: level at 0x11B5, in-battle HP at 0x2D19, ability bits at 0x1532, ability points at
// 0x1508.
qint64 record(int slot) { return 0x50 * slot; }
qint64 levelAt(int slot) { return 0x1115 + record(slot); }
qint64 hpAt(int slot) { return 0x1119 + record(slot); }
qint64 maxHpAt(int slot) { return 0x111B + record(slot); }
qint64 battleHpAt(int slot) { return 0x2C19 + 0x80 * slot; }
qint64 mpAt(int slot) { return 0x111D + record(slot); }
qint64 maxMpAt(int slot) { return 0x111F + record(slot); }
qint64 abilityBitsAt(int slot) { return 0x150A + 0x14 * slot; }

// Written whole by every "All Abilities" button.
const QByteArray kAllAbilities = QByteArray::fromHex("FFFFFFFBE9E0FCFCFCFCF8E0C0FFFFFFFF80");

// Money is 24 bits, low byte first: 9999999.
void maxOutMoney(QByteArray& image)
{
    // Three bytes, 0x155A to 0x155C.
    bytes::writeBytes(image, 0x155A, QByteArray::fromHex("7F9698"));
}

// HP and HP in battle up to the maximum HP the file holds; both MP words to 999.
std::function<void(QByteArray&)> maxHpMp(int slot)
{
    return [slot](QByteArray& image) {
        // When the maximum cannot be read both HP words are left as they are, but the MP words are
        // still written.
        if (const std::optional<qint16> maxHp = bytes::readWord(image, maxHpAt(slot))) {
            // The cast keeps the bit pattern, so a maximum that reads as negative is copied byte
            // for byte.
            bytes::writeWord(image, hpAt(slot), quint16(*maxHp));
            bytes::writeWord(image, battleHpAt(slot), quint16(*maxHp));
        }
        bytes::writeWord(image, mpAt(slot), 999);
        bytes::writeWord(image, maxMpAt(slot), 999);
    };
}

// Every cheat row backs up the file and reports kCheated when done.
CommandRow cheat(const QString& control, const QString& caption, std::function<void(QByteArray&)> patch)
{
    CommandRow c;
    c.control = control;
    c.caption = caption;
    c.patch = std::move(patch);
    c.doneText = kCheated;
    c.backUp = true;
    return c;
}

EditorDescription slotDescription(int slot)
{
    const Slot& s = kSlots[slot];
    const QString name = QLatin1String(s.labelName);
    // E.g. "Cara Level" for slot 2.
    const auto label = [&](const char* what) { return name + u' ' + QLatin1String(what); };
    // The Hero window numbers its first four boxes differently from the others.
    const bool hero = slot == 0;
    // Hero: Text1 HP, Text2 available HP, Text3 in-battle HP, Text4 level; the other slots shift
    // these one box along with level in Text1.
    const QString levelBox = hero ? QStringLiteral("Text4") : QStringLiteral("Text1");
    const QString hpBox = hero ? QStringLiteral("Text1") : QStringLiteral("Text2");
    const QString maxHpBox = hero ? QStringLiteral("Text2") : QStringLiteral("Text3");
    const QString battleHpBox = hero ? QStringLiteral("Text3") : QStringLiteral("Text4");

    EditorDescription d;
    d.windowName = QLatin1String(s.window);
    d.caption = QLatin1String(s.caption);
    d.layout = Layout::Character;
    d.hasLimit = false; // clamped by the main window's Limit item
    d.saveControl = QStringLiteral("Command1");
    d.saveCaption = QStringLiteral("Edit It!");
    d.savedText = kCheated;
    d.savedCaption = programTitle();
    d.savedIcon = MessageIcon::None;
    d.backUpOnSave = true;
    d.fields = {
        {levelBox, label("Level"), {levelAt(slot)}, codec::byte(), 99},
        {hpBox, label("HP"), {hpAt(slot)}, codec::word(), 9999},
        {maxHpBox, label("Available HP"), {maxHpAt(slot)}, codec::word(), 9999},
        {battleHpBox, label("HP(In Battle)"), {battleHpAt(slot)}, codec::word(), 9999},
        {QStringLiteral("Text5"), label("MP"), {mpAt(slot)}, codec::word(), 999},
        {QStringLiteral("Text6"), label("Available MP"), {maxMpAt(slot)}, codec::word(), 999},
        {QStringLiteral("Text7"), label("Strength"), {0x1137 + record(slot)}, codec::byte(), 255},
        {QStringLiteral("Text8"), label("Agility"), {0x1138 + record(slot)}, codec::byte(), 255},
        {QStringLiteral("Text9"), label("Vitality"), {0x1139 + record(slot)}, codec::byte(), 255},
        {QStringLiteral("Text10"), label("Magic Power"), {0x113A + record(slot)}, codec::byte(), 255},
        {QStringLiteral("Text11"), label("Ability Points"), {0x1506 + slot}, codec::byte(), 255},
    };
    CommandRow maxOut = cheat(QStringLiteral("Command2"), QStringLiteral("Max HP/MP"), maxHpMp(slot));
    // The boxes the patch changes, so they show the new values; the available HP box is only read,
    // so it is not listed.
    maxOut.shows = {hpBox, battleHpBox, QStringLiteral("Text5"), QStringLiteral("Text6")};
    d.commands = {maxOut};
    d.statics = {{StaticRow::Kind::Label, QStringLiteral("Label12"), QStringLiteral("1"), 0, true, {}, {},
                  QStringLiteral("Text11")}};
    d.background = Backdrop::ofScheme(s.scheme);
    return d;
}

} // namespace

EditorDescription finalFantasyVDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("FFV");
    s.caption = QStringLiteral("Final Fantasy V v1.0");
    s.layout = Layout::Button;
    s.startupErrors = StartupErrors::Stop;
    s.settingsFile = QStringLiteral("Tamsk-FFVSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.loadControl = QStringLiteral("Command6");
    s.hasSaveButton = false;
    s.hasBackUp = true;
    s.backUpCaption = QStringLiteral("&Back Up");
    s.backUpCheckedAtStart = true;
    s.hasFileNameBox = true;
    s.fileNameBox = QStringLiteral("Text1");
    s.fileNameBoxVisible = true;
    s.charactersMenuName = QStringLiteral("menucharacters");
    s.aboutMenuName = QStringLiteral("menufileabout");
    s.aboutMenuCaption = QStringLiteral("A&bout/Note");
    s.aboutText = QStringLiteral(
        "This Savegame Editor works best if the character formations are: Hero, Lenna, Galuf/Cara, Faris.  Later on, I "
        "might make it so the program can give you all magic.  I have the offsets for it, I just don't want to do it yet "
        "cause it takes too long.  I might make an item editor too, but it's unlikely(takes waaaaaaay too long).  I will "
        "definitely add a open dialog.  On the directory textbox, REMEMBER to have the \\ at the end.");
    s.aboutBackground = Backdrop::ofScheme(1);

    // Top to bottom.
    s.commands = {cheat(QStringLiteral("Command2"), QStringLiteral("Max Out Money"), maxOutMoney)};
    // Each lambda captures its own slot's address by value, so the four buttons write
    // kAllAbilities at four places 0x14 apart.
    for (int slot = 0; slot < 4; ++slot) {
        const qint64 at = abilityBitsAt(slot);
        s.commands.append(cheat(QLatin1String(kSlots[slot].cheatControl),
                                QStringLiteral("All Abilities-%1").arg(QLatin1String(kSlots[slot].caption)),
                                [at](QByteArray& image) { bytes::writeBytes(image, at, kAllAbilities); }));
    }
    for (int slot = 0; slot < 4; ++slot) {
        // The slot window's description is built each time the lambda is called, not held here.
        ChildWindowRow row{QLatin1String(kSlots[slot].menuItem), QLatin1String(kSlots[slot].menuCaption),
                           [slot] { return slotDescription(slot); }};
        row.requiresFile = false; // the windows read whatever the path box names
        s.children.append(row);
    }
    s.background = Backdrop::ofScheme(4);
    return s;
}

FieldTable finalFantasyVFieldTable()
{
    // The same slot descriptions the child windows use, so the joined table and the windows agree
    // on controls and offsets.
    QList<EditorDescription> windows = {finalFantasyVDescription()};
    for (int slot = 0; slot < 4; ++slot) {
        EditorDescription d = slotDescription(slot);
        nameUnder(d, QLatin1String(kSlots[slot].labelName));
        windows << d;
    }
    return joinedFieldTable(windows);
}
