// Hexadecimal helpers and the byte/word/long access on a savestate image.
#include "core/bytes.h"
#include "core/hex.h"

#include <QtTest>
#include "support/testmain.h"
#include <optional>

namespace {

// Which reader or writer a table row exercises.
enum class Width { Byte, Word, UWord, Long, WordBE };

// Routes a row to one reader and turns its optional result into an optional qint64, so that one
// table column can hold every width. A reading that falls outside the image stays empty.
std::optional<qint64> readAs(Width width, const QByteArray& image, qint64 offset)
{
    // The lambda is generic so that each reader's own optional type converts with its sign kept.
    // The signed word FF FF becomes -1, not 65535.
    const auto widen = [](auto v) -> std::optional<qint64> {
        if (!v)
            return std::nullopt;
        return qint64(*v);
    };
    switch (width) {
    case Width::Byte: return widen(bytes::readByte(image, offset));
    case Width::Word: return widen(bytes::readWord(image, offset));
    case Width::UWord: return widen(bytes::readUWord(image, offset));
    case Width::Long: return widen(bytes::readLong(image, offset));
    case Width::WordBE: return widen(bytes::readWordBE(image, offset));
    }
    // This is reached only for a Width value outside the enumerators, and it gives no reading.
    return std::nullopt;
}

// Word and UWord share writeWord because both store the same two bytes. The narrowing casts keep
// the low bits, so -1 becomes 0xFFFF and -2 as a long becomes 0xFFFFFFFE.
void writeAs(Width width, QByteArray& image, qint64 offset, qint64 value)
{
    switch (width) {
    case Width::Byte: bytes::writeByte(image, offset, quint8(value)); break;
    case Width::Word:
    case Width::UWord: bytes::writeWord(image, offset, quint16(value)); break;
    case Width::Long: bytes::writeLong(image, offset, quint32(value)); break;
    case Width::WordBE: bytes::writeWordBE(image, offset, quint16(value)); break;
    }
}

} // namespace

// Registers Width so it can be a QTest data column.
Q_DECLARE_METATYPE(Width)

class HexTest : public QObject {
    Q_OBJECT
private slots:
    void hexToNumber_data();
    void hexToNumber();
    void unsignedWord_data();
    void unsignedWord();
    void putWord_data();
    void putWord();
    void joinBytePair_data();
    void joinBytePair();
    void readers_data();
    void readers();
    void writers_data();
    void writers();
    void fillAndBlock();
    void wordFieldShownSignedOrUnsigned();
};

// The rows pin down the parsing rules: an optional &h or &H prefix, either letter case, at most
// the last eight digits kept, and 0 for any text containing a non-hex character.
void HexTest::hexToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("FF") << "FF" << 255u;
    QTest::newRow("lower-case prefix &hff") << "&hff" << 255u;
    QTest::newRow("upper-case prefix &HFF") << "&HFF" << 255u;
    QTest::newRow("ffff") << "ffff" << 65535u;
    QTest::newRow("eight F") << "FFFFFFFF" << 4294967295u;
    // Of the nine digits "123456789", only the last eight, "23456789", are kept.
    QTest::newRow("nine digits keep the last eight") << "123456789" << 0x23456789u;
    QTest::newRow("single digit") << "A" << 10u;
    QTest::newRow("odd digit count") << "ABC" << 0xABCu;
    QTest::newRow("high bit of every piece") << "80808080" << 0x80808080u;
    // Empty text gives 0, the same result as invalid text.
    QTest::newRow("empty") << "" << 0u;
    QTest::newRow("XYZ") << "XYZ" << 0u;
    QTest::newRow("prefix alone") << "&H" << 0u;
    QTest::newRow("one bad digit") << "12G4" << 0u;
    QTest::newRow("minus sign") << "-1" << 0u;
    QTest::newRow("space") << " FF" << 0u;
    // Only the &H form is a prefix. With "0x1F", the 'x' is an invalid digit and the result is 0.
    QTest::newRow("C-style prefix") << "0x1F" << 0u;
    // The invalid 'Z' is the ninth digit from the end, so it is cut away before validation and
    // "12345678" parses.
    QTest::newRow("bad digit dropped by the eight-digit cut") << "Z12345678" << 0x12345678u;
}

void HexTest::hexToNumber()
{
    QFETCH(QString, text);
    QFETCH(quint32, expected);
    QCOMPARE(HexToNumber(text), expected);
}

// UnsignedWord reinterprets a signed 16-bit value as 0..65535. For example, -256 becomes 65536 -
// 256 = 65280, and non-negative values pass through unchanged.
void HexTest::unsignedWord_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("-1") << -1 << 65535u;
    QTest::newRow("-32768") << -32768 << 32768u;
    QTest::newRow("0") << 0 << 0u;
    QTest::newRow("32767") << 32767 << 32767u;
    QTest::newRow("-256") << -256 << 65280u;
    QTest::newRow("one hex digit") << 9 << 9u;
    QTest::newRow("three hex digits") << 0xABC << 0xABCu;
}

void HexTest::unsignedWord()
{
    QFETCH(int, value);
    QFETCH(quint32, expected);
    // Every row value fits in 16 bits, so the qint16 cast is exact. The rows stay plain ints only
    // to keep the table simple.
    QCOMPARE(UnsignedWord(qint16(value)), expected);
}

// PutWord stores low byte first. For example, 4660 is 0x1234 and lands as 34 12 at the given
// offset, leaving the bytes around it alone.
void HexTest::putWord_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("4660 is 34 12") << QByteArray::fromHex("AAAAAAAA") << qint64(1) << qint64(4660)
                                   << QByteArray::fromHex("AA3412AA");
    QTest::newRow("10 is 0A 00") << QByteArray::fromHex("AAAAAAAA") << qint64(1) << qint64(10)
                                 << QByteArray::fromHex("AA0A00AA");
    QTest::newRow("0") << QByteArray::fromHex("AAAAAAAA") << qint64(2) << qint64(0) << QByteArray::fromHex("AAAA0000");
    QTest::newRow("65535") << QByteArray::fromHex("0000") << qint64(0) << qint64(65535) << QByteArray::fromHex("FFFF");
    QTest::newRow("three hex digits") << QByteArray::fromHex("0000") << qint64(0) << qint64(0xABC)
                                      << QByteArray::fromHex("BC0A");
    // Above 65535 the first two and the last two hexadecimal digits become high and low.
    QTest::newRow("12345 hex keeps 12 and 45") << QByteArray::fromHex("AAAAAA") << qint64(0) << qint64(0x12345)
                                               << QByteArray::fromHex("4512AA");
    // The six digits ABCDEF give AB as the high byte and EF as the low one, and CD is dropped.
    QTest::newRow("ABCDEF hex keeps AB and EF") << QByteArray::fromHex("0000") << qint64(0) << qint64(0xABCDEF)
                                                << QByteArray::fromHex("EFAB");
    // Writing at offset 3 of a one-byte image first pads offsets 1 and 2 with zeros.
    QTest::newRow("past the end grows with zeros") << QByteArray::fromHex("AA") << qint64(3) << qint64(0x1234)
                                                   << QByteArray::fromHex("AA00003412");
    // A word that starts on the last byte overwrites it and appends the second byte.
    QTest::newRow("last byte of the image") << QByteArray::fromHex("AAAA") << qint64(1) << qint64(0x1234)
                                            << QByteArray::fromHex("AA3412");
}

void HexTest::putWord()
{
    QFETCH(QByteArray, before);
    QFETCH(qint64, offset);
    QFETCH(qint64, value);
    QFETCH(QByteArray, after);
    QByteArray image = before;
    PutWord(image, offset, value);
    // Comparing spaced hex text makes a failure print readable bytes instead of raw ones.
    QCOMPARE(image.toHex(' '), after.toHex(' '));
}

// The decimal text is read as a number whose hex digits are then joined into a word. One or two
// digits are doubled: 10 is A, which gives 0x0A0A = 2570, and 171 is AB, which gives 0xABAB. Three
// or four digits stay as they are: 2748 is ABC, which stays 2748. Five or more keep the first two
// and last two digits: 74565 is 12345, which gives 0x1245.
void HexTest::joinBytePair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("4660") << "4660" << qint64(4660);
    QTest::newRow("2748 (ABC)") << "2748" << qint64(2748);
    QTest::newRow("256 (100)") << "256" << qint64(256);
    QTest::newRow("65535") << "65535" << qint64(65535);
    QTest::newRow("10 (one digit doubles)") << "10" << qint64(2570);
    QTest::newRow("15") << "15" << qint64(15 * 257);
    QTest::newRow("16 (10)") << "16" << qint64(0x1010);
    QTest::newRow("171 (AB)") << "171" << qint64(0xABAB);
    QTest::newRow("255") << "255" << qint64(0xFFFF);
    QTest::newRow("0") << "0" << qint64(0);
    QTest::newRow("74565 (12345) drops the middle") << "74565" << qint64(0x1245);
    QTest::newRow("1193046 (123456)") << "1193046" << qint64(0x1256);
}

void HexTest::joinBytePair()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    QCOMPARE(JoinBytePair(text), expected);
}

// For rows where present is false, the expected column is never read.
void HexTest::readers_data()
{
    QTest::addColumn<Width>("width");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("present");
    QTest::addColumn<qint64>("expected");
    const QByteArray ffff = QByteArray::fromHex("FFFF");
    QTest::newRow("byte") << Width::Byte << QByteArray::fromHex("00FE") << qint64(1) << true << qint64(254);
    // The signed word reader sign-extends, while the UWord reader on the same bytes does not.
    QTest::newRow("signed word FFFF is -1") << Width::Word << ffff << qint64(0) << true << qint64(-1);
    QTest::newRow("unsigned word FFFF is 65535") << Width::UWord << ffff << qint64(0) << true << qint64(65535);
    QTest::newRow("word low byte first") << Width::Word << QByteArray::fromHex("AA3412") << qint64(1) << true
                                         << qint64(0x1234);
    QTest::newRow("signed word 0080") << Width::Word << QByteArray::fromHex("0080") << qint64(0) << true
                                      << qint64(-32768);
    QTest::newRow("long low byte first") << Width::Long << QByteArray::fromHex("78563412") << qint64(0) << true
                                         << qint64(0x12345678);
    QTest::newRow("long FFFFFFFF is -1") << Width::Long << QByteArray::fromHex("FFFFFFFF") << qint64(0) << true
                                         << qint64(-1);
    // It is written as -2147483647 - 1 so the literal stays an int. The bytes 00 00 00 80, read
    // low byte first, are 0x80000000, the lowest signed long.
    QTest::newRow("long 00000080") << Width::Long << QByteArray::fromHex("00000080") << qint64(0) << true
                                   << qint64(-2147483647 - 1);
    QTest::newRow("big-endian word") << Width::WordBE << QByteArray::fromHex("1234") << qint64(0) << true
                                     << qint64(0x1234);
    // The expected value is positive, so this big-endian reader does not sign-extend a set top
    // bit.
    QTest::newRow("big-endian word high bit") << Width::WordBE << QByteArray::fromHex("FF01") << qint64(0) << true
                                              << qint64(0xFF01);
    QTest::newRow("byte at the end") << Width::Byte << QByteArray::fromHex("1234") << qint64(2) << false << qint64(0);
    // A negative offset yields no value rather than wrapping or reading before the image.
    QTest::newRow("byte at a negative offset") << Width::Byte << QByteArray::fromHex("1234") << qint64(-1) << false
                                               << qint64(0);
    // A word needs two bytes, but offset 1 of a two-byte image has only one.
    QTest::newRow("word half past the end") << Width::Word << QByteArray::fromHex("1234") << qint64(1) << false
                                            << qint64(0);
    QTest::newRow("unsigned word of an empty image") << Width::UWord << QByteArray() << qint64(0) << false
                                                     << qint64(0);
    QTest::newRow("long one byte short") << Width::Long << QByteArray::fromHex("112233") << qint64(0) << false
                                         << qint64(0);
    QTest::newRow("big-endian word past the end") << Width::WordBE << QByteArray::fromHex("12") << qint64(0)
                                                  << false << qint64(0);
}

void HexTest::readers()
{
    QFETCH(Width, width);
    QFETCH(QByteArray, image);
    QFETCH(qint64, offset);
    QFETCH(bool, present);
    QFETCH(qint64, expected);
    const std::optional<qint64> got = readAs(width, image, offset);
    // Presence is checked before the value, so an unexpected empty result fails here and is never
    // dereferenced.
    QCOMPARE(got.has_value(), present);
    if (present)
        QCOMPARE(*got, expected);
}

// The writers grow the image with zero bytes when they run past its end. Bytes they do not touch
// keep their old values.
void HexTest::writers_data()
{
    QTest::addColumn<Width>("width");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("byte") << Width::Byte << QByteArray::fromHex("AAAAAA") << qint64(1) << qint64(0x7F)
                          << QByteArray::fromHex("AA7FAA");
    QTest::newRow("word low byte first") << Width::Word << QByteArray::fromHex("AAAAAAAA") << qint64(1)
                                         << qint64(0x1234) << QByteArray::fromHex("AA3412AA");
    QTest::newRow("word -1") << Width::Word << QByteArray::fromHex("0000") << qint64(0) << qint64(-1)
                             << QByteArray::fromHex("FFFF");
    QTest::newRow("long low byte first") << Width::Long << QByteArray::fromHex("AAAAAAAAAA") << qint64(1)
                                         << qint64(0x12345678) << QByteArray::fromHex("AA78563412");
    QTest::newRow("long -2") << Width::Long << QByteArray::fromHex("00000000") << qint64(0) << qint64(-2)
                             << QByteArray::fromHex("FEFFFFFF");
    QTest::newRow("big-endian word") << Width::WordBE << QByteArray::fromHex("AAAAAA") << qint64(0) << qint64(0x1234)
                                     << QByteArray::fromHex("1234AA");
    QTest::newRow("byte past the end grows") << Width::Byte << QByteArray::fromHex("01") << qint64(3) << qint64(0xFF)
                                             << QByteArray::fromHex("010000FF");
    // Only offset 1 existed, so it becomes EF and the high byte BE is appended.
    QTest::newRow("word straddling the end grows") << Width::Word << QByteArray::fromHex("0102") << qint64(1)
                                                   << qint64(0xBEEF) << QByteArray::fromHex("01EFBE");
    // Offset 2 of an empty image pads two zeros, then appends the long low byte first: 04 03 02
    // 01.
    QTest::newRow("long into an empty image") << Width::Long << QByteArray() << qint64(2) << qint64(0x01020304)
                                              << QByteArray::fromHex("000004030201");
    QTest::newRow("big-endian word past the end") << Width::WordBE << QByteArray() << qint64(1) << qint64(0xABCD)
                                                  << QByteArray::fromHex("00ABCD");
}

void HexTest::writers()
{
    QFETCH(Width, width);
    QFETCH(QByteArray, before);
    QFETCH(qint64, offset);
    QFETCH(qint64, value);
    QFETCH(QByteArray, after);
    QByteArray image = before;
    writeAs(width, image, offset, value);
    QCOMPARE(image.toHex(' '), after.toHex(' '));
    // What was written reads back the same through the reader of that width.
    const std::optional<qint64> back = readAs(width, image, offset);
    QVERIFY(back.has_value());
    // The readers may sign-extend, so both sides are masked to the written width. For example,
    // 0xBEEF reads back as the signed word -16657, and masking both to 0xFFFF compares 0xBEEF with
    // 0xBEEF.
    const qint64 mask = width == Width::Byte ? 0xFF : width == Width::Long ? 0xFFFFFFFF : 0xFFFF;
    QCOMPARE(*back & mask, value & mask);
}

void HexTest::fillAndBlock()
{
    QByteArray image = QByteArray::fromHex("0000000000");
    // The second and third arguments are the first and last offsets, both inclusive. Offsets 1 to
    // 3 become EE.
    bytes::fill(image, 1, 3, 0xEE);
    QCOMPARE(image.toHex(' '), QByteArray::fromHex("00EEEEEE00").toHex(' '));
    // Offsets 4 to 6 are filled. The five-byte image grows by two bytes to hold offsets 5 and 6.
    bytes::fill(image, 4, 6, 0x11); // runs past the end: grows
    QCOMPARE(image.toHex(' '), QByteArray::fromHex("00EEEEEE111111").toHex(' '));

    QByteArray block = QByteArray::fromHex("AAAA");
    // Offset 1 is overwritten and 02 03 are appended.
    bytes::writeBytes(block, 1, QByteArray::fromHex("010203"));
    QCOMPARE(block.toHex(' '), QByteArray::fromHex("AA010203").toHex(' '));
    // Offset 6 of a four-byte image pads offsets 4 and 5 with zeros first.
    bytes::writeBytes(block, 6, QByteArray::fromHex("FF"));
    // fromHex skips the space, which only marks where the padding ends.
    QCOMPARE(block.toHex(' '), QByteArray::fromHex("AA01020300 00FF").toHex(' '));
}

void HexTest::wordFieldShownSignedOrUnsigned()
{
    // A word field whose bytes are FF FF: -1 where it is shown signed, 65535 where the
    // editor shows it through UnsignedWord; PutWord stores 65535 back as the same bytes.
    const QByteArray image = QByteArray::fromHex("FFFF");
    const std::optional<qint16> w = bytes::readWord(image, 0);
    QVERIFY(w.has_value());
    QCOMPARE(QString::number(*w), QStringLiteral("-1"));
    QCOMPARE(QString::number(UnsignedWord(*w)), QStringLiteral("65535"));
    QByteArray back(2, '\0');
    // 65535 is not above the threshold at which PutWord splits by digits, so it is stored as FF
    // FF.
    PutWord(back, 0, UnsignedWord(*w));
    QCOMPARE(back, image);
}

QB_TEST_GUILESS(HexTest)
#include "hex_test.moc"
