/*
 * Builds one of three Shining Force II part windows from kParts. Each member gets its own tab, and
 * each tab gets the nine kRecord bytes of that member's 0x38-byte record. Control numbers run on
 * across tabs, so part 1's twelve members use Text1 to Text108. Each part lists the other two in
 * its More menu, and parts 2 and 3 return to part 1. The shiningforce2 functions join the three
 * parts' fields and register all three windows on one file.
 */
#include "editors/genesis/shiningforce2.h"

#include "core/fieldids.h"

namespace {

// A tab title and the index of the member's record, which recordBase turns into an address.
struct Member {
    const char* tab;
    int record; // records lie at 0x10C83 + 0x38 * record
};

struct Part {
    const char* window;
    const char* caption;
    QList<Member> members; // in tab order
};

// Rohde's record (11) lies between Luke's and Rick's but belongs to the second part.
const Part kParts[3] = {
    {"ShiningForceII",
     "Shining Force II - Part I v1.02",
     {{"Hero", 0}, {"Sarah", 1}, {"Chester", 2}, {"Jaha", 3}, {"Kazin", 4}, {"Slade", 5}, {"Turtle", 6}, {"Peter", 7},
      {"May", 8}, {"Gerhalt", 9}, {"Luke", 10}, {"Rick", 12}}},
    {"ShiningForceIIPart2",
     "Shining Force II - Part II v1.02",
     {{"Elric", 13}, {"Eric", 14}, {"Karna", 15}, {"Randolf", 16}, {"Tyrin", 17}, {"Janet", 18}, {"Higins", 19},
      {"Rohde", 11}, {"Screech", 20}, {"Taya", 21}, {"Frayja", 22}, {"Jaro", 23}}},
    // The third window's caption reads "III" as it always has.
    {"ShiningForceIIPart3",
     "Shining Force III - Part II v1.02",
     {{"Gyan", 24}, {"Sheela", 25}, {"Zynk", 26}, {"Chaz", 27}, {"Lemon", 28}, {"Claude", 29}}},
};

// The shown order differs from the stored order: Hp at 0x04 comes before Max HP at 0x02, and MP at
// 0x06 comes before Max MP at 0x05.
const struct {
    const char* label;
    qint64 offset; // within the record
} kRecord[9] = {
    {"Level", 0x00}, {"Hp", 0x04},      {"Max HP", 0x02},  {"MP", 0x06},       {"Max MP", 0x05},
    {"Attack", 0x07}, {"Defense", 0x09}, {"Agility", 0x0B}, {"Movement", 0x0D},
};

// Hero (record 0) starts at 0x10C83. Rick (record 12) starts at 0x10C83 + 0x38 * 12 = 0x10C83 +
// 0x2A0 = 0x10F23.
qint64 recordBase(int record)
{
    return 0x10C83 + 0x38 * record;
}

// Indexed by part minus one, like kParts.
const QString kMenuItems[3] = {QStringLiteral("MenuMorePart1"), QStringLiteral("MenuMorePart2"),
                               QStringLiteral("MenuMorePart3")};
const QString kMenuCaptions[3] = {QStringLiteral("Part &1"), QStringLiteral("Part &2"), QStringLiteral("Part &3")};

} // namespace

EditorDescription shiningForceIIDescription(int part)
{
    // qBound clamps part into 1 to 3 before indexing kParts, so the array is never read out of
    // range.
    const Part& p = kParts[qBound(1, part, 3) - 1];
    EditorDescription s;
    s.windowName = QLatin1String(p.window);
    s.caption = QLatin1String(p.caption);
    s.settingsFile = QStringLiteral("Tamsk-ShiningForceIISaveGameEditor.cfg"); // shared by the three parts
    s.filter = {QStringLiteral("Genecyst Savestates (*.gs0)"), QStringLiteral("*.gs*")};
    s.nativeFormat = fileadapters::NativeFormat::GenecystState;
    s.machine = fileadapters::Machine::Genesis;
    s.hasLimit = false;
    s.keyFilter = false; // no filter and no maxima; what a byte cannot hold is refused on saving
    s.savedCaption = QStringLiteral("Shining Force II");
    s.aboutCaption = QStringLiteral("Shining Force II Hacker");
    s.aboutText = QStringLiteral("WHOA!  This game has a ton of characters!!  Well, these are\r\n"
                                 "the characters I have so far.  I'm sure there are much more\r\n"
                                 "characters =\u00de.  I will add more characters as I find them! \r\n"
                                 "The functions available are probably gonna be the only things\r\n"
                                 "in this editor =(.  Hope you enjoy!\r\n"
                                 "\r\n");

    int n = 1;
    for (const Member& m : p.members) {
        const QString tab = QLatin1String(m.tab);
        // page is the tab's index, taken before the tab is appended, so the first member's fields
        // go on page 0.
        const int page = int(s.tabs.size());
        s.tabs << tab;
        for (const auto& f : kRecord) {
            const QString label = QLatin1String(f.label);
            // Each field is one byte at the member's record base plus the kRecord offset. n keeps
            // counting across tabs, so the second tab starts at Text10.
            FieldRow row{QStringLiteral("Text%1").arg(n), label, {recordBase(m.record) + f.offset}, codec::byte(),
                         std::nullopt, page, QStringLiteral("Label%1").arg(n)};
            // The id joins the tab and label slugs. Every tab holds the same nine labels, so tab
            // names must stay distinct for ids to stay unique.
            row.id = fieldids::slug(tab) + u'.' + fieldids::slug(label);
            s.fields.append(row);
            ++n;
        }
    }

    s.partsMenuName = QStringLiteral("MenuMore");
    s.partsMenuCaption = QStringLiteral("&More");
    // Every part lists the other two; for example, part 2's menu holds Part 1 and Part 3.
    for (int other = 1; other <= 3; ++other)
        if (other != part)
            s.partSwitches.append({kMenuItems[other - 1], kMenuCaptions[other - 1], QLatin1String(kParts[other - 1].window)});
    // Only parts 2 and 3 name part 1's window as the one to return to.
    if (part != 1)
        s.returnTo = QLatin1String(kParts[0].window);
    return s;
}

namespace shiningforce2 {

// All 270 fields, 30 members times nine bytes, in part order.
FieldTable fieldTable()
{
    return joinedFieldTable({shiningForceIIDescription(1), shiningForceIIDescription(2), shiningForceIIDescription(3)});
}

// Part 1 is the main window. Each part's builder captures its number, and all three share part 1's
// file pattern and the joined field table.
EditorSpec editor()
{
    EditorSpec e;
    e.mainWindow = shiningForceIIDescription(1).windowName;
    for (int part = 1; part <= 3; ++part)
        e.windows.append({shiningForceIIDescription(part).windowName, [part] { return shiningForceIIDescription(part); }});
    e.fileKinds = shiningForceIIDescription(1).filter.pattern;
    e.fields = fieldTable;
    return e;
}

} // namespace shiningforce2
