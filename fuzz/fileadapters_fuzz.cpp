// The file adapters on any bytes: a file either opens or is refused with a reason, never
// both; an opened image encodes back to a file that opens to the same image in the same
// format, and a byte patched inside a region the image holds survives that round trip.
#include "core/fileadapters.h"
#include "fuzzsupport.h"

using namespace fileadapters;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const quint8 pick = in.byte();
    Declared declared;
    switch (pick % 5) {
    case 1: declared.machine = Machine::SuperNintendo; break;
    case 2: declared.machine = Machine::Genesis; break;
    // Rew's layout: HelloGB's keeps the echo of work RAM, a second place for one byte,
    // which the patch below does not follow.
    case 3: declared.machine = Machine::GameBoy; break;
    case 4: declared.machine = Machine::Nes; break;
    default: break;
    }
    declared.native = pick % 5 == 3 ? NativeFormat::RewState
        : pick % 5 == 4             ? NativeFormat::NesticleState
                                    : NativeFormat((pick / 5) % 3);
    // A battery save is known by its name.
    const QString fileName = pick & 0x80 ? QStringLiteral("game.sav") : QStringLiteral("game.state");
    const QByteArray file = in.rest();

    const Opened opened = open(file, declared, fileName);
    fuzz::check(opened.image.has_value() != !opened.error.isEmpty(), QStringLiteral("an open both failed and succeeded, or neither"));
    if (!opened.image)
        return 0;
    const FileImage& image = *opened.image;
    fuzz::check(image.adapter && image.adapter->native == image.native, QStringLiteral("the image names no adapter of its kind"));
    if (image.native) {
        fuzz::check(image.bytes == file && image.encode(image.bytes) == file, QStringLiteral("a native image is not the file"));
        return 0;
    }
    fuzz::check(recognise(file, declared).name == image.adapter->name, QStringLiteral("open and recognise disagree"));
    fuzz::check(!image.regions.isEmpty(), QStringLiteral("%1 holds no region").arg(image.format));
    QByteArray patched = image.bytes;
    const Region r = image.regions.first();
    const qint64 at = r.offset + qint64(pick) * 257 % r.size;
    patched[at] = char(~patched[at]);
    const Opened again = open(image.encode(patched), declared, fileName);
    fuzz::check(again.image.has_value(), QStringLiteral("%1 written back does not open: %2").arg(image.format, again.error));
    fuzz::check(again.image->format == image.format, QStringLiteral("%1 came back as %2").arg(image.format, again.image->format));
    fuzz::check(again.image->bytes == patched, QStringLiteral("%1 lost a patched byte").arg(image.format));
    return 0;
}
