#include "core/bytes.h"

namespace bytes {
namespace {

bool has(const QByteArray& image, qint64 offset, int width)
{
    return offset >= 0 && offset + width <= image.size();
}

quint8 at(const QByteArray& image, qint64 offset)
{
    return quint8(image[offset]);
}

void grow(QByteArray& image, qint64 end)
{
    if (end > image.size())
        image.resize(end, '\0');
}

} // namespace

std::optional<quint8> readByte(const QByteArray& image, qint64 offset)
{
    if (!has(image, offset, 1))
        return std::nullopt;
    return at(image, offset);
}

std::optional<quint16> readUWord(const QByteArray& image, qint64 offset)
{
    if (!has(image, offset, 2))
        return std::nullopt;
    return quint16(at(image, offset) | (at(image, offset + 1) << 8));
}

std::optional<qint16> readWord(const QByteArray& image, qint64 offset)
{
    if (auto w = readUWord(image, offset))
        return qint16(*w);
    return std::nullopt;
}

std::optional<qint32> readLong(const QByteArray& image, qint64 offset)
{
    if (!has(image, offset, 4))
        return std::nullopt;
    const quint32 v = quint32(at(image, offset)) | (quint32(at(image, offset + 1)) << 8)
        | (quint32(at(image, offset + 2)) << 16) | (quint32(at(image, offset + 3)) << 24);
    return qint32(v);
}

std::optional<quint16> readWordBE(const QByteArray& image, qint64 offset)
{
    if (!has(image, offset, 2))
        return std::nullopt;
    return quint16((at(image, offset) << 8) | at(image, offset + 1));
}

void writeByte(QByteArray& image, qint64 offset, quint8 value)
{
    grow(image, offset + 1);
    image[offset] = char(value);
}

void writeWord(QByteArray& image, qint64 offset, quint16 value)
{
    writeByte(image, offset, quint8(value & 0xFF));
    writeByte(image, offset + 1, quint8(value >> 8));
}

void writeLong(QByteArray& image, qint64 offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        writeByte(image, offset + i, quint8(value >> (8 * i)));
}

void writeWordBE(QByteArray& image, qint64 offset, quint16 value)
{
    writeByte(image, offset, quint8(value >> 8));
    writeByte(image, offset + 1, quint8(value & 0xFF));
}

void writeBytes(QByteArray& image, qint64 offset, const QByteArray& data)
{
    grow(image, offset + data.size());
    for (qsizetype i = 0; i < data.size(); ++i)
        image[offset + i] = data[i];
}

void fill(QByteArray& image, qint64 first, qint64 last, quint8 value)
{
    for (qint64 p = first; p <= last; ++p)
        writeByte(image, p, value);
}

} // namespace bytes
