// Other emulators' savestates built in their real layouts, around a given work RAM, for
// tests of the decoder and of editors opening such files.
#pragma once

#include "core/fileadapters.h"

#include <QByteArray>
#include <QtEndian>
#include <zlib.h>

namespace emulatorstates {

using namespace fileadapters;

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// 128 KiB (Super Nintendo) or 64 KiB (Genesis) of work RAM with a recognisable pattern.
inline QByteArray workRam(qint64 size)
{
    QByteArray ram(size, '\0');
    for (qint64 a = 0; a < size; ++a)
        ram[a] = char(((a & 0xFF) ^ 0x5A) + (a >> 12));
    return ram;
}

inline QByteArray snes9xBlock(const char* name, const QByteArray& data)
{
    QByteArray header = QByteArray(name) + ':';
    if (data.size() <= 999999) {
        header += QByteArray::number(data.size()).rightJustified(6, '0') + ':';
    } else {
        char size[4];
        qToBigEndian<quint32>(quint32(data.size()), size);
        header += QByteArray("--") + QByteArray(size, 4) + ':';
    }
    return header + data;
}

// A snes9x freeze image: blocks before and after work RAM, one of them above 999999 bytes.
inline QByteArray snes9x(const QByteArray& ram)
{
    return QByteArray("#!s9xsnp:0011\n") + snes9xBlock("NAM", "game.sfc") + snes9xBlock("CPU", QByteArray(48, '\x11'))
        + snes9xBlock("VRA", QByteArray(0x10000, '\x22')) + snes9xBlock("BIG", QByteArray(1000001, '\x33'))
        + snes9xBlock("RAM", ram) + snes9xBlock("SRA", QByteArray(0x20000, '\x44'));
}

// A bsnes-mercury state of the accuracy profile with battery RAM of the given size.
inline QByteArray bsnes(const QByteArray& ram, qint64 battery)
{
    QByteArray s = QByteArray("BST1") + le32(27) + QByteArray(64, 'a') + QByteArray(512, '\0')
        + QByteArray("Accuracy").leftJustified(16, '\0');
    s += QByteArray(battery, '\x55');
    s += QByteArray(0x2AA3 - 0x258, '\x66');
    s += ram;
    s += QByteArray(289684 - s.size() + battery, '\x77');
    return s;
}

inline QByteArray genplus(const QByteArray& ram)
{
    QByteArray swapped = ram;
    for (qint64 a = 0; a < ram.size(); ++a)
        swapped[a ^ 1] = ram[a];
    return QByteArray("GENPLUS-GX 1.7.5").left(16) + swapped + QByteArray(4096, '\x12');
}

inline QByteArray rastate(const QByteArray& core)
{
    QByteArray s = QByteArray("RASTATE\x01", 8) + "ACHV" + le32(3) + "abc" + QByteArray(5, '\0');
    s += QByteArray("MEM ") + le32(quint32(core.size())) + core + QByteArray((8 - core.size() % 8) % 8, '\0');
    return s + "END " + le32(0);
}

inline QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian<quint32>(v, b.data());
    return b;
}

inline QByteArray be24(quint32 v)
{
    return be32(v).mid(1);
}

// zlib's own streams, independent of the program's codecs.
inline QByteArray zlibPack(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), 9);
    out.resize(qsizetype(size));
    return out;
}

inline QByteArray zlibUnpack(const QByteArray& data, qint64 size)
{
    QByteArray out(size, '\0');
    uLongf length = uLongf(size);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.constData()),
                   uLong(data.size())) != Z_OK
        || qint64(length) != size)
        return {};
    return out;
}

inline quint32 crcOf(const QByteArray& data)
{
    return quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
}

// ---------------------------------------------------------------- Game Boy

inline QByteArray gambatteItem(const char* label, const QByteArray& data)
{
    return QByteArray(label) + '\0' + be24(quint32(data.size())) + data;
}

// A Gambatte state: no thumbnail, items sorted by label, battery RAM ("sram") before
// work RAM, so work RAM moves with the cartridge's RAM size.
inline QByteArray gambatte(const QByteArray& wram, const QByteArray& sram = QByteArray(0x8000, '\x5E'))
{
    return QByteArray("\x00\x01", 2) + be24(0) + gambatteItem("cc", be32(0x12345678)) + gambatteItem("hdma", "\x01")
        + gambatteItem("ioamhram", QByteArray(0x200, '\x0F')) + gambatteItem("sram", sram)
        + gambatteItem("vram", QByteArray(0x4000, '\x2C')) + gambatteItem("wram", wram)
        + gambatteItem("zzz", QByteArray(3, '\x7A'));
}

// mGBA's Game Boy state structure (work RAM 0x4400, 32 KiB), then its extra data: a table
// of (tag, size, offset) ended by tag 0, and the battery RAM (tag 2).
inline QByteArray mgbaStructure(const QByteArray& wram32k)
{
    QByteArray s(0x11800, '\x31');
    s.replace(0, 4, le32(0x00400002));
    s.replace(0x10, 16, QByteArray("POKEMON GOLD").leftJustified(16, '\0'));
    s.replace(0x4400, 0x8000, wram32k);
    return s;
}

inline QByteArray mgba(const QByteArray& wram32k)
{
    QByteArray s = mgbaStructure(wram32k);
    const QByteArray sram(0x8000, '\x48');
    const qint64 data = s.size() + 2 * 16;
    s += le32(2) + le32(quint32(sram.size())) + le32(quint32(data)) + le32(0);
    s += QByteArray(16, '\0');
    return s + sram;
}

inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return be32(quint32(data.size())) + body + be32(crcOf(body));
}

// mGBA's standalone state: a 160x144 picture with the structure in "gbAs" and the extra
// data in "gbAx".
inline QByteArray mgbaPng(const QByteArray& wram32k)
{
    const QByteArray ihdr = be32(160) + be32(144) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", zlibPack(QByteArray(144 * 481, '\0')))
        + pngChunk("gbAs", zlibPack(mgbaStructure(wram32k))) + pngChunk("gbAx", le32(2) + zlibPack(QByteArray(0x8000, 'H')))
        + pngChunk("IEND", QByteArray());
}

// The "gbAs" chunk's structure, unpacked.
inline QByteArray mgbaPngStructure(const QByteArray& png)
{
    const qint64 at = png.indexOf("gbAs");
    if (at < 4)
        return {};
    const qint64 length = qFromBigEndian<quint32>(png.constData() + at - 4);
    return zlibUnpack(png.mid(at + 4, length), 0x11800);
}

// ---------------------------------------------------------------- NES

inline QByteArray nestopiaChunk(const char* id, const QByteArray& data)
{
    return QByteArray(id, 4) + le32(quint32(data.size())) + data;
}

// A Nestopia state of a mapper-1 cartridge with battery RAM; packed: its RAM chunks zlib
// streams.
inline QByteArray nestopia(const QByteArray& wram, bool packed)
{
    const auto ram = [packed](const QByteArray& data) { return packed ? '\x01' + zlibPack(data) : '\0' + data; };
    return nestopiaChunk("NST\x1A", nestopiaChunk("NFO\0", le32(0xC0FFEE11) + le32(600))
                                        + nestopiaChunk("CPU\0", nestopiaChunk("REG\0", QByteArray(7, '\x01'))
                                                                     + nestopiaChunk("RAM\0", ram(QByteArray(0x800, '\x21'))))
                                        + nestopiaChunk("PPU\0", nestopiaChunk("REG\0", QByteArray(4, '\x02')))
                                        + nestopiaChunk("IMG\0", nestopiaChunk("MPR\0", nestopiaChunk("REG\0", QByteArray(4, '\x0C'))
                                                                                         + nestopiaChunk("WRM\0", ram(wram)))))
        + nestopiaChunk("TRL\0", "tail");
}

// The battery RAM of a Nestopia state, walked through its chunk lengths (all of which must
// agree), unpacked.
inline QByteArray nestopiaWram(const QByteArray& state)
{
    qint64 begin = 0;
    qint64 end = state.size();
    for (const char* id : {"NST\x1A", "IMG\0", "MPR\0", "WRM\0"}) {
        qint64 at = begin;
        for (;;) {
            if (at + 8 > end)
                return {};
            const qint64 length = qFromLittleEndian<quint32>(state.constData() + at + 4);
            if (length > end - at - 8)
                return {};
            if (state.mid(at, 4) == QByteArray(id, 4)) {
                begin = at + 8;
                end = begin + length;
                break;
            }
            at += 8 + length;
        }
    }
    const QByteArray data = state.mid(begin + 1, end - begin - 1);
    return state[begin] == 1 ? zlibUnpack(data, 0x2000) : data;
}

inline QByteArray fceuxEntry(const char* name, const QByteArray& data)
{
    return QByteArray(name, 4) + le32(quint32(data.size())) + data;
}

inline QByteArray fceuxSection(quint8 type, const QByteArray& entries)
{
    return QByteArray(1, char(type)) + le32(quint32(entries.size())) + entries;
}

inline QByteArray fceuxBody(const QByteArray& wram)
{
    return fceuxSection(1, fceuxEntry("PC\0\0", "\x00\x80") + fceuxEntry("RAM\0", QByteArray(0x800, '\x21')))
        + fceuxSection(3, fceuxEntry("PPUR", QByteArray(4, '\x03')))
        + fceuxSection(0x10, fceuxEntry("DREG", QByteArray(4, '\x0C')) + fceuxEntry("WRAM", wram)
                                 + fceuxEntry("CHRR", QByteArray(0x2000, '\x09')));
}

// An FCEUX ".fcN" file: stored, or its body zlib-packed.
inline QByteArray fceux(const QByteArray& wram, bool packed)
{
    const QByteArray body = fceuxBody(wram);
    const QByteArray data = packed ? zlibPack(body) : body;
    return QByteArray("FCSX") + le32(quint32(body.size())) + le32(22020) + le32(packed ? quint32(data.size()) : 0xFFFFFFFF)
        + data;
}

// ---------------------------------------------------------------- Genesis

inline QByteArray blastemSection(quint16 id, const QByteArray& data)
{
    QByteArray h(2, '\0');
    qToBigEndian<quint16>(id, h.data());
    return h + be32(quint32(data.size())) + data;
}

// BlastEm's own state: work RAM in section 10, after its size in KiB, words high byte first.
inline QByteArray blastem(const QByteArray& ram)
{
    return QByteArray("BLSTSZ\x01\x07", 8) + blastemSection(1, QByteArray(0x60, '\x68')) + blastemSection(10, '\x40' + ram)
        + blastemSection(11, QByteArray(0x2000, '\x7A'));
}

// ---------------------------------------------------------------- battery saves

// Pokémon Pikachu's 32 KiB: main block from 0x25A3 (work RAM $D2F6), checksum at 0x3523.
inline void fixPikachuChecksum(QByteArray& save)
{
    quint8 sum = 0;
    for (qint64 i = 0x2598; i <= 0x3522; ++i)
        sum = quint8(sum + quint8(save[i]));
    save[0x3523] = char(~sum);
}

inline QByteArray pikachuSave()
{
    QByteArray save = workRam(0x8000);
    fixPikachuChecksum(save);
    return save;
}

// Pokémon Gold's: sums of 0x2009-0x2C8B at 0x2D0D and of its backup 0x5200 on.
inline void fixGoldChecksums(QByteArray& save)
{
    for (qint64 base : {0, 0x5200}) {
        quint16 sum = 0;
        for (qint64 i = base + 0x2009; i <= base + 0x2C8B; ++i)
            sum = quint16(sum + quint8(save[i]));
        qToLittleEndian<quint16>(sum, save.data() + base + 0x2D0D);
    }
}

inline QByteArray goldSave(const QByteArray& clock = QByteArray())
{
    QByteArray save = workRam(0x8000);
    save.replace(0x7209, 0xC83, save.mid(0x2009, 0xC83)); // the backup as the game writes it
    fixGoldChecksums(save);
    return save + clock;
}

// Undoes every container layer, for comparing what a save wrote: compression around a
// state, and the packed part of a state that packs its RAM (mGBA's picture, FCEUX's body,
// Nestopia's battery RAM chunk, which comes back alone).
inline QByteArray unwrapAll(QByteArray file)
{
    QString why;
    quint32 chunk = 0;
    if (file.startsWith("#RZIPv"))
        file = unrzip(file, &chunk, &why).value_or(QByteArray());
    else if (file.startsWith("\x1F\x8B"))
        file = gunzip(file, &why).value_or(QByteArray());
    if (file.startsWith("\x89PNG"))
        return mgbaPngStructure(file);
    if (file.startsWith("FCSX") && qFromLittleEndian<quint32>(file.constData() + 12) != 0xFFFFFFFF)
        return zlibUnpack(file.mid(16), qFromLittleEndian<quint32>(file.constData() + 4));
    const qint64 wrm = file.startsWith("NST\x1A") ? file.indexOf(QByteArray("WRM\0", 4)) : -1;
    if (wrm >= 0 && wrm + 8 < file.size() && file[wrm + 8] == 1)
        return nestopiaWram(file);
    return file;
}


} // namespace emulatorstates
