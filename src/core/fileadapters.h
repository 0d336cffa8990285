// The kinds of file the editors open, one adapter each. An adapter recognises its kind
// from the file's first bytes and the formats the editor declares (fieldtable.h), and
// opens the file into an image: the bytes in the layout the editors' offsets are written
// for, the regions of that layout the file holds, the format's name, and how to encode a
// patched image back into a file of the shape read. Adding a format is adding an adapter
// to the list in fileadapters.cpp.
//
// The editors' own kinds are native: the image is the file itself.
//   ZSNES savestate    "ZSNES Save State File" and a version ("V0.6", "V143")
//   Genecyst savestate "GST" (and the emulators that write the same layout)
//   file               anything else: a battery save (but the Pokémon games', below), or
//                      a file of no known kind; the editors read fixed offsets and work on
//                      any file long enough
//
// Every offset of a Super Nintendo editor is a place in a ZSNES savestate, whose work RAM
// ($7E0000-$7FFFFF) lies linearly from 0xC13; every offset of a Genesis editor is a place
// in a Genecyst savestate, whose 68000 work RAM ($FF0000-$FFFFFF) lies from 0x2478 in the
// 68000's own (big-endian) byte order. Another emulator's state that holds the same work
// RAM is decoded into such an image (work RAM in its window, zeros elsewhere, and only
// the window as a region) and encoded back after the editor patched it, in the shape it
// was read: same container, same compression, every byte outside work RAM as it was.
//
// One rule for every front end: a file that starts like another emulator's state (by the
// signatures below) is opened as that state or refused with the reason, never taken for a
// plain file, and a state of another console's emulator is refused as such. The editors that
// declare no console know only their own kinds and plain files.
//
// Other emulators' states (containers nest as RetroArch writes them):
//   gzip          snes9x's standalone builds compress their freeze files; further members
//                 are read on as gzread() does
//   RZIP          "#RZIPv" 01 "#", le32 chunk size, le64 total, then per chunk a le32
//                 length and one zlib stream (RetroArch's savestate compression)
// A save packs anew only the gzip members and RZIP chunks whose content changed; the others,
// and any bytes after the last one, are written back as they were.
//   RASTATE       "RASTATE" 01, blocks of a 4-character id, le32 length, payload padded
//                 to 8; "MEM " holds the core's own state, "END " ends it
//   snes9x        "#!s9xsnp:NNNN\n", then blocks "NAM:dddddd:" and data (a size above
//                 999999 is "NAM:--" + 4 bytes big-endian + ":"); "RAM" is work RAM
//   bsnes-mercury "BST1", le32 version, 64-character ROM hash, 512-byte description,
//                 16-byte profile; battery RAM from 0x258, work RAM 0x284B bytes after it
//   Genesis Plus GX "GENPLUS-GX " and version in 16 bytes, then work RAM with each 16-bit
//                 word's bytes swapped (address A at 16 + (A ^ 1))
//   BlastEm       "BLSTSZ" 01 07, sections of a be16 id, a be32 size and the payload;
//                 section 10 is work RAM: its size in KiB (64), then 32 K big-endian words
//
// The Game Boy editors' offsets are places in two old savestates, one layout per editor:
// HelloGB's (work RAM $C000 at 0x2120, the echo of $C000-$DDFF at $E000 right after it)
// and Rew's (work RAM $C000 at 0x8273, banks 0 and 1). The NES editor's are places in a
// Nesticle savestate, which starts with the cartridge's 8 KiB of battery RAM ($6000).
//   Gambatte      00 01, a be24 thumbnail length and the thumbnail, then items sorted by
//                 label: the label and a NUL, a be24 length, the data; "wram" is work RAM
//                 (8 KiB, 32 KiB on a Game Boy Color: bank N at N x 0x1000)
//   mGBA          a fixed 0x11800-byte structure (le32 0x004000xx first, work RAM at
//                 0x4400, banks in order), then its extra data; its standalone ".ssN"
//                 files are PNG pictures whose "gbAs" chunk holds the structure
//                 zlib-compressed ("gbAx" chunks the extra data)
//   Nestopia      nested chunks of a 4-byte id and a le32 length: "NST" 1A holds "CPU"
//                 > "RAM" and "IMG" > "MPR" > "WRM"; a RAM chunk starts with a byte that
//                 is 1 when the rest is a zlib stream, 0 when it is stored
//   FCEUX         "FCSX", le32 body size, le32 version, le32 packed size (FFFFFFFF:
//                 stored, else zlib), then the body: sections of a type byte and a le32
//                 length, each of entries of a 4-byte name, a le32 size and the data;
//                 section 0x10 entry "WRAM" is the cartridge's battery RAM
//
// Battery saves (".sav", ".srm") of the two Pokémon games keep some of work RAM, under a
// checksum; one whose checksum does not match opens read-only (FileImage::readOnly).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace fileadapters {

// The console whose savestates an editor's offsets are written for.
enum class Machine { SuperNintendo, Genesis, GameBoy, Nes };
// The editor's own savestate kind. ZSNES and Genecyst states have a header a file is
// expected to have; the others only fix where the offsets lie (HelloGB, Rew, Nesticle).
enum class NativeFormat { None, ZsnesState, GenecystState, HelloGbState, RewState, NesticleState };

// What an editor declares it reads.
struct Declared {
    std::optional<Machine> machine; // other emulators' states of this console are opened
    NativeFormat native = NativeFormat::None;
};

struct Region {
    qint64 offset;
    qint64 size;
    bool contains(qint64 at, qint64 width) const { return at >= offset && at + width <= offset + size; }
};
// Where work RAM lies in the editors' native files (of the Super Nintendo and the Genesis).
Region nativeWorkRam(Machine machine);
// Where the RAM other emulators' states are opened through lies in an editor's native
// layout: work RAM, or on the NES the cartridge's battery RAM.
Region nativeWorkRam(const Declared& declared);
// A stretch of the native layout kept by a stretch of the console's RAM (the RAM other
// emulators' states are opened through: nativeWorkRam()), from that RAM's first byte. Two
// stretches may alias one RAM byte (HelloGB's echo of $C000-$DDFF).
struct RamSpan {
    qint64 image;
    qint64 ram;
    qint64 size;
};
QList<RamSpan> ramSpans(const Declared& declared);
// The native format's name, as a status line names it: "ZSNES savestate".
QString nativeName(Machine machine);

struct FileAdapter;

struct FileImage {
    QByteArray bytes;      // the native layout
    // The parts of the layout the file holds. A native image holds all of itself (and
    // lists no region); any other holds only these, and has no place for other bytes.
    QList<Region> regions;
    QString format;        // "ZSNES savestate", "snes9x state (gzip)", ...
    bool native = true;
    // The file again, with a patched image in place of the one read.
    std::function<QByteArray(const QByteArray& image)> encode;
    const FileAdapter* adapter = nullptr;
    // Why the file must not be changed (a battery save whose checksum does not match);
    // empty when it may.
    QString readOnly;

    bool holds(qint64 at, qint64 width) const;
};

struct FileAdapter {
    QString name;
    bool native = false; // opens into the file itself
    // Whether a file starting with head (kHeadSize bytes, or the whole file when shorter)
    // is of this kind for an editor declaring declared.
    std::function<bool(const QByteArray& head, const Declared& declared)> recognises;
    // The file opened, or nullopt and *why (lower case, no full stop) when it is damaged
    // or of a layout this program does not know. fileName may be empty.
    std::function<std::optional<FileImage>(const QByteArray& file, const Declared& declared, const QString& fileName,
                                           QString* why)>
        open;
};

constexpr qint64 kHeadSize = 32;

// Every adapter, the native ones last; the plain file recognises anything.
const QList<FileAdapter>& adapters();
// The first adapter that recognises head.
const FileAdapter& recognise(const QByteArray& head, const Declared& declared);

struct Opened {
    std::optional<FileImage> image;
    QString error; // why the file cannot be opened; empty when image is set
    const FileAdapter* refusedBy = nullptr; // the kind the file was taken for, when refused
};
// The file opened by the adapter that recognises it. A battery save is known by its name
// as well as its size.
Opened open(const QByteArray& file, const Declared& declared, const QString& fileName = QString());

// The notice for a file that is not the editor's declared native format ("does not look
// like a ZSNES savestate"), or an empty string. A file of another kind the editor's Open
// dialog offers beside its savestates (patterns: "*.zs*;*.srm") needs none, nor does
// another emulator's state.
QString notice(const FileImage& image, const Declared& declared, const QString& patterns, const QString& fileName);

// The containers' own codecs, each bounded so a hostile file cannot exhaust memory.
constexpr qint64 kMaxInflated = 64 * 1024 * 1024;
std::optional<QByteArray> gunzip(const QByteArray& data, QString* why);
QByteArray gzip(const QByteArray& data);
std::optional<QByteArray> unrzip(const QByteArray& data, quint32* chunkSize, QString* why);
QByteArray rzip(const QByteArray& data, quint32 chunkSize);

// A seam for tests: how many files open() has opened since the last reset.
namespace testing {
int opens();
void resetOpens();
} // namespace testing

} // namespace fileadapters
