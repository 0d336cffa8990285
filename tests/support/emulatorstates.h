// Other emulators' savestates built in their real layouts, around a given work RAM, for
// tests of the decoder and of editors opening such files.
#pragma once

#include "core/fileadapters.h"

#include <QByteArray>
#include <QtEndian>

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

// Undoes every container layer, for comparing what a save wrote.
inline QByteArray unwrapAll(QByteArray file)
{
    QString why;
    quint32 chunk = 0;
    if (file.startsWith("#RZIPv"))
        file = unrzip(file, &chunk, &why).value_or(QByteArray());
    else if (file.startsWith("\x1F\x8B"))
        file = gunzip(file, &why).value_or(QByteArray());
    return file;
}


} // namespace emulatorstates
