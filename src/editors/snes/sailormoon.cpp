#include "editors/snes/sailormoon.h"

#include "core/session.h"


namespace sailormoon {

FileKind kindOf(const QString& fileName)
{
    const qsizetype n = fileName.size();
    return n >= 3 && fileName.mid(n - 3, 2) == u"zs" ? FileKind::Savestate : FileKind::Sram;
}

FileKind kindOf(const EditSession& session)
{
    // Another emulator's state is a savestate whatever its name.
    return session.isForeignState() ? FileKind::Savestate : kindOf(session.fileName());
}

} // namespace sailormoon

namespace {

using sailormoon::FileKind;

const QString kCaption = QStringLiteral("Sailor Moon: Another Story v1.06");

struct Character {
    const char* tab;
    int k;        // position of the character's records in the file
    int firstBox; // Level box; the other eight follow
    int lapBox;
};

// In tab order.
const Character kCharacters[] = {
    {"Moon", 0, 3, 93},     {"Jupiter", 3, 12, 94}, {"Mars", 2, 21, 95},   {"Mercury", 1, 30, 96},
    {"Neptune", 7, 39, 97}, {"Saturn", 9, 48, 98},  {"Uranus", 6, 57, 99}, {"Venus", 4, 66, 100},
    {"ChibiMoon", 5, 75, 101}, {"Pluto", 8, 84, 102},
};

// Each character has a main record A (0x20 bytes a character) and a statistics record B
// (0x10 a character). A savestate holds a second copy of the main record 0x2B00 further
// on; an SRAM save holds second copies of both records 0x1000 further on.
struct FileLayout {
    qint64 mainBase;
    qint64 statsBase;
    qint64 mainCopy;
    std::optional<qint64> statsCopy;
    QList<qint64> yen;
    QList<qint64> saves;
};

const FileLayout& layoutOf(FileKind kind)
{
    static const FileLayout savestate{0x1714, 0x49F3, 0x2B00, std::nullopt, {0x2B29}, {0x2B13}};
    static const FileLayout sram{0x411, 0x5D0, 0x1000, 0x1000, {0x26, 0x1026}, {0x10}};
    return kind == FileKind::Savestate ? savestate : sram;
}

struct RecordField {
    const char* label;
    bool inMainRecord;              // else in the statistics record
    qint64 offset;                  // within its record
    std::optional<qint64> statsAlso; // Max HP and Max EP are also kept in the statistics record
    bool word;
    qint32 max;
};

// In the order of a tab's boxes: n to n + 8, then the LAP box.
const RecordField kRecord[] = {
    {"Level", true, 0x00, std::nullopt, false, 99},
    {"HP", true, 0x10, std::nullopt, true, 999},
    {"Max HP", true, 0x0C, 0x00, true, 999},
    {"EP", true, 0x12, std::nullopt, false, 99},
    {"Max EP", true, 0x0E, 0x02, false, 99},
    {"Attack", false, 0x04, std::nullopt, false, 255},
    {"Defense", false, 0x06, std::nullopt, false, 255},
    {"Speed", false, 0x08, std::nullopt, false, 255},
    {"Evade", false, 0x0A, std::nullopt, false, 255},
    {"LAP", true, 0x04, std::nullopt, false, 255},
};

// Every place a record field is kept, the one it is read from first.
QList<qint64> recordOffsets(const FileLayout& l, int k, const RecordField& f)
{
    const qint64 a = l.mainBase + 0x20 * k;
    const qint64 b = l.statsBase + 0x10 * k;
    QList<qint64> out;
    const auto inStats = [&](qint64 offset) {
        out << b + offset;
        if (l.statsCopy)
            out << b + *l.statsCopy + offset;
    };
    if (f.inMainRecord) {
        out << a + f.offset << a + l.mainCopy + f.offset;
        if (f.statsAlso)
            inStats(*f.statsAlso);
    } else {
        inStats(f.offset);
    }
    return out;
}

QString box(int n)
{
    return QStringLiteral("Text%1").arg(n);
}

QString boxOf(const Character& c, int i)
{
    return box(i < 9 ? c.firstBox + i : c.lapBox);
}

// Chooses every field's offsets for the kind of the open file.
void useOffsetsOf(EditSession& session, FileKind kind)
{
    const FileLayout& l = layoutOf(kind);
    session.setOffsets(QStringLiteral("Text1"), l.yen);
    session.setOffsets(QStringLiteral("Text2"), l.saves);
    for (const Character& c : kCharacters)
        for (int i = 0; i < 10; ++i)
            session.setOffsets(boxOf(c, i), recordOffsets(l, c.k, kRecord[i]));
}

} // namespace

EditorDescription sailorMoonDescription()
{
    EditorDescription s;
    s.windowName = QStringLiteral("SailorMoon");
    s.caption = kCaption;
    s.settingsFile = QStringLiteral("Tamsk-SailorMoonSaveGameEditor.cfg");
    s.filter = {QStringLiteral("Zsnes Savestates & Sram Saves(*.zst, *.srm)"), QStringLiteral("*.zs*;*.srm")};
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.machine = fileadapters::Machine::SuperNintendo;
    s.savedCaption = QStringLiteral("Sailor Moon: Another Story");
    s.aboutCaption = QStringLiteral("Sailor Moon RPG Hacker");
    s.aboutText = QStringLiteral("This is for the English Translation of Sailor Moon RPG =\u00de\r\n"
                                 "This is a Sram editor!  I haven't made this since Secret of\r\n"
                                 "Mana II!  I'm also making a Zsnes Savestate editor!  Well, \r\n"
                                 "I haven't tested this fully, so please email me if there is\r\n"
                                 "a bug.  Oh yeah, for now, I have Pluto now! It took me a   \r\n"
                                 "while to make this editor, so I hope your happy!\r\n"
                                 "\r\n");
    s.tabs = {QStringLiteral("General")};
    for (const Character& c : kCharacters)
        s.tabs << QLatin1String(c.tab);
    s.statics = {{StaticRow::Kind::Label, QStringLiteral("Label1"), QStringLiteral("Sailor Moon: Another Story"), 0}};

    // Read and written in this order. The offsets given here are the savestate's; the
    // file-access hook sets those of the open file's kind.
    const FileLayout& l = layoutOf(FileKind::Savestate);
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Yen"), l.yen, codec::longInt(), std::nullopt, 0, QStringLiteral("Label2")},
        {QStringLiteral("Text2"), QStringLiteral("Saves"), l.saves, codec::byte(), 255, 0, QStringLiteral("Label84")},
    };
    int tab = 1;
    for (const Character& c : kCharacters) {
        for (int i = 0; i < 10; ++i) {
            const RecordField& f = kRecord[i];
            s.fields.append({boxOf(c, i), QStringLiteral("%1 %2").arg(QLatin1String(c.tab), QLatin1String(f.label)),
                             recordOffsets(l, c.k, f), f.word ? codec::word() : codec::byte(), f.max, tab});
        }
        ++tab;
    }

    s.beforeFileAccess = [](EditSession& session) {
        if (!session.fileName().isEmpty())
            useOffsetsOf(session, sailormoon::kindOf(session));
    };
    // The caption names the kind of the file last read or written.
    s.captionOfFile = [](const EditSession& session) {
        const bool savestate = sailormoon::kindOf(session) == FileKind::Savestate;
        return kCaption + (savestate ? QStringLiteral(" - Savestate Editor") : QStringLiteral(" - Sram Editor"));
    };
    return s;
}
