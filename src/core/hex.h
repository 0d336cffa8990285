// Hexadecimal helpers shared by the editors: the conversions several games use to
// show 16-bit fields unsigned and to store them back, and the byte-pair joiner of
// the battery-save checksum.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Value of up to eight hexadecimal digits, with or without a leading "&H".
// Longer text keeps its last eight digits; anything that is not hexadecimal gives 0.
quint32 HexToNumber(const QString& text);

// A signed 16-bit value read from a word field, seen as unsigned (0..65535).
quint32 UnsignedWord(qint16 value);

// Stores value as a little-endian word at offset in image (low byte first), growing
// the image with zeros when the offset lies past its end. Values above 65535 keep the
// first two and the last two of their hexadecimal digits as high and low byte.
void PutWord(QByteArray& image, qint64 offset, qint64 value);

// The number a decimal text stands for, with its hexadecimal digits regrouped into a
// high and a low byte (see hex.cpp for the exact rule).
qint64 JoinBytePair(const QString& decimalText);
