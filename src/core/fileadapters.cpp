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
constexpr qint64 kSnesWorkRam = 0x20000;
constexpr qint64 kGenesisWorkRam = 0x10000;

// One container peeled off: what it holds, and how to put a changed content back.
struct Layer {
    QByteArray inner;
    QString name;
    std::function<QByteArray(const QByteArray& inner)> wrap;
};

// Where a core state keeps work RAM.
struct CoreRam {
    QString core;
    qint64 offset = 0;
    bool wordSwapped = false;
};

quint32 le32(const QByteArray& b, qint64 at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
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
    return machine == Machine::SuperNintendo ? QStringLiteral("Super Nintendo") : QStringLiteral("Genesis");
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

// Another emulator's state of machine: its containers peeled, its core's work RAM put in
// the native window; else nullopt and *why.
std::optional<FileImage> openForeign(Machine machine, const QByteArray& file, QString* why)
{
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
    for (const Core& core : kCores) {
        if (core.machine == machine && core.recognises(state.left(kHeadSize))) {
            ram = core.locate(state, &error);
            break;
        }
    }
    if (!ram) {
        // A container around something else is still a foreign file, not a native one.
        *why = error.isEmpty() ? QStringLiteral("it holds no %1 state this program knows").arg(consoleName(machine)) : error;
        return std::nullopt;
    }

    const Region window = nativeWorkRam(machine);
    if (ram->offset + window.size > state.size()) {
        *why = QStringLiteral("it ends before its work RAM does");
        return std::nullopt;
    }
    FileImage image;
    image.format = describe(ram->core, names);
    image.native = false;
    image.regions = {window};
    image.bytes = QByteArray(window.offset + window.size, '\0');
    for (qint64 a = 0; a < window.size; ++a)
        image.bytes[window.offset + a] = state[ram->offset + (ram->wordSwapped ? (a ^ 1) : a)];
    const CoreRam where = *ram;
    image.encode = [state, wraps, window, where](const QByteArray& patched) {
        QByteArray inner = state;
        for (qint64 a = 0; a < window.size; ++a)
            inner[where.offset + (where.wordSwapped ? (a ^ 1) : a)] = patched[window.offset + a];
        for (qsizetype i = wraps.size() - 1; i >= 0; --i)
            inner = wraps[i](inner);
        return inner;
    };
    return image;
}

// Another emulator's kind, for an editor that declares a console. A state of another
// console's emulator is recognised too, and refused as such.
FileAdapter foreignAdapter(const QString& name, bool (*recognises)(const QByteArray&), std::optional<Machine> only)
{
    return {name, false,
            [recognises](const QByteArray& head, const Declared& declared) {
                return declared.machine && recognises(head);
            },
            [name, only](const QByteArray& file, const Declared& declared, QString* why) -> std::optional<FileImage> {
                if (only && *only != *declared.machine) {
                    *why = QStringLiteral("it is a %1 of the %2, not a %3 savestate")
                               .arg(name, consoleName(*only), consoleName(*declared.machine));
                    return std::nullopt;
                }
                return openForeign(*declared.machine, file, why);
            }};
}

// A native kind: the image is the file.
FileAdapter nativeAdapter(const QString& name, const QByteArray& magic)
{
    return {name, true, [magic](const QByteArray& head, const Declared&) { return head.startsWith(magic); },
            [name](const QByteArray& file, const Declared&, QString*) {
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

Opened open(const QByteArray& file, const Declared& declared)
{
    ++g_opens;
    Opened result;
    const QByteArray head = file.left(kHeadSize);
    for (const FileAdapter& a : adapters()) {
        if (!a.recognises(head, declared))
            continue;
        QString why;
        result.image = a.open(file, declared, &why);
        if (result.image) {
            result.image->adapter = &a;
            return result;
        }
        // A file that starts like a kind but does not open as it is refused, never taken for
        // a plain file.
        result.error = why.isEmpty() ? QStringLiteral("it starts like a %1 but cannot be read as one").arg(a.name) : why;
        return result;
    }
    return result; // unreachable: the plain file opens anything
}

QString notice(const FileImage& image, const Declared& declared, const QString& patterns, const QString& fileName)
{
    if (declared.native == NativeFormat::None || !image.native)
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
