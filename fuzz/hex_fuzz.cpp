// The hex helpers on any text and value: no crash, HexToNumber of a number's own hex digits
// gives the number, and PutWord writes exactly two bytes at its offset (growing the image with
// zeros only up to them).
#include "core/hex.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | in.byte();
    const qint64 offset = in.byte() % 64;
    const int imageSize = in.byte() % 64;
    const QString text = in.text(48);

    (void)HexToNumber(text);
    (void)JoinBytePair(text);
    const QString digits = QString::number(value, 16);
    fuzz::check(HexToNumber(digits) == value, QStringLiteral("HexToNumber(%1)").arg(digits));
    fuzz::check(HexToNumber(QStringLiteral("&H") + digits.toUpper()) == value, QStringLiteral("HexToNumber(&H%1)").arg(digits));
    (void)JoinBytePair(QString::number(value));

    const quint16 word = quint16(value);
    fuzz::check(UnsignedWord(qint16(word)) == word, QStringLiteral("UnsignedWord(%1)").arg(word));

    QByteArray image(imageSize, '\x5A');
    const QByteArray before = image;
    PutWord(image, offset, word);
    fuzz::check(image.size() == qMax<qint64>(imageSize, offset + 2), QStringLiteral("PutWord image size"));
    fuzz::check(quint8(image[offset]) == (word & 0xFF) && quint8(image[offset + 1]) == (word >> 8),
                QStringLiteral("PutWord(%1) bytes").arg(word));
    for (qint64 i = 0; i < image.size(); ++i) {
        if (i == offset || i == offset + 1)
            continue;
        const char expected = i < before.size() ? before[i] : '\0';
        fuzz::check(image[i] == expected, QStringLiteral("PutWord touched byte %1").arg(i));
    }
    return 0;
}
