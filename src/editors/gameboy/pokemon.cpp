/*
 * Describes the editor for first-generation savestates: a battle species picked from a name table,
 * level, coins, play time kept in two copies, and an arming button that sets every seen and caught
 * flag. The species table is built on first use and held through one shared pointer, which the
 * combo's codec and the two lookup functions all share. The description itself is rebuilt each
 * time pokemonDescription() runs.
 */
#include "editors/gameboy/pokemon.h"

#include "core/bytes.h"

namespace {

// Codes the table lacks show as "???"; a text that is no name is stored as 21 (Mew).
// Built when first asked for, not as the program starts: every command starts it.
NameTable speciesTable()
{
    // Codes are sparse, so an absent code such as 31 or 32 reads as the fallback text. Saving maps
    // a name back to its code: "Pikachu" stores 84, while a misspelt name stores the fallback
    // code.
    return {
        {
            {0, "NOT in battle!"}, {1, "Rhydon"}, {2, "Kangaskhan"}, {3, "Nidoran(m)"}, {4, "Clefairy"},
            {5, "Spearow"}, {6, "Voltorb"}, {7, "NidoKing"}, {8, "Slowbro"}, {9, "Ivysaur"}, {10, "Exeggutor"},
            {11, "Lickitung"}, {12, "Exeggcute"}, {13, "Grimer"}, {14, "Gengar"}, {15, "Nidoran(f)"},
            {16, "Nidoqueen"}, {17, "Cubone"}, {18, "Rhyhorn"}, {19, "Lapras"}, {20, "Arcanine"}, {21, "Mew"},
            {22, "Gyrados"}, {23, "Shellder"}, {24, "Tentacool"}, {25, "Gastly"}, {26, "Scyther"}, {27, "Staryu"},
            {28, "Blastoise"}, {29, "Pinsir"}, {30, "Tangela"}, {33, "Growlithe"}, {34, "Onix"}, {35, "Fearow"},
            {36, "Pidgey"}, {37, "Slowpoke"}, {38, "Kadabra"}, {39, "Graveler"}, {40, "Chansey"}, {41, "Machoke"},
            {42, "Mr. Mime"}, {43, "Hitmonlee"}, {44, "Hitmonchan"}, {45, "Arbok"}, {46, "Parsect"},
            {47, "Psyduck"}, {48, "Drowzee"}, {49, "Golem"}, {51, "Magmar"}, {53, "Electabuzz"}, {54, "Magneton"},
            {55, "Koffing"}, {57, "Mankey"}, {58, "Seel"}, {59, "Diglett"}, {60, "Tauros"}, {64, "Farfetch'd"},
            {65, "Venonat"}, {66, "Dragonite"}, {70, "Doduo"}, {71, "Poliwag"}, {72, "Jynx"}, {73, "Moltres"},
            {74, "Articuno"}, {75, "Zapdos"}, {76, "Ditto"}, {77, "Meowth"}, {78, "Krabby"}, {82, "Vulpix"},
            {83, "Ninetales"}, {84, "Pikachu"}, {85, "Raichu"}, {88, "Dratini"}, {89, "Dragonair"}, {90, "Kabuto"},
            {91, "Kabutops"}, {92, "Horsea"}, {93, "Seadra"}, {96, "Sandshrew"}, {97, "Sandslash"}, {98, "Omanyte"},
            {99, "Omastar"}, {100, "Jigglypuff"}, {101, "Wigglytuff"}, {102, "Eevee"}, {103, "Flareon"},
            {104, "Jolteon"}, {105, "Vaporeon"}, {106, "Machop"}, {107, "Zubat"}, {108, "Ekans"}, {109, "Paras"},
            {110, "Poliwhirl"}, {111, "Poliwrath"}, {112, "Weedle"}, {113, "Kakuna"}, {114, "Beedrill"},
            {116, "Dodrio"}, {117, "Primeape"}, {118, "Dugtrio"}, {119, "Venomoth"}, {120, "Dewgong"},
            {123, "Caterpie"}, {124, "Metapod"}, {125, "Butterfree"}, {126, "Machamp"}, {128, "Golduck"},
            {129, "Hypno"}, {130, "Golbat"}, {131, "Mewtwo"}, {132, "Snorlax"}, {133, "Magikarp"}, {136, "Muk"},
            {138, "Kingler"}, {139, "Cloyster"}, {142, "Cleable"}, {143, "Weezing"}, {144, "Persian"},
            {145, "Marowak"}, {147, "Haunter"}, {148, "Abra"}, {149, "Alakazam"}, {150, "Pidgeotto"},
            {151, "Pidgeot"}, {152, "Starmie"}, {153, "Bulbasaur"}, {154, "Venusaur"}, {155, "Tentacruel"},
            {157, "Goldeen"}, {158, "Seaking"}, {164, "Rapidash"}, {165, "Rattata"}, {166, "Raticate"},
            {167, "Nidorino(m)"}, {168, "Nidorina(f)"}, {169, "Geodude"}, {170, "Porygon"}, {171, "Aerodactyl"},
            {173, "Magnemite"}, {176, "Charmander"}, {177, "Squirtle"}, {178, "Charmeleon"}, {179, "Wartortle"},
            {180, "Charizard"}, {185, "Oddish"}, {186, "Gloom"}, {187, "Vileplume"}, {188, "Bellsprout"},
            {189, "Weepinbell"}, {190, "Victreebel"},
        },
        QStringLiteral("???"),
        21,
    };
}

// Two runs of 151 seen/caught flags, 19 bytes each.
void allSeenAndCaught(QByteArray& image)
{
    // Taking fill's end as inclusive, as the 19-byte runs require, each run is 18 bytes of 0xFF
    // giving 144 flags. A final 0x7F adds seven more low bits, bringing the count to 151 and
    // leaving the top bit clear.
    bytes::fill(image, 0x3416, 0x3427, 0xFF);
    bytes::writeByte(image, 0x3428, 0x7F);
    // The second run starts at the byte right after the first run's last byte: 0x3429 = 0x3428 +
    // 1.
    bytes::fill(image, 0x3429, 0x343A, 0xFF);
    bytes::writeByte(image, 0x343B, 0x7F);
}

} // namespace

std::shared_ptr<const NameTable> pokemonSpecies()
{
    // Initialised once, on the first call. Each return is a copy of the same pointer, so every
    // holder shares one table.
    static const auto table = std::make_shared<const NameTable>(speciesTable());
    return table;
}

QString WhichPokemon(int code)
{
    return pokemonSpecies()->nameOf(code);
}

int SavePokemon(const QString& name)
{
    // codeOf() gives no value for text that is not a name, and the table's unknown code, 21, takes
    // its place.
    return pokemonSpecies()->codeOf(name).value_or(pokemonSpecies()->unknownCode);
}

EditorDescription pokemonDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("Pokemon");
    s.caption = QStringLiteral("Pok\u00e9mon v1.04");
    s.settingsFile = QStringLiteral("Tamsk-Pok\u00e9mon.cfg");
    // The pattern "*.gs*" accepts any extension starting with gs, such as "save.gs3".
    s.filter = {QStringLiteral("HelloGB Savestates (*.gs*)"), QStringLiteral("*.gs*")};
    s.savedCaption = QStringLiteral("Pok\u00e9mon");
    s.saveControl = QStringLiteral("Command2");
    s.saveCaption = QStringLiteral("Save");
    s.cancelControl = QStringLiteral("Command3");
    s.aboutMenuCaption = QStringLiteral("&About");
    s.aboutCaption = QStringLiteral("Pok\u00e9mon Hacker");
    s.aboutText = QStringLiteral("This is for a HelloGB savestate.\r\n"
                                 "All Pok\u00e9mon Seen and Caught is disabled for now,\r\n"
                                 "because it is a Sram editor function.  I can't\r\n"
                                 "find out where the checksum is for this game, \r\n"
                                 "so it won't work unless you download a different \r\n"
                                 "Pok\u00e9mon editor that is a sram editor and does\r\n"
                                 "fix my editor =\u00de  Now it shouldn't have any errors.\r\n"
                                 "\r\n");

    // Two packed-decimal bytes hold four digits, which is why the coins field's limit is 9999.
    s.fields = {
        {QStringLiteral("Combo1"), QString(), {0x30F7}, codec::nameTable(pokemonSpecies()), std::nullopt, 0, {},
         QStringLiteral("species")},
        {QStringLiteral("Text1"), QStringLiteral("Level"), {0x3112}, codec::byte(), 99, 0, QStringLiteral("Label1")},
        {QStringLiteral("Text3"), QStringLiteral("Coins"), {0x36C3}, codec::packedDecimal(2), 9999, 0, QStringLiteral("Label3")},
        // Play time: read from the first copy, written to both, 0x2000 bytes apart.
        {QStringLiteral("Text4"), QStringLiteral("Time"), {0x3B60, 0x5B60}, codec::byte(), std::nullopt, 0, QStringLiteral("Label4")},
        {QStringLiteral("Text5"), QStringLiteral("Time (middle)"), {0x3B62, 0x5B62}, codec::byte(), std::nullopt},
        {QStringLiteral("Text6"), QStringLiteral("Time (right)"), {0x3B63, 0x5B63}, codec::byte(), std::nullopt},
    };
    // fields[0] is Combo1 only because of its place in the list above; reordering those rows would
    // move this text to another field.
    s.fields[0].textBeforeFile = QStringLiteral("Load a File!!");
    // Offsets are places in a HelloGB savestate; Gambatte's, mGBA's and RetroArch's states
    // and the game's battery save are opened through work RAM.
    s.machine = fileadapters::Machine::GameBoy;
    s.nativeFormat = fileadapters::NativeFormat::HelloGbState;
    // Static rows carry no offsets, so neither of them touches the loaded file.
    s.statics = {
        {StaticRow::Kind::TextBox, QStringLiteral("Text2"), QStringLiteral("Next version..."), 0, false,
         QStringLiteral("Money"), QStringLiteral("Label2"), QStringLiteral("Text1")},
        // Its savestate counterpart is the arming button Command4; this one has no function.
        {StaticRow::Kind::Button, QStringLiteral("Command1"), QStringLiteral("All Pok\u00e9mon Seen and Caught-Sram"), 0,
         false, {}, {}, QStringLiteral("Command4")},
    };
    // Ties the Command4 button to allSeenAndCaught(), which edits the loaded image in place;
    // nothing else in this file calls that function.
    s.arming = {
        {QStringLiteral("Command4"), QStringLiteral("All Pok\u00e9mon Seen and Caught-Savestate"), allSeenAndCaught, 0,
         QStringLiteral("Command2")},
    };
    return s;
}
