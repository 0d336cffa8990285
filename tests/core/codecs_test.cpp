// Codecs with rules of their own: names through a letter table (both ways, unknown bytes,
// too long, multi-character texts), unsigned numbers of any width and the strict check box.
#include "core/codecs.h"

#include <QtTest>
#include "support/testmain.h"

namespace {

// A-Z at 0x80, "**" at 0xC3, the pad 0xFF as a space, unknown bytes shown as "~".
std::shared_ptr<const LetterTable> table(bool padUnknown = true)
{
    LetterTable t;
    for (int i = 0; i < 26; ++i)
        t.entries.append({quint8(0x80 + i), QString(QChar(u'A' + i))});
    t.entries.append({0xC3, QStringLiteral("**")});
    t.entries.append({0xFF, QStringLiteral(" ")});
    t.unknownText = QStringLiteral("~");
    // When padUnknown is on, a letter the table lacks is stored as the pad byte 0xFF; when it is
    // off, the letter is refused.
    t.padUnknownCharacters = padUnknown;
    return std::make_shared<const LetterTable>(t);
}

// Test bytes written as hex text: "8180ffff" is 0x81 0x80 0xFF 0xFF.
QByteArray hex(const char* h)
{
    return QByteArray::fromHex(h);
}

} // namespace

class CodecsTest : public QObject {
    Q_OBJECT
private slots:
    void lettersShow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // 0x81 is B and 0x80 is A; the two pad bytes show as spaces.
        QTest::newRow("name padded") << hex("8180ffff") << "BA  ";
        QTest::newRow("two-character code") << hex("c380ffff") << "**A  ";
        // 0x12 is not in the table and shows as "~"; the bytes after it still decode.
        QTest::newRow("unknown byte") << hex("8012ff80") << "A~ A";
    }
    void lettersShow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(codec::letters(table(), 4).show(bytes), shown);
    }

    void lettersStore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("padUnknown");
        QTest::addColumn<QByteArray>("bytes"); // empty: refused
        QTest::addColumn<QString>("why");
        QTest::newRow("short name padded") << "AB" << true << hex("8081ffff") << "";
        QTest::newRow("space is pad") << "A B" << true << hex("80ff81ff") << "";
        // "**" is taken as the single code 0xC3, so four characters fit in three bytes plus one
        // pad.
        QTest::newRow("two-character code") << "**AB" << true << hex("c38081ff") << "";
        QTest::newRow("unknown letter padded") << "AéB" << true << hex("80ff81ff") << "";
        QTest::newRow("unknown letter refused") << "AéB" << false << QByteArray() << "\"é\"";
        // Five letters need five bytes, and the field holds four.
        QTest::newRow("too long") << "ABCDE" << true << QByteArray() << "longer than the 4";
    }
    void lettersStore()
    {
        QFETCH(QString, text);
        QFETCH(bool, padUnknown);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        QString reason;
        const std::optional<QByteArray> stored = codec::letters(table(padUnknown), 4).store(text, &reason);
        QCOMPARE(stored.value_or(QByteArray()), bytes);
        // Rows that are stored expect an empty reason, which any reason contains, so only refusals
        // really test this.
        QVERIFY2(reason.contains(why), qPrintable(reason));
    }

    // An edited name keeps the bytes the table cannot show wherever they still show as
    // unknown; a letter typed over one replaces it.
    void anEditedNameKeepsItsUnknownBytes()
    {
        const Codec c = codec::letters(table(), 4);
        const QByteArray stored = hex("8012ff13");
        QCOMPARE(c.show(stored), QStringLiteral("A~ ~"));
        QString why;
        // A "~" where the stored byte is unknown keeps that byte (0x12, 0x13); a C typed over the
        // last one stores 0x82; a shorter text pads the rest with 0xFF, so the unknown bytes are
        // lost.
        QCOMPARE(c.storeOver(QStringLiteral("B~ ~"), stored, &why).value(), hex("8112ff13"));
        QCOMPARE(c.storeOver(QStringLiteral("B~ C"), stored, &why).value(), hex("8112ff82"));
        QCOMPARE(c.storeOver(QStringLiteral("B"), stored, &why).value(), hex("81ffffff"));
    }

    void unsignedBytesAreLowByteFirst_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes"); // empty: refused
        // 9999999 is 0x98967F, stored low byte first as 7f 96 98.
        QTest::newRow("three bytes") << 3 << "9999999" << hex("7f9698");
        QTest::newRow("largest of three") << 3 << "16777215" << hex("ffffff");
        QTest::newRow("one past three") << 3 << "16777216" << QByteArray();
        QTest::newRow("negative") << 3 << "-1" << QByteArray();
        // 3000000000 is 0xB2D05E00, above the largest signed 32-bit number; it is stored as 00 5e
        // d0 b2.
        QTest::newRow("four bytes above signed") << 4 << "3000000000" << hex("005ed0b2");
    }
    void unsignedBytesAreLowByteFirst()
    {
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        const Codec c = codec::unsignedBytes(width);
        QString why;
        QCOMPARE(c.store(text, &why).value_or(QByteArray()), bytes);
        // A refusal must name the largest value the width holds: (1 << 24) - 1 = 16777215 for
        // three bytes.
        if (bytes.isEmpty())
            QVERIFY2(why.contains(QString::number((qint64(1) << (8 * width)) - 1)), qPrintable(why));
        else
            QCOMPARE(c.show(bytes), text);
    }

    void aCheckBoxTakesOnlyOneOrZero()
    {
        // "1" stores 0x80 and "0" stores 0x01; any other text, even "true", is refused.
        const Codec c = codec::checkByte(0x80, 0x01);
        QString why;
        QCOMPARE(c.store(QStringLiteral("1"), &why).value(), QByteArray(1, char(0x80)));
        QCOMPARE(c.store(QStringLiteral("0"), &why).value(), QByteArray(1, char(0x01)));
        QVERIFY(!c.store(QStringLiteral("true"), &why));
        QVERIFY(why.contains(QStringLiteral("neither 1")));
        QCOMPARE(c.show(QByteArray(1, char(0x80))), QStringLiteral("1"));
        // 0x7F, which is neither stored byte, shows as 0.
        QCOMPARE(c.show(QByteArray(1, char(0x7F))), QStringLiteral("0"));
    }
};

QB_TEST_GUILESS(CodecsTest)
#include "codecs_test.moc"
