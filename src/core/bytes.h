// Little-endian (and one big-endian) field access on an in-memory savestate image.
// Offsets are 0-based. Reads past the end give no value; writes past the end grow
// the image with zero bytes, as writing past the end of a file lengthens it.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace bytes {

std::optional<quint8> readByte(const QByteArray& image, qint64 offset);
std::optional<qint16> readWord(const QByteArray& image, qint64 offset);     // signed, low byte first
std::optional<quint16> readUWord(const QByteArray& image, qint64 offset);   // unsigned, low byte first
std::optional<qint32> readLong(const QByteArray& image, qint64 offset);     // signed, low byte first
std::optional<quint16> readWordBE(const QByteArray& image, qint64 offset);  // high byte first

void writeByte(QByteArray& image, qint64 offset, quint8 value);
void writeWord(QByteArray& image, qint64 offset, quint16 value);
void writeLong(QByteArray& image, qint64 offset, quint32 value);
void writeWordBE(QByteArray& image, qint64 offset, quint16 value);
void writeBytes(QByteArray& image, qint64 offset, const QByteArray& data);
// Sets every byte from first to last (both included) to value.
void fill(QByteArray& image, qint64 first, qint64 last, quint8 value);

} // namespace bytes
