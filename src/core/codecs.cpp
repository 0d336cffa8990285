#include "core/codecs.h"

#include "core/hex.h"

#include <limits>

NameTable NameTable::inOrder(const QStringList& names, const QString& unknownName, int unknownCode)
{
    NameTable t;
    for (qsizetype code = 0; code < names.size(); ++code)
        t.entries.append({int(code), names[code]});
    t.unknownName = unknownName;
    t.unknownCode = unknownCode;
    return t;
}

QString NameTable::nameOf(int code) const
{
    for (const auto& [c, name] : entries)
        if (c == code)
            return name;
    return unknownName;
}

std::optional<int> NameTable::codeOf(const QString& name) const
{
    for (const auto& [c, n] : entries)
        if (n == name)
            return c;
    return std::nullopt;
}

QStringList NameTable::names() const
{
    QStringList out;
    for (const auto& entry : entries)
        out << entry.second;
    return out;
}

QString LetterTable::textOf(quint8 code) const
{
    for (const auto& [c, text] : entries)
        if (c == code)
            return text;
    return unknownText;
}

bool LetterTable::knows(quint8 code) const
{
    for (const auto& entry : entries)
        if (entry.first == code)
            return true;
    return false;
}

namespace codec {
namespace {

// The number in text when it is an optional minus sign and digits within [lo, hi].
std::optional<qint64> number(const QString& text, qint64 lo, qint64 hi, QString* why)
{
    const auto range = [&] { return QStringLiteral("it must be a whole number from %1 to %2").arg(lo).arg(hi); };
    if (text.isEmpty()) {
        *why = QStringLiteral("the box is empty; %1").arg(range());
        return std::nullopt;
    }
    bool digits = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        digits = digits && ((c >= u'0' && c <= u'9') || (i == 0 && c == u'-' && text.size() > 1));
    }
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!digits || !ok) {
        *why = QStringLiteral("\"%1\" is not a number; %2").arg(text.left(40), range());
        return std::nullopt;
    }
    if (v < lo || v > hi) {
        *why = QStringLiteral("%1 does not fit; %2").arg(text, range());
        return std::nullopt;
    }
    return v;
}

quint32 le(const QByteArray& b)
{
    quint32 v = 0;
    for (qsizetype i = b.size() - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[i]);
    return v;
}

QByteArray leBytes(quint64 v, int width)
{
    QByteArray out(width, '\0');
    for (int i = 0; i < width; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
    return out;
}

Codec numeric(int width, qint64 lo, qint64 hi, std::function<QString(const QByteArray&)> show,
              std::function<std::optional<QByteArray>(const QString&, QString*)> store)
{
    Codec c;
    c.width = width;
    c.lo = lo;
    c.hi = hi;
    c.show = std::move(show);
    c.store = std::move(store);
    return c;
}

} // namespace

Codec byte()
{
    return numeric(
        1, 0, 255, [](const QByteArray& b) { return QString::number(quint8(b[0])); },
        [](const QString& t, QString* why) -> std::optional<QByteArray> {
            if (auto v = number(t, 0, 255, why))
                return leBytes(quint64(*v), 1);
            return std::nullopt;
        });
}

Codec word()
{
    return numeric(
        2, -32768, 32767, [](const QByteArray& b) { return QString::number(qint16(quint16(le(b)))); },
        [](const QString& t, QString* why) -> std::optional<QByteArray> {
            if (auto v = number(t, -32768, 32767, why))
                return leBytes(quint64(quint16(qint16(*v))), 2);
            return std::nullopt;
        });
}

Codec unsignedWord()
{
    return numeric(
        2, 0, 65535, [](const QByteArray& b) { return QString::number(UnsignedWord(qint16(quint16(le(b))))); },
        [](const QString& t, QString* why) -> std::optional<QByteArray> {
            auto v = number(t, 0, 65535, why);
            if (!v)
                return std::nullopt;
            QByteArray image;
            PutWord(image, 0, *v);
            return image;
        });
}

Codec longInt()
{
    return numeric(
        4, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
        [](const QByteArray& b) { return QString::number(qint32(le(b))); },
        [](const QString& t, QString* why) -> std::optional<QByteArray> {
            if (auto v = number(t, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), why))
                return leBytes(quint64(quint32(qint32(*v))), 4);
            return std::nullopt;
        });
}

Codec wordBE()
{
    return numeric(
        2, -32768, 32767, [](const QByteArray& b) { return QString::number(qint16(quint16((quint8(b[0]) << 8) | quint8(b[1])))); },
        [](const QString& t, QString* why) -> std::optional<QByteArray> {
            auto v = number(t, -32768, 32767, why);
            if (!v)
                return std::nullopt;
            const quint16 u = quint16(qint16(*v));
            QByteArray out(2, '\0');
            out[0] = char(u >> 8);
            out[1] = char(u & 0xFF);
            return out;
        });
}

Codec bytePlusOne()
{
    return numeric(
        1, 1, 256, [](const QByteArray& b) { return QString::number(quint8(b[0]) + 1); },
        [](const QString& t, QString* why) -> std::optional<QByteArray> {
            if (auto v = number(t, 1, 256, why))
                return leBytes(quint64(*v - 1), 1);
            return std::nullopt;
        });
}

Codec packedDecimal(int bytes)
{
    const int digits = bytes * 2;
    qint64 max = 1;
    for (int i = 0; i < digits; ++i)
        max *= 10;
    return numeric(
        bytes, 0, max - 1,
        [](const QByteArray& b) {
            QString hex = QString::fromLatin1(b.toHex()).toUpper();
            while (hex.size() > 1 && hex.startsWith(u'0'))
                hex.remove(0, 1);
            return hex;
        },
        [digits, max](const QString& t, QString* why) -> std::optional<QByteArray> {
            auto v = number(t, 0, max - 1, why);
            if (!v)
                return std::nullopt;
            // Each decimal digit is one nibble: "105" is padded to "0105" and stored as 01 05.
            return QByteArray::fromHex(QString::number(*v).rightJustified(digits, u'0').toLatin1());
        });
}

Codec unsignedBytes(int bytes)
{
    const qint64 max = (qint64(1) << (8 * bytes)) - 1;
    return numeric(
        bytes, 0, max, [](const QByteArray& b) { return QString::number(le(b)); },
        [bytes, max](const QString& t, QString* why) -> std::optional<QByteArray> {
            if (auto v = number(t, 0, max, why))
                return leBytes(quint64(*v), bytes);
            return std::nullopt;
        });
}

Codec unsignedBytesBE(int bytes, qint64 max)
{
    return numeric(
        bytes, 0, max,
        [](const QByteArray& b) {
            quint64 v = 0;
            for (char c : b)
                v = (v << 8) | quint8(c);
            return QString::number(v);
        },
        [bytes, max](const QString& t, QString* why) -> std::optional<QByteArray> {
            auto v = number(t, 0, max, why);
            if (!v)
                return std::nullopt;
            QByteArray out(bytes, '\0');
            for (int i = 0; i < bytes; ++i)
                out[bytes - 1 - i] = char((quint64(*v) >> (8 * i)) & 0xFF);
            return out;
        });
}

Codec nameTable(std::shared_ptr<const NameTable> table, ValueKind kind)
{
    Codec c;
    c.width = 1;
    c.kind = kind;
    c.choices = table->names();
    c.show = [table](const QByteArray& b) { return table->nameOf(quint8(b[0])); };
    c.store = [table](const QString& t, QString*) -> std::optional<QByteArray> {
        return QByteArray(1, char(table->codeOf(t).value_or(table->unknownCode)));
    };
    return c;
}

Codec checkByte(quint8 setValue, quint8 clearValue)
{
    Codec c;
    c.width = 1;
    c.kind = ValueKind::Flag;
    c.show = [setValue](const QByteArray& b) { return quint8(b[0]) == setValue ? QStringLiteral("1") : QStringLiteral("0"); };
    c.store = [setValue, clearValue](const QString& t, QString* why) -> std::optional<QByteArray> {
        if (t != u"1" && t != u"0") {
            *why = QStringLiteral("\"%1\" is neither 1 (checked) nor 0 (clear)").arg(t.left(40));
            return std::nullopt;
        }
        return QByteArray(1, char(t == u"1" ? setValue : clearValue));
    };
    return c;
}

Codec checkNonZero(quint8 setValue, std::optional<quint8> clearValue)
{
    Codec c = checkByte(setValue, clearValue.value_or(0));
    c.show = [](const QByteArray& b) { return quint8(b[0]) != 0 ? QStringLiteral("1") : QStringLiteral("0"); };
    if (!clearValue) {
        const auto store = c.store;
        c.store = [store](const QString& t, QString* why) -> std::optional<QByteArray> {
            std::optional<QByteArray> out = store(t, why);
            if (out && t == u"0")
                return QByteArray();
            return out;
        };
    }
    return c;
}

namespace {

// The codes of a name: at each position the longest table text that matches, a space as
// pad, any other character as pad or a refusal. keep[i] is set where the text shows
// unknownText, so an edited name can keep the byte it read there.
std::optional<QByteArray> encodeName(const LetterTable& table, int length, const QString& text, QByteArray* keep,
                                     QString* why)
{
    QByteArray codes;
    qsizetype i = 0;
    while (i < text.size()) {
        int best = -1;
        qsizetype bestLength = 0;
        for (const auto& [code, shown] : table.entries)
            if (shown.size() > bestLength && QStringView(text).mid(i).startsWith(shown)) {
                best = code;
                bestLength = shown.size();
            }
        const bool unknown = !table.unknownText.isEmpty() && QStringView(text).mid(i).startsWith(table.unknownText)
            && table.unknownText.size() >= bestLength;
        if (keep)
            keep->append(char(unknown ? 1 : 0));
        // The unknown text wins over a shorter letter it begins with ("<" against "<?>"), so
        // a name shown with an unknown byte stores that byte back.
        if (unknown && (best < 0 || table.unknownText.size() > bestLength)) {
            codes.append(char(table.pad));
            i += table.unknownText.size();
        } else if (best >= 0) {
            codes.append(char(best));
            i += bestLength;
        } else if (text[i] == u' ' || table.padUnknownCharacters) {
            codes.append(char(table.pad));
            i += text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        } else {
            *why = QStringLiteral("the letter \"%1\" is not one the game can show").arg(text.mid(i, text[i].isHighSurrogate() ? 2 : 1));
            return std::nullopt;
        }
    }
    if (codes.size() > length) {
        *why = QStringLiteral("\"%1\" is longer than the %2 letters the game keeps").arg(text.left(40), QString::number(length));
        return std::nullopt;
    }
    codes.append(QByteArray(length - codes.size(), char(table.pad)));
    return codes;
}

} // namespace

Codec letters(std::shared_ptr<const LetterTable> table, int length)
{
    Codec c;
    c.width = length;
    c.kind = ValueKind::Text;
    c.show = [table](const QByteArray& b) {
        QString out;
        for (char byte : b)
            out += table->textOf(quint8(byte));
        return out;
    };
    c.store = [table, length](const QString& t, QString* why) { return encodeName(*table, length, t, nullptr, why); };
    c.storeOver = [table, length](const QString& t, const QByteArray& stored, QString* why) -> std::optional<QByteArray> {
        QByteArray keep;
        std::optional<QByteArray> codes = encodeName(*table, length, t, &keep, why);
        if (!codes)
            return std::nullopt;
        for (qsizetype i = 0; i < qMin(keep.size(), stored.size()); ++i)
            if (keep[i] && !table->knows(quint8(stored[i])))
                (*codes)[i] = stored[i];
        return codes;
    };
    return c;
}

QString kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Number: return QStringLiteral("number");
    case ValueKind::Text: return QStringLiteral("text");
    case ValueKind::Choice:
    case ValueKind::OpenChoice: return QStringLiteral("list");
    case ValueKind::Flag: return QStringLiteral("check");
    }
    return {};
}

} // namespace codec
