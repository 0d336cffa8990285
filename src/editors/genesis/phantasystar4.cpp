/*
 * Builds the Phantasy Star IV editor from tables. The main window has one money word. Each
 * kCharacters entry gets a character window whose eight fields are kRecord's offsets added to that
 * character's record base. The main window's Characters menu is built from kSubmenus: each member
 * name is looked up in kCharacters, and its child entry builds the description by calling
 * describe. The phantasystar4 functions expose the same character descriptions by window name,
 * join every window's fields into one table for the command line, and add the character windows
 * with "PS4" as the window they belong to.
 */
#include "editors/genesis/phantasystar4.h"


namespace {

// One playable character. windowOf derives its designer name from name, and menuItem and
// menuCaption label its entry in the Characters menu.
struct Character {
    const char* name;
    qint64 base;       // the character's 0x80-byte record
    const char* menuItem;
    const char* menuCaption;
    bool cheatedMessage; // "Edit It!" confirms with "Cheated!"
};

// In record order, at a stride of 0x80.
const Character kCharacters[] = {
    {"Chaz", 0x11986, "MenuCharactersChaz", "&Chaz", true},  {"Alys", 0x11A06, "MenuCharactersAlys", "&Alys", true},
    {"Hahn", 0x11A86, "MenuCharactersHahn", "&Hahn", true},  {"Rune", 0x11B06, "MenuCharactersRune", "R&une", true},
    {"Gryz", 0x11B86, "MenuCharactersGryz", "&Gryz", true},  {"Rika", 0x11C06, "MenuCharactersRika", "R&ika", true},
    {"Demi", 0x11C86, "MenuCharactersDemi", "&Demi", false}, {"Wren", 0x11D06, "MenuCharactersWren", "&Wren", true},
    {"Raja", 0x11D86, "MenuCharactersRaja", "&Raja", true},  {"Kyra", 0x11E06, "MenuCharactersKyra", "&Kyra", true},
};

// The Characters menu's two submenus, each in its own order.
const struct {
    const char* name;
    const char* caption;
    // Every name here must appear in kCharacters, because phantasyStarIVDescription uses the
    // pointer characterNamed returns without checking it.
    QList<const char*> members;
} kSubmenus[] = {
    {"MenuCharactersPart1", "&Part1", {"Alys", "Chaz", "Demi", "Gryz", "Hahn"}},
    {"MenuCharactersPart2", "Part&2", {"Kyra", "Raja", "Rika", "Rune", "Wren"}},
};

// The eight fields of every character window, Text1 to Text8 in this order. For Chaz, Agility lies
// at 0x11986 + 0x10 = 0x11996.
const struct {
    const char* label; // after the character's name and a blank
    qint64 offset;     // within the record
    bool word;         // a big-endian word, else a byte
} kRecord[8] = {
    {"HP", 0x00, true},       {"Aval HP", 0x02, true}, {"TP", 0x04, true},      {"Aval TP", 0x06, true},
    {"Strength ", 0x0A, false}, {"Mental", 0x0D, false}, {"Agility", 0x10, false}, {"Dexterity", 0x13, false},
};

const QString kNote = QStringLiteral(
    "It took me a while to make this hex editor =(.  It was easy to find the offsets, but to actually program the "
    "editor took a while.  This game uses a funky way to store values.  I didn't want to take too long on this "
    "editor, so whenever it shows what value it is when it loads, it's wrong.  It will edit it right, though.");

// The designer name is "PS4" followed by the lower-cased name, so Chaz gives "PS4chaz".
// characterWindows, characterDescription and describe all derive the name here, so changing it
// renames every window at once.
QString windowOf(const Character& c)
{
    return QStringLiteral("PS4") + QString::fromLatin1(c.name).toLower();
}

// Linear search by exact, case-sensitive name; returns nullptr when no character matches.
const Character* characterNamed(const char* name)
{
    for (const Character& c : kCharacters)
        if (qstrcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

// Builds one character window. Each kRecord entry becomes a field at base plus offset, read as a
// big-endian word or a single byte, with no maximum and on page 0.
EditorDescription describe(const Character& c)
{
    EditorDescription s;
    s.windowName = windowOf(c);
    s.caption = QLatin1String(c.name);
    s.layout = Layout::Character;
    s.returnTo = QStringLiteral("PS4"); // when opened without its main window
    s.hasLimit = false;
    s.saveControl = QStringLiteral("Command1");
    s.saveCaption = QStringLiteral("Edit It!");
    s.savedText = QStringLiteral("Cheated!");
    // With cheatedMessage false, as for Demi, the caption stays empty. As in the main window, an
    // empty caption means saving shows no confirmation.
    s.savedCaption = c.cheatedMessage ? QStringLiteral("Phantasy Star IV") : QString();
    // Control numbers start at 1, so boxes and labels pair as Text1/Label1 up to Text8/Label8.
    int n = 1;
    for (const auto& f : kRecord) {
        s.fields.append({QStringLiteral("Text%1").arg(n), QLatin1String(c.name) + u' ' + QLatin1String(f.label),
                         {c.base + f.offset}, f.word ? codec::wordBE() : codec::byte(), std::nullopt, 0,
                         QStringLiteral("Label%1").arg(n)});
        ++n;
    }
    // A button without an action.
    s.statics = {{StaticRow::Kind::Button, QStringLiteral("Command2"), QStringLiteral("Max HP/FP"), 0, true, {}, {},
                  QStringLiteral("Text8")}};
    return s;
}

} // namespace

// The main window: the money word, the about text, and the Characters menu whose entries open the
// character windows.
EditorDescription phantasyStarIVDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("PS4");
    s.caption = QStringLiteral("Phantasy Star IV v1.01");
    s.layout = Layout::Button;
    s.startupErrors = StartupErrors::Continue;
    s.settingsFile = QStringLiteral("Tamsk-PS4SaveGameEditor.cfg");
    // The label names .gs0, but the pattern accepts any .gs* extension.
    s.filter = {QStringLiteral("Genecyst Savestates (*.gs0)"), QStringLiteral("*.gs*")};
    s.nativeFormat = fileadapters::NativeFormat::GenecystState;
    s.machine = fileadapters::Machine::Genesis;
    s.hasLimit = false;
    s.savedCaption.clear(); // Save confirms nothing
    s.hasFileNameBox = true;
    s.aboutMenuCaption = QStringLiteral("&About");
    s.aboutText = kNote;
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Money"), {0x118B1}, codec::wordBE(), std::nullopt, 0, QStringLiteral("Label1")},
    };
    // Cyan at the top to blue at the bottom.
    s.background = Backdrop::twoColor(1, 0, 0, 255, 0, 255, 255);
    // Menu entries follow kSubmenus' order, not record order: Part1 lists Alys before Chaz,
    // although Chaz is the first record.
    for (const auto& menu : kSubmenus) {
        for (const char* name : menu.members) {
            const Character* c = characterNamed(name);
            // The lambda holds a pointer into the static kCharacters array, so the pointer stays
            // valid for the program's life. The description is built when the lambda is called,
            // not here.
            s.children.append({QLatin1String(c->menuItem), QLatin1String(c->menuCaption),
                               [c] { return describe(*c); }, true,
                               QLatin1String(menu.name), QLatin1String(menu.caption)});
        }
    }
    return s;
}

namespace phantasystar4 {

// Same order as kCharacters, independent of the menu order.
QStringList characterWindows()
{
    QStringList out;
    for (const Character& c : kCharacters)
        out << windowOf(c);
    return out;
}

// Compares against every windowOf name. An unknown name returns a default-constructed description.
EditorDescription characterDescription(const QString& window)
{
    for (const Character& c : kCharacters)
        if (windowOf(c) == window)
            return describe(c);
    return {};
}

// The main window first, then the ten character windows in record order; joinedFieldTable merges
// all their fields.
FieldTable fieldTable()
{
    QList<EditorDescription> windows = {phantasyStarIVDescription()};
    for (const Character& c : kCharacters)
        windows << describe(c);
    return joinedFieldTable(windows);
}

// describedEditor supplies the main window. Each character window is then appended with a builder
// that captures its name by value, and "PS4" as the window it belongs to.
EditorSpec editor()
{
    EditorSpec e = describedEditor(phantasyStarIVDescription, fieldTable);
    for (const QString& name : characterWindows())
        e.windows.append({name, [name] { return characterDescription(name); }, QStringLiteral("PS4")});
    return e;
}

} // namespace phantasystar4
