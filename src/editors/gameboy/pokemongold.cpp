/*
 * Describes the editor for second-generation savestates: the species and level met in a random
 * encounter, the player's money, and an arming button that fills the Pokédex flags. Its species
 * table is built on first use and shared through one pointer, and its lookup functions live in
 * their own namespace. Play time appears only as fixed, disabled boxes. Input a field cannot hold
 * is refused when saving rather than while typing.
 */
#include "editors/gameboy/pokemongold.h"

#include "core/bytes.h"

namespace {

// Built when first asked for, not as the program starts: every command starts it.
NameTable speciesTable()
{
    // Codes run without gaps from 1 to 251 and code 0 is absent, so 0 reads as the fallback "NOT
    // in Battle". A name not in the table saves the unknown code 0, which reads back as that same
    // text.
    return {
        {
            {1, "Bulbasaur"}, {2, "Ivysaur"}, {3, "Venusaur"}, {4, "Charmander"}, {5, "Charmeleon"},
            {6, "Charizard"}, {7, "Squirtle"}, {8, "Wartortle"}, {9, "Blastoise"}, {10, "Caterpie"},
            {11, "Metapod"}, {12, "Butterfree"}, {13, "Weedle"}, {14, "Kakuna"}, {15, "Beedrill"}, {16, "Pidgey"},
            {17, "Pidgeotto"}, {18, "Pidgeot"}, {19, "Rattata"}, {20, "Raticate"}, {21, "Spearow"}, {22, "Fearow"},
            {23, "Ekans"}, {24, "Arbok"}, {25, "Pikachu"}, {26, "Raichu"}, {27, "Sandshrew"}, {28, "Sandslash"},
            {29, "Nidoran Female"}, {30, "Nidorina"}, {31, "Nidoqueen"}, {32, "Nidoran Male"}, {33, "Nidorino"},
            {34, "Nidoking"}, {35, "Clefairy"}, {36, "Clefable"}, {37, "Vulpix"}, {38, "Ninetales"},
            {39, "Jigglypuff"}, {40, "Wigglytuff"}, {41, "Zubat"}, {42, "Golbat"}, {43, "Oddish"}, {44, "Gloom"},
            {45, "Vileplume"}, {46, "Paras"}, {47, "Parasect"}, {48, "Venonat"}, {49, "Venomoth"}, {50, "Diglett"},
            {51, "Dugtrio"}, {52, "Meowth"}, {53, "Persian"}, {54, "Psyduck"}, {55, "Golduck"}, {56, "Mankey"},
            {57, "Primeape"}, {58, "Growlithe"}, {59, "Arcanine"}, {60, "Poliwag"}, {61, "Poliwhirl"},
            {62, "Poliwrath"}, {63, "Abra"}, {64, "Kadabra"}, {65, "Alakazam"}, {66, "Machop"}, {67, "Machoke"},
            {68, "Machamp"}, {69, "Bellsprout"}, {70, "Weepinbell"}, {71, "Victreebel"}, {72, "Tentacool"},
            {73, "Tentacruel"}, {74, "Geodude"}, {75, "Graveler"}, {76, "Golem"}, {77, "Ponyta"}, {78, "Rapidash"},
            {79, "Slowpoke"}, {80, "Slowbro"}, {81, "Magnemite"}, {82, "Magneton"}, {83, "Farfetch'd"},
            {84, "Doduo"}, {85, "Dodrio"}, {86, "Seel"}, {87, "Dewgong"}, {88, "Grimer"}, {89, "Muk"},
            {90, "Shellder"}, {91, "Cloyster"}, {92, "Gastly"}, {93, "Haunter"}, {94, "Gengar"}, {95, "Onix"},
            {96, "Drowzee"}, {97, "Hypno"}, {98, "Krabby"}, {99, "Kingler"}, {100, "Voltorb"}, {101, "Electrode"},
            {102, "Exeggcute"}, {103, "Exeggutor"}, {104, "Cubone"}, {105, "Marowak"}, {106, "Hitmonlee"},
            {107, "Hitmonchan"}, {108, "Lickitung"}, {109, "Koffing"}, {110, "Weezing"}, {111, "Rhyhorn"},
            {112, "Rhydon"}, {113, "Chansey"}, {114, "Tangela"}, {115, "Kangaskhan"}, {116, "Horsea"},
            {117, "Seadra"}, {118, "Goldeen"}, {119, "Seaking"}, {120, "Staryu"}, {121, "Starmie"}, {122, "MrMime"},
            {123, "Scyther"}, {124, "Jynx"}, {125, "Electabuzz"}, {126, "Magmar"}, {127, "Pinsir"}, {128, "Tauros"},
            {129, "Magikarp"}, {130, "Gyarados"}, {131, "Lapras"}, {132, "Ditto"}, {133, "Eevee"},
            {134, "Vaporeon"}, {135, "Jolteon"}, {136, "Flareon"}, {137, "Porygon"}, {138, "Omanyte"},
            {139, "Omastar"}, {140, "Kabuto"}, {141, "Kabutops"}, {142, "Aerodactyl"}, {143, "Snorlax"},
            {144, "Articuno"}, {145, "Zapdos"}, {146, "Moltres"}, {147, "Dratini"}, {148, "Dragonair"},
            {149, "Dragonite"}, {150, "Mewtwo"}, {151, "Mew"}, {152, "Chicorita"}, {153, "Beiriifu"},
            {154, "Meganiumu"}, {155, "Hinoarashi"}, {156, "Magumarashi"}, {157, "Bagufuun"}, {158, "Waninoko"},
            {159, "Arigeitsu"}, {160, "Oodairu"}, {161, "Otachi"}, {162, "Ootachi"}, {163, "Hoohoo"},
            {164, "Yorunozuku"}, {165, "Rediba"}, {166, "Redian"}, {167, "Itomaru"}, {168, "Ariadosu"},
            {169, "Kurobatto"}, {170, "Chonchii"}, {171, "Randaan"}, {172, "Pichuu"}, {173, "Pi"}, {174, "Pupurin"},
            {175, "Togepi"}, {176, "Togechikku"}, {177, "Neiti"}, {178, "Neitio"}, {179, "Meriipu"},
            {180, "Mokoko"}, {181, "Denryuu"}, {182, "Kireihana"}, {183, "Mariru"}, {184, "Mariruri"},
            {185, "Usocky"}, {186, "Nyorotono"}, {187, "Hanekko"}, {188, "Popokko"}, {189, "Watakko"},
            {190, "Eipamu"}, {191, "Himanattsu"}, {192, "Kimawari"}, {193, "Yanyanma"}, {194, "Upaa"},
            {195, "Nuoo"}, {196, "Eebi"}, {197, "Burakki"}, {198, "Yamikarasu"}, {199, "Yadoking"}, {200, "Muuma"},
            {201, "Annon"}, {202, "Soonansu"}, {203, "Kirinriki"}, {204, "Kunugidama"}, {205, "Foretosu"},
            {206, "Nokotchi"}, {207, "Guraiga"}, {208, "Hagane-Ru"}, {209, "Buru"}, {210, "Guranburu"},
            {211, "Harisen"}, {212, "Hassamu"}, {213, "Tsubotsubo"}, {214, "Herakurosu"}, {215, "Nyuura"},
            {216, "Himeguma"}, {217, "Ringuma"}, {218, "Magumaggu"}, {219, "Magukarugo"}, {220, "Urimuu"},
            {221, "Inomuu"}, {222, "Saniigo"}, {223, "Deppouo"}, {224, "Okutan"}, {225, "Deribaado"},
            {226, "Mantain"}, {227, "Eaamudo"}, {228, "Derubiru"}, {229, "Herugaa"}, {230, "Kingudora"},
            {231, "Gomazou"}, {232, "Donfuyan"}, {233, "Porygon 2"}, {234, "Oddoshishi"}, {235, "Doburu"},
            {236, "Barugii"}, {237, "Kapoera"}, {238, "Machuuru"}, {239, "Erekiddo"}, {240, "Bubii"},
            {241, "Mirutank"}, {242, "Happinassu"}, {243, "Raikou"}, {244, "Entei"}, {245, "Suikun"},
            {246, "Yookirasu"}, {247, "Sanagirasu"}, {248, "Bangirasu"}, {249, "Lugia"}, {250, "Houou"},
            {251, "Serebi"},
        },
        QStringLiteral("NOT in Battle"),
        0,
    };
}

// 64 bytes of seen and caught flags.
void pokedexCompleted(QByteArray& image)
{
    // Taking fill's end as inclusive, 0x9E2A - 0x9DEB + 1 = 64, the byte count given in the
    // comment above; every bit of every byte is set.
    bytes::fill(image, 0x9DEB, 0x9E2A, 0xFF);
}

} // namespace

namespace ModPokemonGold {

// The namespace keeps these functions apart from the first-generation editor's global WhichPokemon
// and SavePokemon, which have the same signatures. Both speciesTable() functions already sit in
// anonymous namespaces, so they stay private to their own files.
std::shared_ptr<const NameTable> species()
{
    // Built on the first call only; later calls return the same table.
    static const auto table = std::make_shared<const NameTable>(speciesTable());
    return table;
}

QString WhichPokemon(int code)
{
    // Codes outside 1 to 251, 0 included, come back as "NOT in Battle".
    return species()->nameOf(code);
}

int SavePokemon(const QString& name)
{
    // Unmatched text turns into unknownCode, 0, so saving a misspelt species writes 0.
    return species()->codeOf(name).value_or(species()->unknownCode);
}

} // namespace ModPokemonGold

EditorDescription pokemonGoldDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("PokemonGold");
    s.caption = QStringLiteral("Pok\u00e9mon Gold Editor v1.01");
    s.settingsFile = QStringLiteral("Tamsk-Pok\u00e9monGold.cfg");
    // "*.st*" accepts any extension starting with st, such as "game.st0".
    s.filter = {QStringLiteral("Rew Savestates (*.st*)"), QStringLiteral("*.st*")};
    s.hasLimit = false;
    s.keyFilter = false; // what a field cannot hold is refused on saving
    s.savedCaption = QStringLiteral("Pok\u00e9mon Gold");
    s.exitClosesWindow = true; // as the close box does; the launcher stays
    s.saveControl = QStringLiteral("Command2");
    s.cancelControl = QStringLiteral("Command3");
    s.aboutMenuCaption = QStringLiteral("&About");
    s.aboutCaption = QStringLiteral("Pok\u00e9mon Gold Hacker");
    s.aboutText = QStringLiteral("This is the first Pok\u00e9mon Gold Editor ever made!  I will\r\n"
                                 "add more to this editor whenever the English Version comes\r\n"
                                 "out!  Well, right now, all you can have is Random Enounter\r\n"
                                 "things and money.  I will add the Pok\u00e9Dex thing later. I'll\r\n"
                                 "add a Pok\u00e9mon editor and Item Editor when the English version\r\n"
                                 "comes out, cause I'll actually play this game when it does!\r\n"
                                 "\r\n");

    // These rows only show text and are never read from or written to the file; the three boxes
    // from Text3 onward hold fixed words where play time would go.
    s.statics = {
        {StaticRow::Kind::Label, QStringLiteral("Frame1"), QStringLiteral("During Random Encounters")},
        {StaticRow::Kind::Label, QStringLiteral("Frame2"), QStringLiteral("General"), 0, true, {}, {},
         QStringLiteral("Text1")},
        // Play time is not edited yet: three fixed, disabled boxes.
        {StaticRow::Kind::TextBox, QStringLiteral("Text3"), QStringLiteral("Next"), 0, false, QStringLiteral("Time"),
         QStringLiteral("Label4"), QStringLiteral("Text2")},
        {StaticRow::Kind::TextBox, QStringLiteral("Text4"), QStringLiteral("Version"), 0, false, {}, {},
         QStringLiteral("Text3")},
        {StaticRow::Kind::TextBox, QStringLiteral("Text5"), QStringLiteral("Ok?"), 0, false, {}, {},
         QStringLiteral("Text4")},
    };
    // The encounter species is listed with both offsets so its two copies stay alike. Level has no
    // limit beyond its byte codec, so 300, which no byte can hold, is refused only on saving.
    // Money of 999999 is 0x0F423F, stored as 0x0F, 0x42, 0x3F from 0x97D9 onward.
    s.fields = {
        // The species of the encounter is kept twice.
        {QStringLiteral("Combo1"), QStringLiteral("Pok\u00e9mon Fighting"), {0x9352, 0x9354},
         codec::nameTable(ModPokemonGold::species()), std::nullopt, 0, QStringLiteral("Label1")},
        {QStringLiteral("Text1"), QStringLiteral("Level"), {0x9361}, codec::byte(), std::nullopt, 0, QStringLiteral("Label2")},
        // The game keeps money as 3 bytes, high byte first, up to 999999.
        {QStringLiteral("Text2"), QStringLiteral("Money"), {0x97D9}, codec::unsignedBytesBE(3, 999999), std::nullopt, 0,
         QStringLiteral("Label3")},
    };
    // Offsets are places in a Rew savestate; Gambatte's, mGBA's and RetroArch's states and
    // the game's battery save are opened through work RAM.
    s.machine = fileadapters::Machine::GameBoy;
    // The field offsets are only right for this native format; changing the format without moving
    // every offset would edit the wrong bytes.
    s.nativeFormat = fileadapters::NativeFormat::RewState;
    // Command1 runs pokedexCompleted() on the loaded image. Unlike the first-generation arming
    // entry, this one names no further control.
    s.arming = {{QStringLiteral("Command1"), QStringLiteral("Pok\u00e9Dex Completed!"), pokedexCompleted}};
    return s;
}
