#include "core/fileadapters.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <QList>
#include <QStringList>
#include <QtEndian>
#include <zlib.h>

#include <cstring>

namespace fileadapters {
namespace {

const QByteArray kRzipMagic("#RZIPv\x01#", 8);
const QByteArray kRastateMagic("RASTATE\x01", 8);
const QByteArray kSnes9xMagic("#!s9xsnp:");
const QByteArray kBsnesMagic("BST1");
const QByteArray kGenplusMagic("GENPLUS-GX");
const QByteArray kBlastemMagic("BLSTSZ\x01\x07", 8);
const QByteArray kPngMagic("\x89PNG\r\n\x1A\n", 8);
const QByteArray kNestopiaMagic("NST\x1A", 4);
const QByteArray kFceuxMagic("FCSX");
constexpr qint64 kSnesWorkRam = 0x20000;
constexpr qint64 kGenesisWorkRam = 0x10000;
constexpr qint64 kGameBoyWorkRam = 0x2000;  // $C000-$DFFF: bank 0 and bank 1
constexpr qint64 kGameBoyEcho = 0x1E00;     // $E000-$FDFF mirrors $C000-$DDFF
constexpr qint64 kNesBatteryRam = 0x2000;   // $6000-$7FFF
constexpr qint64 kMgbaStateSize = 0x11800;

// One container peeled off: what it holds, and how to put a changed content back.
struct Layer {
    QByteArray inner;
    QString name;
    std::function<QByteArray(const QByteArray& inner)> wrap;
};

// Where a core state keeps the RAM the editors' layout holds.
struct CoreRam {
    QString core;
    qint64 offset = 0;        // in the state, or in body when the state packs the RAM
    bool wordSwapped = false;
    qint64 size = -1;         // bytes of RAM there; -1: as many as the state holds
    // A part of the state that holds the RAM packed (compressed, or inside a picture):
    // that part unpacked, its name for the format ("zlib", "PNG"; may be empty), and
    // how to put a changed part back into the state.
    std::optional<Layer> body;
};

// A stretch of a native image kept by a stretch of that RAM.
struct Span {
    qint64 image;
    qint64 ram;
    qint64 size;
};

quint32 le32(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint32 be32(const QByteArray& b, qint64 at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

quint32 be24(const QByteArray& b, qint64 at)
{
    return (quint32(quint8(b[at])) << 16) | (quint32(quint8(b[at + 1])) << 8) | quint8(b[at + 2]);
}

QByteArray be32Bytes(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian<quint32>(v, b.data());
    return b;
}

// One zlib or gzip stream at the start of data, unpacked to at most limit bytes (expected,
// exactly, when not negative); *consumed gets the stream's packed length.
std::optional<QByteArray> inflateStream(const QByteArray& data, int windowBits, qint64 expected, QString* why,
                                        qint64* consumed = nullptr, qint64 limit = kMaxInflated)
{
    z_stream s{};
    if (inflateInit2(&s, windowBits) != Z_OK) {
        *why = QStringLiteral("the decompressor could not start");
        return std::nullopt;
    }
    QByteArray out;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    int rc = Z_OK;
    char buffer[65536];
    while (rc != Z_STREAM_END) {
        s.next_out = reinterpret_cast<Bytef*>(buffer);
        s.avail_out = sizeof buffer;
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&s);
            *why = rc == Z_BUF_ERROR ? QStringLiteral("the compressed data ends too early")
                                     : QStringLiteral("the compressed data is damaged");
            return std::nullopt;
        }
        out.append(buffer, qsizetype(sizeof buffer - s.avail_out));
        if (out.size() > limit || (expected >= 0 && out.size() > expected)) {
            inflateEnd(&s);
            *why = out.size() > limit ? QStringLiteral("the compressed data unpacks to more than the %1 MiB this program unpacks")
                                            .arg(QString::number(kMaxInflated / (1024 * 1024)))
                                      : QStringLiteral("the compressed data unpacks to more than it should");
            return std::nullopt;
        }
    }
    if (consumed)
        *consumed = qint64(s.total_in);
    inflateEnd(&s);
    if (expected >= 0 && out.size() != expected) {
        *why = QStringLiteral("the compressed data unpacks to %1 bytes instead of %2").arg(QString::number(out.size()), QString::number(expected));
        return std::nullopt;
    }
    return out;
}

QByteArray deflateStream(const QByteArray& data, int windowBits)
{
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return out;
}

// ---------------------------------------------------------------- compression

// A compressed file as pieces (gzip members, RZIP chunks): where each lies in the file and
// what it unpacks to in the content. Bytes after the last piece are kept as they are.
struct Piece {
    qint64 packedAt;
    qint64 packedSize;
    qint64 innerAt;
    qint64 innerSize;
};
struct Unpacked {
    QByteArray inner;
    QList<Piece> pieces;
    qint64 end = 0;     // where the trailing bytes start
    quint32 chunk = 0;  // RZIP's chunk size
};

// gzip members one after another, as gzread() reads them: their contents joined. What
// follows the last member that unpacks whole (padding, other data, a damaged member) is
// trailing bytes.
std::optional<Unpacked> gunzipPieces(const QByteArray& data, QString* why)
{
    Unpacked u;
    while (u.end + 2 <= data.size() && quint8(data[u.end]) == 0x1F && quint8(data[u.end + 1]) == 0x8B) {
        QString error;
        qint64 used = 0;
        const std::optional<QByteArray> member =
            inflateStream(data.mid(u.end), 16 + MAX_WBITS, -1, &error, &used, kMaxInflated - u.inner.size());
        if (!member) {
            if (u.pieces.isEmpty()) {
                *why = error;
                return std::nullopt;
            }
            break;
        }
        u.pieces.append({u.end, used, u.inner.size(), member->size()});
        u.inner += *member;
        u.end += used;
    }
    if (u.pieces.isEmpty()) {
        *why = QStringLiteral("the compressed data ends too early");
        return std::nullopt;
    }
    return u;
}

std::optional<Unpacked> unrzipPieces(const QByteArray& data, QString* why);

// The file again around a changed content: each piece whose content is unchanged as it was,
// the others packed anew by pack, the trailing bytes as they were. A content of another
// length is packed whole (pack with at 0) before the trailing bytes.
QByteArray repack(const QByteArray& file, const Unpacked& u, const QByteArray& header, const QByteArray& inner,
                  const std::function<QByteArray(const QByteArray& piece)>& pack)
{
    const QByteArray trailing = file.mid(u.end);
    if (inner.size() != u.inner.size())
        return pack(inner) + trailing;
    QByteArray out = header;
    for (const Piece& p : u.pieces) {
        const bool same = std::memcmp(inner.constData() + p.innerAt, u.inner.constData() + p.innerAt, size_t(p.innerSize)) == 0;
        out += same ? file.mid(p.packedAt, p.packedSize) : pack(inner.mid(p.innerAt, p.innerSize));
    }
    return out + trailing;
}

// ---------------------------------------------------------------- containers

std::optional<Layer> peelCompression(const QByteArray& file, QString* error)
{
    if (file.startsWith(kRzipMagic)) {
        std::optional<Unpacked> u = unrzipPieces(file, error);
        if (!u)
            return std::nullopt;
        const quint32 chunk = u->chunk;
        return Layer{u->inner, QStringLiteral("compressed"), [file, u = *u, chunk](const QByteArray& in) {
                         if (in.size() != u.inner.size())
                             return rzip(in, chunk) + file.mid(u.end);
                         return repack(file, u, file.left(20), in, [](const QByteArray& piece) {
                             const QByteArray packed = deflateStream(piece, MAX_WBITS);
                             char length[4];
                             qToLittleEndian<quint32>(quint32(packed.size()), length);
                             return QByteArray(length, 4) + packed;
                         });
                     }};
    }
    if (file.size() >= 2 && quint8(file[0]) == 0x1F && quint8(file[1]) == 0x8B) {
        std::optional<Unpacked> u = gunzipPieces(file, error);
        if (!u)
            return std::nullopt;
        return Layer{u->inner, QStringLiteral("gzip"), [file, u = *u](const QByteArray& in) {
                         return repack(file, u, QByteArray(), in, [](const QByteArray& piece) { return gzip(piece); });
                     }};
    }
    return std::nullopt;
}

// The "MEM " block of a RetroArch container; the other blocks are kept as they are.
std::optional<Layer> peelRastate(const QByteArray& file, QString* error)
{
    if (!file.startsWith(kRastateMagic))
        return std::nullopt;
    qint64 at = kRastateMagic.size();
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const qint64 length = le32(file, at + 4);
        const qint64 payload = at + 8;
        if (length > file.size() - payload) {
            *error = QStringLiteral("its \"%1\" block runs past the end of the file").arg(QString::fromLatin1(id).trimmed());
            return std::nullopt;
        }
        if (id == "MEM ") {
            return Layer{file.mid(payload, length), QStringLiteral("RetroArch"), [file, payload, length](const QByteArray& in) {
                             QByteArray out = file;
                             out.replace(payload, length, in.left(length));
                             return out;
                         }};
        }
        if (id == "END ")
            break;
        at = payload + ((length + 7) & ~qint64(7));
    }
    *error = QStringLiteral("it holds no emulator state (no \"MEM\" block)");
    return std::nullopt;
}

// ---------------------------------------------------------------- core states

std::optional<CoreRam> snes9xRam(const QByteArray& state, QString* error)
{
    // "#!s9xsnp:" and four version digits and a line end.
    qint64 at = kSnes9xMagic.size() + 5;
    while (at + 11 <= state.size()) {
        const QByteArray name = state.mid(at, 3);
        if (state[at + 3] != ':' || state[at + 10] != ':')
            break;
        qint64 length = 0;
        if (state[at + 4] == '-') {
            length = qFromBigEndian<quint32>(state.constData() + at + 6);
        } else {
            bool ok = false;
            length = state.mid(at + 4, 6).toLongLong(&ok);
            if (!ok)
                break;
        }
        const qint64 data = at + 11;
        if (length < 0 || length > state.size() - data)
            break;
        if (name == "RAM") {
            if (length != kSnesWorkRam) {
                *error = QStringLiteral("its work RAM block holds %1 bytes instead of 131072").arg(QString::number(length));
                return std::nullopt;
            }
            return CoreRam{QStringLiteral("snes9x"), data};
        }
        at = data + length;
    }
    *error = QStringLiteral("no work RAM block was found in it");
    return std::nullopt;
}

// bsnes-mercury keeps battery RAM right after its header, so work RAM moves with its
// size; the size follows from the state's length, which is fixed for each profile.
std::optional<CoreRam> bsnesRam(const QByteArray& state, QString* error)
{
    struct Profile {
        const char* name;
        qint64 baseSize;
    };
    static const Profile profiles[] = {{"Accuracy", 289684}, {"Balanced", 375848}, {"Performance", 320941}};
    const QByteArray profile = state.mid(0x248, 16);
    for (const Profile& p : profiles) {
        if (profile.left(int(qstrlen(p.name))) != p.name)
            continue;
        const qint64 battery = state.size() - p.baseSize;
        const bool plausible = battery == 0 || (battery >= 1024 && battery <= 0x80000 && (battery & (battery - 1)) == 0);
        if (!plausible || le32(state, 4) != 27)
            break;
        return CoreRam{QStringLiteral("bsnes-mercury"), 0x2AA3 + battery};
    }
    *error = QStringLiteral("it is a bsnes-mercury state of a layout this program does not know");
    return std::nullopt;
}

std::optional<CoreRam> genplusRam(const QByteArray& state, QString* error)
{
    if (state.size() < 16 + kGenesisWorkRam) {
        *error = QStringLiteral("it ends before its work RAM does");
        return std::nullopt;
    }
    return CoreRam{QStringLiteral("Genesis Plus GX"), 16, true};
}

std::optional<CoreRam> blastemRam(const QByteArray& state, QString* error)
{
    qint64 at = kBlastemMagic.size();
    while (at + 6 <= state.size()) {
        const quint16 id = qFromBigEndian<quint16>(state.constData() + at);
        const qint64 size = be32(state, at + 2);
        const qint64 payload = at + 6;
        if (size > state.size() - payload) {
            *error = QStringLiteral("its section %1 runs past the end of the file").arg(id);
            return std::nullopt;
        }
        if (id == 10) {
            // Its size in KiB, then the words high byte first: the native order.
            if (size != 1 + kGenesisWorkRam || quint8(state[payload]) != kGenesisWorkRam / 1024) {
                *error = QStringLiteral("its work RAM section holds %1 bytes instead of 65537").arg(size);
                return std::nullopt;
            }
            return CoreRam{QStringLiteral("BlastEm"), payload + 1, false, kGenesisWorkRam};
        }
        at = payload + size;
    }
    *error = QStringLiteral("no work RAM section was found in it");
    return std::nullopt;
}

// Gambatte's items, walked by label: where the battery RAM lies moves with its size. Its
// first two bytes are all a Gambatte state has for a mark, so bytes that do not walk as
// its items (a picture past the end, a label that is no label or does not sort after the
// one before, as Gambatte writes them, within the first two items) are not a Gambatte
// state after all, and open as the editor's own kind.
std::optional<CoreRam> gambatteRam(const QByteArray& state, QString* error)
{
    if (state.size() < 5)
        return std::nullopt;
    qint64 at = 5 + qint64(be24(state, 2));
    int items = 0;
    QByteArray previous;
    while (at < state.size()) {
        const qint64 nul = state.indexOf('\0', at);
        bool wellFormed = nul > at && nul - at <= 32 && nul + 4 <= state.size();
        for (qint64 i = at; wellFormed && i < nul; ++i)
            wellFormed = state[i] > ' ' && state[i] < 0x7F;
        const QByteArray label = wellFormed ? state.mid(at, nul - at) : QByteArray();
        if (!wellFormed || (items > 0 && label <= previous)) {
            if (items < 2)
                return std::nullopt;
            break;
        }
        previous = label;
        const qint64 length = be24(state, nul + 1);
        const qint64 data = nul + 4;
        if (length > state.size() - data) {
            if (items < 2)
                return std::nullopt;
            *error = QStringLiteral("its \"%1\" item runs past the end of the file").arg(QString::fromLatin1(label));
            return std::nullopt;
        }
        if (label == "wram") {
            if (length != 0x2000 && length != 0x8000) {
                *error = QStringLiteral("its work RAM item holds %1 bytes instead of 8192 or 32768").arg(length);
                return std::nullopt;
            }
            return CoreRam{QStringLiteral("Gambatte"), data, false, length};
        }
        at = data + length;
        ++items;
    }
    if (items < 2)
        return std::nullopt;
    *error = QStringLiteral("no work RAM item (\"wram\") was found in it");
    return std::nullopt;
}

bool isMgbaState(const QByteArray& head)
{
    // le32 0x00400000 and a version: a Game Boy state of mGBA.
    return head.size() >= 4 && quint8(head[0]) < 0x10 && head[1] == 0 && head[2] == 0x40 && head[3] == 0;
}

std::optional<CoreRam> mgbaRam(const QByteArray& state, QString* error)
{
    if (state.size() < kMgbaStateSize) {
        *error = QStringLiteral("it is %1 bytes long, shorter than an mGBA state (71680)").arg(state.size());
        return std::nullopt;
    }
    return CoreRam{QStringLiteral("mGBA"), 0x4400, false, 0x8000};
}

// mGBA's picture state: the structure is the "gbAs" chunk, zlib-compressed. A save
// replaces that chunk (its length and CRC new), every other chunk as it was.
std::optional<CoreRam> mgbaPngRam(const QByteArray& png, QString* error)
{
    qint64 at = kPngMagic.size();
    while (at + 12 <= png.size()) {
        const qint64 length = be32(png, at);
        const QByteArray type = png.mid(at + 4, 4);
        if (length > png.size() - at - 12) {
            *error = QStringLiteral("its \"%1\" chunk runs past the end of the file").arg(QString::fromLatin1(type));
            return std::nullopt;
        }
        if (type == "gbAs") {
            std::optional<QByteArray> inner = inflateStream(png.mid(at + 8, length), MAX_WBITS, kMgbaStateSize, error);
            if (!inner)
                return std::nullopt;
            if (!isMgbaState(*inner)) {
                *error = QStringLiteral("its \"gbAs\" chunk holds no Game Boy state of mGBA");
                return std::nullopt;
            }
            const auto wrap = [png, at, length](const QByteArray& in) {
                const QByteArray chunk = QByteArray("gbAs") + deflateStream(in, MAX_WBITS);
                const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size())));
                QByteArray out = png;
                out.replace(at, length + 12, be32Bytes(quint32(chunk.size() - 4)) + chunk + be32Bytes(crc));
                return out;
            };
            return CoreRam{QStringLiteral("mGBA"), 0x4400, false, 0x8000, Layer{*inner, QStringLiteral("PNG"), wrap}};
        }
        if (type == "IEND")
            break;
        at += 12 + length;
    }
    *error = QStringLiteral("it is a picture without an mGBA state (no \"gbAs\" chunk)");
    return std::nullopt;
}

// Nestopia's chunk id: three letters and a NUL, or the file's own "NST" 1A.
QByteArray nestopiaId(const char* name)
{
    return QByteArray(name, 3) + '\0';
}

std::optional<CoreRam> nestopiaRam(const QByteArray& state, QString* error)
{
    // The chunks enclosing the battery RAM, outermost first: where each header lies.
    const QByteArray path[] = {kNestopiaMagic, nestopiaId("IMG"), nestopiaId("MPR"), nestopiaId("WRM")};
    QList<qint64> headers;
    qint64 begin = 0;
    qint64 end = state.size();
    for (const QByteArray& id : path) {
        qint64 at = begin;
        bool found = false;
        while (at + 8 <= end) {
            const qint64 length = le32(state, at + 4);
            if (length > end - at - 8) {
                *error = QStringLiteral("its \"%1\" chunk runs past the end of the chunk around it")
                             .arg(QString::fromLatin1(state.mid(at, 3)));
                return std::nullopt;
            }
            if (state.mid(at, 4) == id) {
                found = true;
                begin = at + 8;
                end = begin + length;
                break;
            }
            if (id == kNestopiaMagic)
                break; // the file's own chunk comes first
            at += 8 + length;
        }
        if (!found) {
            *error = id == nestopiaId("WRM") || id == nestopiaId("MPR") || id == nestopiaId("IMG")
                ? QStringLiteral("it holds no battery RAM (no \"%1\" chunk)").arg(QString::fromLatin1(id.left(3)))
                : QStringLiteral("its first chunk is not a Nestopia state");
            return std::nullopt;
        }
        headers << begin - 8;
    }
    if (end - begin < 1) {
        *error = QStringLiteral("its battery RAM chunk is empty");
        return std::nullopt;
    }
    const quint8 packing = quint8(state[begin]);
    if (packing == 0)
        return CoreRam{QStringLiteral("Nestopia"), begin + 1, false, end - begin - 1};
    if (packing != 1) {
        *error = QStringLiteral("its battery RAM is packed in a way this program does not know (%1)").arg(packing);
        return std::nullopt;
    }
    std::optional<QByteArray> ram = inflateStream(state.mid(begin + 1, end - begin - 1), MAX_WBITS, -1, error);
    if (!ram)
        return std::nullopt;
    // Packed anew, the chunk and every chunk around it change length.
    const auto wrap = [state, headers, begin, end](const QByteArray& in) {
        const QByteArray packed = '\x01' + deflateStream(in, MAX_WBITS);
        const qint64 delta = packed.size() - (end - begin);
        QByteArray out = state;
        out.replace(begin, end - begin, packed);
        for (qint64 h : headers)
            qToLittleEndian<quint32>(quint32(le32(out, h + 4) + delta), out.data() + h + 4);
        return out;
    };
    return CoreRam{QStringLiteral("Nestopia"), 0, false, ram->size(), Layer{*ram, QStringLiteral("zlib"), wrap}};
}

std::optional<CoreRam> fceuxRam(const QByteArray& file, QString* error)
{
    if (file.size() < 16) {
        *error = QStringLiteral("its header is cut short");
        return std::nullopt;
    }
    const qint64 bodySize = le32(file, 4);
    const quint32 packedSize = le32(file, 12);
    const bool stored = packedSize == 0xFFFFFFFF;
    if (bodySize > kMaxInflated) {
        *error = QStringLiteral("its header gives sizes this program does not accept");
        return std::nullopt;
    }
    QByteArray body;
    if (stored) {
        if (file.size() - 16 < bodySize) {
            *error = QStringLiteral("it ends %1 bytes before its body does").arg(bodySize - (file.size() - 16));
            return std::nullopt;
        }
        body = file.mid(16, bodySize);
    } else {
        if (packedSize > quint64(file.size() - 16)) {
            *error = QStringLiteral("the compressed data ends too early");
            return std::nullopt;
        }
        std::optional<QByteArray> inflated = inflateStream(file.mid(16, packedSize), MAX_WBITS, bodySize, error);
        if (!inflated)
            return std::nullopt;
        body = *inflated;
    }
    qint64 at = 0;
    while (at + 5 <= body.size()) {
        const quint8 type = quint8(body[at]);
        const qint64 length = le32(body, at + 1);
        const qint64 begin = at + 5;
        if (length > body.size() - begin) {
            *error = QStringLiteral("its section %1 runs past the end of its body").arg(type);
            return std::nullopt;
        }
        for (qint64 e = begin; type == 0x10 && e + 8 <= begin + length;) {
            const qint64 size = le32(body, e + 4);
            if (size > begin + length - e - 8) {
                *error = QStringLiteral("its \"%1\" entry runs past the end of its section")
                             .arg(QString::fromLatin1(body.mid(e, 4)).remove(QChar(0)));
                return std::nullopt;
            }
            if (body.mid(e, 4) == QByteArray("WRAM")) {
                // Stored or packed, the header and whatever follows the body are kept.
                const QByteArray tail = file.mid(16 + (stored ? bodySize : qint64(packedSize)));
                const QByteArray head = file.left(16);
                const auto wrap = [head, tail, stored](const QByteArray& in) {
                    QByteArray h = head;
                    const QByteArray data = stored ? in : deflateStream(in, MAX_WBITS);
                    if (!stored)
                        qToLittleEndian<quint32>(quint32(data.size()), h.data() + 12);
                    return h + data + tail;
                };
                return CoreRam{QStringLiteral("FCEUX"), e + 8, false, size,
                               Layer{body, stored ? QString() : QStringLiteral("zlib"), wrap}};
            }
            e += 8 + size;
        }
        at = begin + length;
    }
    *error = QStringLiteral("it holds no battery RAM (no \"WRAM\" entry)");
    return std::nullopt;
}

// An emulator core's own state, as it is alone or inside the containers.
struct Core {
    Machine machine;
    bool (*recognises)(const QByteArray& head);
    // Where work RAM lies; nullopt with an empty error when the state turns out not to be
    // this core's after all.
    std::optional<CoreRam> (*locate)(const QByteArray& state, QString* error);
};

const Core kCores[] = {
    {Machine::SuperNintendo, [](const QByteArray& head) { return head.startsWith(kSnes9xMagic); }, snes9xRam},
    {Machine::SuperNintendo, [](const QByteArray& head) { return head.startsWith(kBsnesMagic); },
     [](const QByteArray& state, QString* error) -> std::optional<CoreRam> {
         if (state.size() <= 0x258) {
             *error = QStringLiteral("it starts like a bsnes-mercury state but ends before the state's header does");
             return std::nullopt;
         }
         return bsnesRam(state, error);
     }},
    {Machine::Genesis, [](const QByteArray& head) { return head.startsWith(kGenplusMagic); }, genplusRam},
    {Machine::Genesis, [](const QByteArray& head) { return head.startsWith(kBlastemMagic); }, blastemRam},
    {Machine::GameBoy, [](const QByteArray& head) { return head.size() >= 2 && head[0] == 0 && head[1] == 1; },
     gambatteRam},
    {Machine::GameBoy, isMgbaState, mgbaRam},
    {Machine::GameBoy, [](const QByteArray& head) { return head.startsWith(kPngMagic); }, mgbaPngRam},
    {Machine::Nes, [](const QByteArray& head) { return head.startsWith(kNestopiaMagic); }, nestopiaRam},
    {Machine::Nes, [](const QByteArray& head) { return head.startsWith(kFceuxMagic); }, fceuxRam},
};

// A container around a core state, peeled from the outside in.
struct Container {
    bool (*recognises)(const QByteArray& head);
    std::optional<Layer> (*peel)(const QByteArray& file, QString* error);
};

bool isGzip(const QByteArray& head)
{
    return head.size() >= 2 && quint8(head[0]) == 0x1F && quint8(head[1]) == 0x8B;
}

const Container kContainers[] = {
    {[](const QByteArray& head) { return head.startsWith(kRzipMagic) || isGzip(head); }, peelCompression},
    {[](const QByteArray& head) { return head.startsWith(kRastateMagic); }, peelRastate},
};

QString consoleName(Machine machine)
{
    switch (machine) {
    case Machine::SuperNintendo: return QStringLiteral("Super Nintendo");
    case Machine::Genesis: return QStringLiteral("Genesis");
    case Machine::GameBoy: return QStringLiteral("Game Boy");
    case Machine::Nes: return QStringLiteral("NES");
    }
    return {};
}

QString describe(const QString& core, const QStringList& layers)
{
    // layers from the outside in: "compressed", "RetroArch" / "gzip"
    if (layers.contains(QStringLiteral("RetroArch"))) {
        QStringList inside;
        if (layers.contains(QStringLiteral("compressed")))
            inside << QStringLiteral("compressed");
        inside << core + QStringLiteral(" core");
        return QStringLiteral("RetroArch state (%1)").arg(inside.join(QStringLiteral(", ")));
    }
    QString name = core + QStringLiteral(" state");
    if (!layers.isEmpty())
        name += QStringLiteral(" (%1)").arg(layers.join(QStringLiteral(", ")));
    return name;
}


// Where the RAM the cores keep lies in an editor's native layout.
QList<Span> nativeSpans(const Declared& declared)
{
    switch (declared.machine.value_or(Machine::SuperNintendo)) {
    case Machine::SuperNintendo: return {{0xC13, 0, kSnesWorkRam}};
    case Machine::Genesis: return {{0x2478, 0, kGenesisWorkRam}};
    case Machine::GameBoy:
        if (declared.native == NativeFormat::HelloGbState)
            return {{0x2120, 0, kGameBoyWorkRam}, {0x2120 + kGameBoyWorkRam, 0, kGameBoyEcho}};
        return {{0x8273, 0, kGameBoyWorkRam}};
    case Machine::Nes: return {{0, 0, kNesBatteryRam}};
    }
    return {};
}

// An image of the spans of ram (read through at), and the encoder that writes back only
// the image's bytes a patch changed: spans that alias one byte (an echo) cannot undo each
// other's change.
FileImage spanImage(const QList<Span>& spans, const std::function<char(qint64 ram)>& at)
{
    FileImage image;
    image.native = false;
    qint64 size = 0;
    for (const Span& span : spans) {
        image.regions << Region{span.image, span.size};
        size = qMax(size, span.image + span.size);
    }
    image.bytes = QByteArray(size, '\0');
    for (const Span& span : spans)
        for (qint64 a = 0; a < span.size; ++a)
            image.bytes[span.image + a] = at(span.ram + a);
    return image;
}

// Another emulator's state for an editor declaring declared: its containers peeled, its
// core's RAM put in the native layout. nullopt with an empty *why when the bytes are none
// of these after all (a bsnes "BST1" shorter than its header), and the file is taken as a
// native one.
std::optional<FileImage> openForeign(const Declared& declared, const QByteArray& file, QString* why)
{
    const Machine machine = *declared.machine;
    QStringList names;
    QList<std::function<QByteArray(const QByteArray&)>> wraps; // outermost first
    QByteArray state = file;
    for (const Container& c : kContainers) {
        if (!c.recognises(state.left(kHeadSize)))
            continue;
        QString error;
        std::optional<Layer> layer = c.peel(state, &error);
        if (!layer) {
            *why = error;
            return std::nullopt;
        }
        names << layer->name;
        wraps << layer->wrap;
        state = layer->inner;
    }
    QString error;
    std::optional<CoreRam> ram;
    const Core* matched = nullptr;
    for (const Core& core : kCores) {
        if (core.machine == machine && core.recognises(state.left(kHeadSize))) {
            matched = &core;
            ram = core.locate(state, &error);
            break;
        }
    }
    if (!ram) {
        // A file that starts like another emulator's state but does not decode is refused
        // with the reason, and a container around something else is still a foreign file.
        // Only Gambatte's mark (two bytes, 00 01) is too weak to go by alone: bytes that do
        // not walk as its items are the editor's own kind after all.
        const bool weakMark = matched && matched->locate == gambatteRam && error.isEmpty() && wraps.isEmpty();
        if (!weakMark)
            *why = error.isEmpty() ? QStringLiteral("it holds no %1 state this program knows").arg(consoleName(machine))
                                   : error;
        return std::nullopt;
    }

    const QList<Span> spans = nativeSpans(declared);
    const QByteArray holder = ram->body ? ram->body->inner : state;
    for (const Span& span : spans) {
        const qint64 end = span.ram + span.size;
        if (ram->size >= 0 && end > ram->size) {
            *why = QStringLiteral("its RAM holds %1 bytes, fewer than the %2 this editor reads")
                       .arg(QString::number(ram->size), QString::number(end));
            return std::nullopt;
        }
        if (ram->offset + end > holder.size()) {
            *why = QStringLiteral("it ends before its work RAM does");
            return std::nullopt;
        }
    }
    const CoreRam where = *ram;
    const auto place = [where](qint64 a) { return where.offset + (where.wordSwapped ? (a ^ 1) : a); };
    FileImage image = spanImage(spans, [&](qint64 a) { return holder[place(a)]; });
    if (ram->body && !ram->body->name.isEmpty())
        names << ram->body->name;
    image.format = describe(ram->core, names);
    const QByteArray original = image.bytes;
    image.encode = [holder, wraps, spans, where, place, original](const QByteArray& patched) {
        QByteArray inner = holder;
        for (const Span& span : spans)
            for (qint64 a = 0; a < span.size; ++a)
                if (patched[span.image + a] != original[span.image + a])
                    inner[place(span.ram + a)] = patched[span.image + a];
        if (where.body)
            inner = where.body->wrap(inner);
        for (qsizetype i = wraps.size() - 1; i >= 0; --i)
            inner = wraps[i](inner);
        return inner;
    };
    return image;
}

// Another emulator's kind, for an editor that declares a console. A state of another
// console's emulator is recognised too, and refused as such; where the first bytes are too
// weak a mark to go by (Gambatte's), only once the file walks as that kind (isOfKind).
FileAdapter foreignAdapter(const QString& name, bool (*recognises)(const QByteArray&), std::optional<Machine> only,
                           bool (*isOfKind)(const QByteArray& file) = nullptr)
{
    return {name, false,
            [recognises](const QByteArray& head, const Declared& declared) {
                return declared.machine && recognises(head);
            },
            [name, only, isOfKind](const QByteArray& file, const Declared& declared, const QString&,
                                   QString* why) -> std::optional<FileImage> {
                if (only && *only != *declared.machine) {
                    if (isOfKind && !isOfKind(file))
                        return std::nullopt; // not of this kind after all: the next adapter's

                    *why = QStringLiteral("it is a %1 of the %2, not a %3 savestate")
                               .arg(name, consoleName(*only), consoleName(*declared.machine));
                    return std::nullopt;
                }
                return openForeign(declared, file, why);
            }};
}

// ---------------------------------------------------------------- battery saves

// A game's battery save: 32 KiB of cartridge RAM (a real-time clock's bytes may follow,
// and are kept), of which some stretches are copies of work RAM under checksums.
struct BatterySave {
    QString name;
    NativeFormat layout; // the editor layout whose offsets the stretches are put at
    QList<Span> spans;   // image offset, offset in the save, size
    qint64 backupDistance = 0; // a second copy this far on, under its own checksum; 0: none
    // The checksum as stored and as the bytes give it, for the copy starting at base
    // (0, or backupDistance), and how to store it.
    std::function<quint32(const QByteArray& save, qint64 base)> stored;
    std::function<quint32(const QByteArray& save, qint64 base)> computed;
    std::function<void(QByteArray& save, qint64 base, quint32 sum)> store;
};

constexpr qint64 kBatterySize = 0x8000;
constexpr qint64 kClockBytes = 64; // the most a clock's state after the RAM takes

// Pokémon Pikachu: bank 1's main block (0x25A3) is work RAM from $D2F6; the checksum byte
// at 0x3523 is the complement of the 8-bit sum of 0x2598-0x3522. The HelloGB layout puts
// address A at A - 0x9EE0, and the echo of $C000-$DDFF 0x2000 bytes after it.
BatterySave pikachuSave()
{
    const auto at = [](qint64 address) { return address - 0xD2F6 + 0x25A3; };
    const auto image = [](qint64 address) { return address - 0x9EE0; };
    BatterySave b;
    b.name = QStringLiteral("Pok\u00e9mon Pikachu battery save");
    b.layout = NativeFormat::HelloGbState;
    b.spans = {
        {image(0xD2F6), at(0xD2F6), 38},               // Pokédex owned and seen, 19 bytes each
        {image(0xD5A3), at(0xD5A3), 2},                // coins
        {image(0xDA40), at(0xDA40), 4},                // play time
        {image(0xDA40) + 0x2000, at(0xDA40), 4},       // its echo
    };
    const auto sum = [](const QByteArray& save, qint64) {
        quint8 total = 0;
        for (qint64 i = 0x2598; i <= 0x3522; ++i)
            total = quint8(total + quint8(save[i]));
        return quint32(quint8(~total));
    };
    b.stored = [](const QByteArray& save, qint64) { return quint32(quint8(save[0x3523])); };
    b.computed = sum;
    b.store = [](QByteArray& save, qint64, quint32 v) { save[0x3523] = char(v); };
    return b;
}

// Pokémon Gold (the Japanese game): work RAM address A at A - 0xB1AA; money 3 bytes big
// endian at $D566, the Pokédex caught and seen flags at $DB78, 32 bytes each. The le16 at
// 0x2D0D is the sum of 0x2009-0x2C8B; bank 3 keeps a backup 0x5200 bytes on, summed the
// same way. The Rew layout puts A at A - 0x3D8D.
BatterySave goldSave()
{
    const auto at = [](qint64 address) { return address - 0xB1AA; };
    const auto image = [](qint64 address) { return address - 0x3D8D; };
    BatterySave b;
    b.name = QStringLiteral("Pok\u00e9mon Gold battery save");
    b.layout = NativeFormat::RewState;
    b.spans = {
        {image(0xD566), at(0xD566), 3},  // money
        {image(0xDB78), at(0xDB78), 64}, // Pokédex caught, then seen
    };
    b.backupDistance = 0x5200;
    b.stored = [](const QByteArray& save, qint64 base) {
        return quint32(qFromLittleEndian<quint16>(save.constData() + base + 0x2D0D));
    };
    b.computed = [](const QByteArray& save, qint64 base) {
        quint16 total = 0;
        for (qint64 i = base + 0x2009; i <= base + 0x2C8B; ++i)
            total = quint16(total + quint8(save[i]));
        return quint32(total);
    };
    b.store = [](QByteArray& save, qint64 base, quint32 v) { qToLittleEndian<quint16>(quint16(v), save.data() + base + 0x2D0D); };
    return b;
}

bool batteryName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QStringLiteral("sav") || suffix == QStringLiteral("srm");
}

std::optional<FileImage> openBattery(const BatterySave& b, const QByteArray& file)
{
    FileImage image = spanImage(b.spans, [&](qint64 at) { return file[at]; });
    image.format = b.name;
    QStringList wrong;
    for (qint64 base : {qint64(0), b.backupDistance}) {
        const quint32 stored = b.stored(file, base);
        const quint32 computed = b.computed(file, base);
        if (stored != computed)
            wrong << QStringLiteral("%1 checksum is %2 where its bytes give %3")
                         .arg(base == 0 ? QStringLiteral("its") : QStringLiteral("its backup copy's"),
                              QStringLiteral("0x") + QString::number(stored, 16).toUpper(),
                              QStringLiteral("0x") + QString::number(computed, 16).toUpper());
        if (b.backupDistance == 0)
            break;
    }
    if (!wrong.isEmpty())
        image.readOnly = wrong.join(QStringLiteral(" and ")) + QStringLiteral(", so this program does not know it well "
                                                                               "enough to change it");
    const QByteArray original = image.bytes;
    // Only the bytes a patch changed are written (an echo's span cannot undo its work-RAM
    // span's change); a changed stretch is then copied whole into the backup, which mirrors
    // the main copy as the game's own save leaves it.
    image.encode = [b, file, original](const QByteArray& patched) {
        QByteArray out = file;
        for (const Span& span : b.spans) {
            bool changed = false;
            for (qint64 a = 0; a < span.size; ++a) {
                if (patched[span.image + a] != original[span.image + a]) {
                    out[span.ram + a] = patched[span.image + a];
                    changed = true;
                }
            }
            if (changed && b.backupDistance != 0)
                out.replace(b.backupDistance + span.ram, span.size, out.mid(span.ram, span.size));
        }
        b.store(out, 0, b.computed(out, 0));
        if (b.backupDistance != 0)
            b.store(out, b.backupDistance, b.computed(out, b.backupDistance));
        return out;
    };
    return image;
}

FileAdapter batteryAdapter(const BatterySave& b)
{
    return {b.name, false,
            [layout = b.layout](const QByteArray&, const Declared& declared) { return declared.native == layout; },
            [b](const QByteArray& file, const Declared&, const QString& fileName, QString*) -> std::optional<FileImage> {
                // Known by its name and size only: anything else is another kind of file.
                if (!batteryName(fileName) || file.size() < kBatterySize || file.size() > kBatterySize + kClockBytes)
                    return std::nullopt;
                return openBattery(b, file);
            }};
}

// A native kind: the image is the file.
FileAdapter nativeAdapter(const QString& name, const QByteArray& magic)
{
    return {name, true, [magic](const QByteArray& head, const Declared&) { return head.startsWith(magic); },
            [name](const QByteArray& file, const Declared&, const QString&, QString*) {
                FileImage image;
                image.bytes = file;
                image.format = name;
                image.encode = [](const QByteArray& patched) { return patched; };
                return std::optional<FileImage>(image);
            }};
}

const QString kZsnesName = QStringLiteral("ZSNES savestate");
const QString kGenecystName = QStringLiteral("Genecyst savestate");

// The file-name patterns of the native savestate kinds, as the Open dialogs offer them.
QString nativePattern(NativeFormat format)
{
    return format == NativeFormat::ZsnesState ? QStringLiteral("*.zs") : QStringLiteral("*.gs");
}

QStringList patternList(const QString& patterns)
{
    QStringList list;
    for (const QString& p : patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
        list << p.trimmed();
    return list;
}

bool matches(const QString& pattern, const QString& fileName)
{
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(QFileInfo(fileName).fileName()).hasMatch();
}

int g_opens = 0;

} // namespace

Region nativeWorkRam(Machine machine)
{
    return machine == Machine::SuperNintendo ? Region{0xC13, kSnesWorkRam} : Region{0x2478, kGenesisWorkRam};
}

Region nativeWorkRam(const Declared& declared)
{
    const Span first = nativeSpans(declared).value(0);
    return Region{first.image, first.size};
}

QList<RamSpan> ramSpans(const Declared& declared)
{
    QList<RamSpan> spans;
    for (const Span& span : nativeSpans(declared))
        spans.append({span.image, span.ram, span.size});
    return spans;
}

QString nativeName(Machine machine)
{
    return machine == Machine::SuperNintendo ? kZsnesName : kGenecystName;
}

bool FileImage::holds(qint64 at, qint64 width) const
{
    if (native)
        return true;
    for (const Region& r : regions)
        if (r.contains(at, width))
            return true;
    return false;
}

const QList<FileAdapter>& adapters()
{
    static const QList<FileAdapter> list = {
        foreignAdapter(QStringLiteral("RetroArch compressed state"),
                       [](const QByteArray& head) { return head.startsWith(kRzipMagic); }, std::nullopt),
        foreignAdapter(QStringLiteral("gzip-compressed state"), isGzip, std::nullopt),
        foreignAdapter(QStringLiteral("RetroArch state"),
                       [](const QByteArray& head) { return head.startsWith(kRastateMagic); }, std::nullopt),
        foreignAdapter(QStringLiteral("snes9x state"), kCores[0].recognises, Machine::SuperNintendo),
        foreignAdapter(QStringLiteral("bsnes-mercury state"), kCores[1].recognises, Machine::SuperNintendo),
        foreignAdapter(QStringLiteral("Genesis Plus GX state"), kCores[2].recognises, Machine::Genesis),
        foreignAdapter(QStringLiteral("BlastEm state"), kCores[3].recognises, Machine::Genesis),
        foreignAdapter(QStringLiteral("Gambatte state"), kCores[4].recognises, Machine::GameBoy,
                       [](const QByteArray& file) {
                           QString error;
                           return gambatteRam(file, &error).has_value() || !error.isEmpty();
                       }),
        foreignAdapter(QStringLiteral("mGBA state"), kCores[5].recognises, Machine::GameBoy),
        foreignAdapter(QStringLiteral("mGBA picture state"), kCores[6].recognises, Machine::GameBoy),
        foreignAdapter(QStringLiteral("Nestopia state"), kCores[7].recognises, Machine::Nes),
        foreignAdapter(QStringLiteral("FCEUX state"), kCores[8].recognises, Machine::Nes),
        batteryAdapter(pikachuSave()),
        batteryAdapter(goldSave()),
        nativeAdapter(kZsnesName, QByteArrayLiteral("ZSNES Save State File")),
        nativeAdapter(kGenecystName, QByteArrayLiteral("GST")),
        nativeAdapter(QStringLiteral("file"), QByteArray()),
    };
    return list;
}

const FileAdapter& recognise(const QByteArray& head, const Declared& declared)
{
    const QByteArray start = head.left(kHeadSize);
    for (const FileAdapter& a : adapters())
        if (a.recognises(start, declared))
            return a;
    return adapters().last();
}

Opened open(const QByteArray& file, const Declared& declared, const QString& fileName)
{
    ++g_opens;
    Opened result;
    const QByteArray head = file.left(kHeadSize);
    for (const FileAdapter& a : adapters()) {
        if (!a.recognises(head, declared))
            continue;
        QString why;
        result.image = a.open(file, declared, fileName, &why);
        if (result.image) {
            result.image->adapter = &a;
            return result;
        }
        // A file that starts like a kind but does not open as it is refused with the reason,
        // never taken for a plain file; an adapter that says nothing found the file is not
        // of its kind after all (a battery save's name or size, Gambatte's weak mark).
        if (!why.isEmpty()) {
            result.error = why;
            result.refusedBy = &a;
            return result;
        }
    }
    return result; // unreachable: the plain file opens anything
}

QString notice(const FileImage& image, const Declared& declared, const QString& patterns, const QString& fileName)
{
    // Only these kinds have a header to expect.
    if ((declared.native != NativeFormat::ZsnesState && declared.native != NativeFormat::GenecystState) || !image.native)
        return {};
    const QString expected = declared.native == NativeFormat::ZsnesState ? kZsnesName : kGenecystName;
    if (image.adapter && image.adapter->name == expected)
        return {};
    // A file of another kind the editor opens as well (Sailor Moon's "*.srm" battery
    // saves) is not a savestate and needs no notice.
    const QString own = nativePattern(declared.native);
    for (const QString& p : patternList(patterns)) {
        if (!p.startsWith(own, Qt::CaseInsensitive) && p != QStringLiteral("*.*") && p != QStringLiteral("*")
            && matches(p, fileName))
            return {};
    }
    return QStringLiteral("does not look like a %1").arg(expected);
}

std::optional<QByteArray> gunzip(const QByteArray& data, QString* why)
{
    std::optional<Unpacked> u = gunzipPieces(data, why);
    if (!u)
        return std::nullopt;
    return u->inner;
}

QByteArray gzip(const QByteArray& data)
{
    return deflateStream(data, 16 + MAX_WBITS);
}

namespace {
// RZIP's chunks in order; bytes after the last one are trailing bytes.
std::optional<Unpacked> unrzipPieces(const QByteArray& data, QString* why)
{
    if (!data.startsWith(kRzipMagic) || data.size() < 20) {
        *why = QStringLiteral("its compressed header is cut short");
        return std::nullopt;
    }
    const quint32 chunk = le32(data, 8);
    const quint64 total = qFromLittleEndian<quint64>(data.constData() + 12);
    if (chunk == 0 || total > quint64(kMaxInflated)) {
        *why = total > quint64(kMaxInflated)
            ? QStringLiteral("its compressed header gives sizes this program does not accept: it unpacks to %1 bytes, "
                             "more than the %2 MiB this program unpacks")
                  .arg(QString::number(total), QString::number(kMaxInflated / (1024 * 1024)))
            : QStringLiteral("its compressed header gives sizes this program does not accept");
        return std::nullopt;
    }
    Unpacked u;
    u.chunk = chunk;
    qint64 at = 20;
    while (quint64(u.inner.size()) < total) {
        if (at + 4 > data.size()) {
            *why = QStringLiteral("the compressed data ends too early");
            return std::nullopt;
        }
        const qint64 length = le32(data, at);
        if (length > data.size() - at - 4) {
            *why = QStringLiteral("the compressed data ends too early");
            return std::nullopt;
        }
        const qint64 expected = qint64(qMin<quint64>(chunk, total - quint64(u.inner.size())));
        std::optional<QByteArray> piece = inflateStream(data.mid(at + 4, length), MAX_WBITS, expected, why);
        if (!piece)
            return std::nullopt;
        u.pieces.append({at, 4 + length, u.inner.size(), piece->size()});
        u.inner += *piece;
        at += 4 + length;
    }
    u.end = at;
    return u;
}
} // namespace

std::optional<QByteArray> unrzip(const QByteArray& data, quint32* chunkSize, QString* why)
{
    std::optional<Unpacked> u = unrzipPieces(data, why);
    if (!u)
        return std::nullopt;
    *chunkSize = u->chunk;
    return u->inner;
}

QByteArray rzip(const QByteArray& data, quint32 chunkSize)
{
    QByteArray out = kRzipMagic;
    char header[12];
    qToLittleEndian<quint32>(chunkSize, header);
    qToLittleEndian<quint64>(quint64(data.size()), header + 4);
    out.append(header, 12);
    for (qint64 at = 0; at < data.size(); at += chunkSize) {
        const QByteArray packed = deflateStream(data.mid(at, chunkSize), MAX_WBITS);
        char length[4];
        qToLittleEndian<quint32>(quint32(packed.size()), length);
        out.append(length, 4);
        out += packed;
    }
    return out;
}

namespace testing {
int opens()
{
    return g_opens;
}
void resetOpens()
{
    g_opens = 0;
}
} // namespace testing

} // namespace fileadapters
