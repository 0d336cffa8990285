// The decoders of other emulators' states on files built in their real layouts from the
// input (core, containers, gzip members, trailing bytes), sometimes with one byte damaged: a
// file either opens or is refused with a reason; an opened one encodes back unchanged to the
// very same bytes; a byte patched inside the work RAM it holds comes back from the file
// encoded with it, in the same format, with the bytes after the last compressed piece kept.
#include "core/fileadapters.h"
#include "fuzzsupport.h"

#include <QtEndian>

using namespace fileadapters;

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// size bytes repeating pattern (zeros when it is empty).
QByteArray filled(qint64 size, const QByteArray& pattern)
{
    QByteArray out(size, '\0');
    for (qint64 i = 0; i < size && !pattern.isEmpty(); ++i)
        out[i] = pattern[i % pattern.size()];
    return out;
}

QByteArray snes9xBlock(const char* name, const QByteArray& data)
{
    return QByteArray(name) + ':' + QByteArray::number(data.size()).rightJustified(6, '0') + ':' + data;
}

// A core state of the given kind (0 snes9x, 1 bsnes-mercury, 2 Genesis Plus GX).
QByteArray core(int kind, const QByteArray& ram, fuzz::Input& in)
{
    switch (kind) {
    case 0: {
        QByteArray s = QByteArray("#!s9xsnp:0011\n") + snes9xBlock("NAM", in.bytes(in.byte() % 16));
        if (in.byte() & 1)
            s += snes9xBlock("CPU", in.bytes(in.byte()));
        return s + snes9xBlock("RAM", ram) + snes9xBlock("SRA", in.bytes(in.byte()));
    }
    case 1: {
        static const qint64 batteries[] = {0, 0x400, 0x2000, 0x8000};
        const qint64 battery = batteries[in.byte() % 4];
        QByteArray s = QByteArray("BST1") + le32(27) + QByteArray(64, 'a') + QByteArray(512, '\0')
            + QByteArray("Accuracy").leftJustified(16, '\0');
        s += filled(battery, in.bytes(8));
        s += QByteArray(0x2AA3 - 0x258, '\x66');
        s += ram;
        return s + QByteArray(289684 - s.size() + battery, '\x77');
    }
    default: {
        QByteArray swapped = ram;
        for (qint64 a = 0; a < ram.size(); ++a)
            swapped[a ^ 1] = ram[a];
        return QByteArray("GENPLUS-GX 1.7.5") + swapped + in.bytes(in.byte());
    }
    }
}

QByteArray rastate(const QByteArray& state, fuzz::Input& in)
{
    QByteArray s = QByteArray("RASTATE\x01", 8);
    if (in.byte() & 1)
        s += QByteArray("ACHV") + le32(3) + "abc" + QByteArray(5, '\0');
    s += QByteArray("MEM ") + le32(quint32(state.size())) + state + QByteArray((8 - state.size() % 8) % 8, '\0');
    return s + "END " + le32(0);
}

// gzip in one to four members, the content split where the input says.
QByteArray gzipMembers(const QByteArray& content, fuzz::Input& in)
{
    const int members = 1 + in.byte() % 4;
    QByteArray out;
    qint64 at = 0;
    for (int m = 1; m <= members; ++m) {
        const qint64 left = content.size() - at;
        const qint64 take = m == members ? left : qint64(in.byte() | (in.byte() << 8)) * 4 % (left + 1);
        out += gzip(content.mid(at, take));
        at += take;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const quint8 pick = in.byte();
    const int kind = pick % 3;
    const Machine machine = kind == 2 ? Machine::Genesis : Machine::SuperNintendo;
    Declared declared;
    declared.machine = machine;
    declared.native = machine == Machine::Genesis ? NativeFormat::GenecystState : NativeFormat::ZsnesState;

    const QByteArray ram = filled(nativeWorkRam(machine).size, in.bytes(1 + in.byte() % 64));
    QByteArray file = core(kind, ram, in);
    const int containers = (pick / 3) % 5; // none, gzip, RZIP, RASTATE, RZIP around RASTATE
    if (containers >= 3)
        file = rastate(file, in);
    if (containers == 1)
        file = gzipMembers(file, in);
    if (containers == 2 || containers == 4)
        file = rzip(file, quint32(0x1000) << (in.byte() % 6));
    const QByteArray trailing = (containers == 1 || containers == 2 || containers == 4) ? in.bytes(in.byte() % 24) : QByteArray();
    file += trailing;
    const bool damaged = in.byte() % 4 == 0;
    if (damaged && !file.isEmpty()) {
        const qint64 at = qint64(in.byte() | (in.byte() << 8) | (in.byte() << 16)) % file.size();
        file[at] = char(file[at] ^ (in.byte() | 1));
    }

    const Opened opened = open(file, declared);
    fuzz::check(opened.image.has_value() != !opened.error.isEmpty(), QStringLiteral("an open both failed and succeeded, or neither"));
    if (!opened.image) {
        fuzz::check(damaged, QStringLiteral("a state built in its real layout does not open: %1").arg(opened.error));
        return 0;
    }
    const FileImage& image = *opened.image;
    if (image.native) {
        // Only a damaged signature makes a plain file of a state.
        fuzz::check(damaged, QStringLiteral("a state built in its real layout opened as %1").arg(image.format));
        return 0;
    }
    fuzz::check(image.encode(image.bytes) == file, QStringLiteral("%1 encoded unchanged is not the file").arg(image.format));
    const Region r = nativeWorkRam(machine);
    fuzz::check(image.regions.size() == 1 && image.regions.first().offset == r.offset, QStringLiteral("%1 holds no work RAM").arg(image.format));
    if (!damaged)
        fuzz::check(image.bytes.mid(r.offset, r.size) == ram, QStringLiteral("%1 decodes another work RAM").arg(image.format));

    QByteArray patched = image.bytes;
    const qint64 at = r.offset + qint64(in.byte() | (in.byte() << 8) | (in.byte() << 16)) % r.size;
    patched[at] = char(~patched[at]);
    const QByteArray written = image.encode(patched);
    const Opened again = open(written, declared);
    fuzz::check(again.image.has_value(), QStringLiteral("%1 written back does not open: %2").arg(image.format, again.error));
    fuzz::check(again.image->format == image.format, QStringLiteral("%1 came back as %2").arg(image.format, again.image->format));
    fuzz::check(again.image->bytes == patched, QStringLiteral("%1 lost a patched byte").arg(image.format));
    fuzz::check(written.endsWith(trailing), QStringLiteral("%1 lost its trailing bytes").arg(image.format));
    return 0;
}
