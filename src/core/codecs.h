// Field codecs: how the bytes of a field become the text its control shows, and how
// that text becomes bytes again. A codec also says why a text cannot be stored, so the
// save can refuse it before anything is written.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A fixed code-to-name table of a combo box. Names are listed in table order; an
// unknown code shows unknownName, and a text that is no name in the table is stored as
// unknownCode.
struct NameTable {
    QList<QPair<int, QString>> entries;
    QString unknownName;
    int unknownCode = 0;

    // A table whose codes are the names' positions, counted from 0.
    static NameTable inOrder(const QStringList& names, const QString& unknownName, int unknownCode);

    QString nameOf(int code) const;           // unknownName when the table has no such code
    std::optional<int> codeOf(const QString& name) const; // exact, case-sensitive
    QStringList names() const;
};

// A game's letter table for names: each byte code and the text it shows (usually one
// character; a longer text such as "**" is matched whole when a name is stored). A byte
// the table lacks shows unknownText; a space, and the positions past a name's end, are
// stored as pad.
struct LetterTable {
    QList<QPair<quint8, QString>> entries;
    QString unknownText;
    quint8 pad = 0xFF;
    // What to do with a character the table lacks: store pad, or refuse the name.
    bool padUnknownCharacters = true;

    QString textOf(quint8 code) const;
    bool knows(quint8 code) const;
};

// What kind of value a field holds; the window shows each kind in its own kind of control.
enum class ValueKind {
    Number,     // a number (digits only, clamped to the maximum while Limit is on)
    Text,       // free text
    Choice,     // one of the choices
    OpenChoice, // one of the choices, or any other text the codec can store
    Flag,       // on or off: text "1" or "0"
};

struct Codec {
    int width = 1; // bytes at each offset
    ValueKind kind = ValueKind::Number;
    QStringList choices; // Choice and OpenChoice: the choices, in order
    // Numbers: the values the field's bytes can hold (the typing maximum may be lower).
    qint64 lo = 0;
    qint64 hi = 0;
    // Text for the bytes at the field's first offset (exactly width bytes).
    std::function<QString(const QByteArray&)> show;
    // Bytes for a text, or nothing with *why set (a short reason, e.g. "it must be a
    // number from 0 to 255"). An empty result writes nothing (a check box whose clear
    // state leaves the byte alone).
    std::function<std::optional<QByteArray>(const QString&, QString* why)> store;
    // Where set, used instead of store for a field the file held: it also gets the bytes
    // read, so parts of an edited value that the text cannot show can keep their bytes.
    std::function<std::optional<QByteArray>(const QString&, const QByteArray& stored, QString* why)> storeOver;
};

namespace codec {

Codec byte();                 // 0..255
Codec word();                 // signed 16-bit little-endian: -32768..32767
Codec unsignedWord();         // 16-bit little-endian read through UnsignedWord, stored with PutWord: 0..65535
Codec longInt();              // signed 32-bit little-endian
Codec wordBE();               // signed 16-bit, high byte first: -32768..32767
Codec bytePlusOne();          // stored one lower than shown: 1..256
Codec packedDecimal(int bytes); // two decimal digits per byte, most significant first, shown without leading zeros
Codec unsignedBytes(int bytes); // unsigned, bytes (1 to 4) wide, low byte first
// Unsigned, bytes (1 to 4) wide, high byte first, stored from 0 to max (a game's own
// limit below what the bytes hold); a larger value read is shown as it stands.
Codec unsignedBytesBE(int bytes, qint64 max);
Codec nameTable(std::shared_ptr<const NameTable> table, ValueKind kind = ValueKind::OpenChoice);
Codec checkByte(quint8 setValue, quint8 clearValue = 0); // checked when the byte equals setValue
// Checked for any byte but 0. Checking writes setValue; clearing writes clearValue, or
// nothing at all where the game has no clear value.
Codec checkNonZero(quint8 setValue, std::optional<quint8> clearValue);
// A name of length bytes through a letter table, shown in a text box. Storing refuses a
// name of more than length codes. An edited name keeps the stored byte wherever it still
// shows unknownText for a byte the table lacks.
Codec letters(std::shared_ptr<const LetterTable> table, int length);

// "number", "text", "list" or "check": how a field's value is given and shown.
QString kindName(ValueKind kind);

} // namespace codec
