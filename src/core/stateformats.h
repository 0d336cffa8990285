// Savestates of today's emulators, seen through the layout the editors' offsets are
// written for. Every offset of a Super Nintendo editor is a place in a ZSNES savestate,
// whose work RAM ($7E0000-$7FFFFF) lies linearly from 0xC13; every offset of a Genesis
// editor is a place in a Genecyst savestate, whose 68000 work RAM ($FF0000-$FFFFFF) lies
// from 0x2478 in the 68000's own (big-endian) byte order. Another emulator's state that
// holds the same work RAM is decoded into such a native image (work RAM in its window,
// nothing elsewhere) and encoded back after the editor patched it, in the shape it was
// read: same container, same compression, every byte outside work RAM as it was.
//
// Recognised here (containers nest as RetroArch writes them):
//   gzip          snes9x's standalone builds compress their freeze files
//   RZIP          "#RZIPv" 01 "#", le32 chunk size, le64 total, then per chunk a le32
//                 length and one zlib stream (RetroArch's savestate compression)
//   RASTATE       "RASTATE" 01, blocks of a 4-character id, le32 length, payload padded
//                 to 8; "MEM " holds the core's own state, "END " ends it
//   snes9x        "#!s9xsnp:NNNN\n", then blocks "NAM:dddddd:" and data (a size above
//                 999999 is "NAM:--" + 4 bytes big-endian + ":"); "RAM" is work RAM
//   bsnes-mercury "BST1", le32 version, 64-character ROM hash, 512-byte description,
//                 16-byte profile; battery RAM from 0x258, work RAM 0x284B bytes after it
//   Genesis Plus GX "GENPLUS-GX " and version in 16 bytes, then work RAM with each 16-bit
//                 word's bytes swapped (address A at 16 + (A ^ 1))
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace stateformats {

enum class Machine { SuperNintendo, Genesis };

// Where work RAM lies in the editors' native files.
struct Window {
    qint64 offset;
    qint64 size;
    bool contains(qint64 at, qint64 width) const { return at >= offset && at + width <= offset + size; }
};
Window nativeWorkRam(Machine machine);
// The native format's name, as a status line names it: "ZSNES savestate".
QString nativeName(Machine machine);

struct Decoded {
    QString name;   // "snes9x state", "RetroArch state (compressed, bsnes-mercury core)", ...
    QByteArray image; // native layout: work RAM in nativeWorkRam(), zeros elsewhere
    // The file again, with the work RAM of a patched image in place of the old.
    std::function<QByteArray(const QByteArray& image)> encode;
};

struct Recognition {
    std::optional<Decoded> decoded; // a foreign state of the machine
    QString error;                  // recognised, but damaged or of an unknown layout
    bool foreign() const { return decoded.has_value() || !error.isEmpty(); }
};

// Whether a file starting with these bytes (kHeadSize of them, or the whole file when
// shorter) may be one of the formats below; only such files are read whole and decoded.
constexpr qint64 kHeadSize = 16;
bool mayBeForeign(const QByteArray& head);

// Neither a decoded state nor an error: the bytes are none of these formats, and the
// file is taken as one of the editors' own.
Recognition decode(Machine machine, const QByteArray& file);

// The containers' own codecs, each bounded so a hostile file cannot exhaust memory.
constexpr qint64 kMaxInflated = 64 * 1024 * 1024;
std::optional<QByteArray> gunzip(const QByteArray& data, QString* why);
QByteArray gzip(const QByteArray& data);
std::optional<QByteArray> unrzip(const QByteArray& data, quint32* chunkSize, QString* why);
QByteArray rzip(const QByteArray& data, quint32 chunkSize);

} // namespace stateformats
