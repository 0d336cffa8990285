/*
 * Converts between signed 16-bit word fields, hexadecimal text and byte pairs by way of hex
 * strings. Each value is written as upper-case hex, padded or cut, and then split into two-digit
 * pieces that HexToNumber() reads back.
 */
#include "core/hex.h"

namespace {

bool isHexDigits(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (!((c >= u'0' && c <= u'9') || (c.toUpper() >= u'A' && c.toUpper() <= u'F')))
            return false;
    }
    return true;
}

// Hexadecimal text of a non-negative value, upper case, no leading zeros.
QString hexText(qint64 value)
{
    return QString::number(value, 16).toUpper();
}

QString padLeft4(const QString& h)
{
    return h.size() < 4 ? h.rightJustified(4, u'0') : h;
}

void putByte(QByteArray& image, qint64 offset, quint8 value)
{
    if (offset >= image.size())
        image.resize(offset + 1, '\0');
    image[offset] = char(value);
}

} // namespace

quint32 HexToNumber(const QString& text)
{
    QString t = text;
    if (t.left(2).toUpper() == u"&H")
        t = t.mid(2);
    // Prepending seven zeros and keeping the last eight characters left-pads short text and keeps
    // only the last eight digits of long text: "1F" becomes "0000001F".
    t = (QStringLiteral("0000000") + t).right(8);
    if (!isHexDigits(t))
        return 0;
    const auto piece = [&](int i) { return quint64(t.mid(i, 2).toUInt(nullptr, 16)); };
    const quint64 result = (piece(0) * 256 + piece(2)) * 65536 + piece(4) * 256 + piece(6);
    return quint32(result);
}

quint32 UnsignedWord(qint16 value)
{
    // The platform's hex formatting of a 16-bit integer is its two's complement.
    const QString h = hexText(quint16(value));
    return HexToNumber(padLeft4(h));
}

void PutWord(QByteArray& image, qint64 offset, qint64 value)
{
    // A negative value is taken as its two's-complement word, so -1 becomes "FFFF" and stores FF
    // FF. A value above FFFF keeps its first and last two digits, so 0x12345 stores 45 and then
    // 12.
    const QString h = padLeft4(hexText(value < 0 ? quint16(value) : value));
    const quint32 high = HexToNumber(h.left(2));
    const quint32 low = HexToNumber(h.right(2));
    putByte(image, offset, quint8(low));
    putByte(image, offset + 1, quint8(high));
}

qint64 JoinBytePair(const QString& decimalText)
{
    bool ok = false;
    const qint64 x = decimalText.trimmed().toLongLong(&ok);
    if (!ok || x < 0)
        return 0;
    QString h = hexText(x);
    if (h.size() == 3) {
        const QString candidates[] = {
            u'0' + h,
            h.left(1) + u'0' + h.right(2),
            h.left(2) + u'0' + h.right(1),
            h + u'0',
        };
        for (const QString& c : candidates) {
            if (HexToNumber(c) == quint64(x)) {
                h = c;
                break;
            }
        }
    }
    // With more than four digits the middle ones drop: 74565 (hex 12345) gives 0x12 * 256 + 0x45 =
    // 4677.
    const qint64 high = HexToNumber(h.left(2));
    const qint64 low = HexToNumber(h.right(2));
    return high * 256 + low;
}
