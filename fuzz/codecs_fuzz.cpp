// Every codec's show/store pair on any bytes, and any text stored: store(show(bytes)) gives the
// bytes back wherever the codec can hold them, a text is either stored in exactly the field's
// width (or, for a clear check box, not at all) or refused with a reason, and letter tables
// built from the input keep names and unknown bytes.
#include "core/codecs.h"
#include "fuzzsupport.h"

#include <QSet>

#include <memory>

namespace {

struct Case {
    const char* name;
    Codec codec;
    // Whether the codec can hold these bytes (every pattern unless said otherwise).
    std::function<bool(const QByteArray&)> holds;
};

std::shared_ptr<const NameTable> names()
{
    auto t = std::make_shared<NameTable>();
    t->entries = {{0, QStringLiteral("Nothing")}, {1, QStringLiteral("Potion")}, {7, QStringLiteral("Ether")},
                  {0x80, QStringLiteral("Elixir")}, {0xFF, QStringLiteral("(empty)")}};
    t->unknownName = QStringLiteral("???");
    t->unknownCode = 0xFF;
    return t;
}

bool bcd(const QByteArray& b)
{
    for (char c : b)
        if ((quint8(c) >> 4) > 9 || (quint8(c) & 0xF) > 9)
            return false;
    return true;
}

const QList<Case>& cases()
{
    static const QList<Case> all = [] {
        const auto any = [](const QByteArray&) { return true; };
        const auto table = names();
        return QList<Case>{
            {"byte", codec::byte(), any},
            {"word", codec::word(), any},
            {"unsignedWord", codec::unsignedWord(), any},
            {"longInt", codec::longInt(), any},
            {"wordBE", codec::wordBE(), any},
            {"bytePlusOne", codec::bytePlusOne(), any},
            {"packedDecimal(1)", codec::packedDecimal(1), bcd},
            {"packedDecimal(2)", codec::packedDecimal(2), bcd},
            {"packedDecimal(3)", codec::packedDecimal(3), bcd},
            {"packedDecimal(4)", codec::packedDecimal(4), bcd},
            {"nameTable", codec::nameTable(table), [table](const QByteArray& b) { return table->codeOf(table->nameOf(quint8(b[0]))) == quint8(b[0]) && table->nameOf(quint8(b[0])) != table->unknownName; }},
            {"checkByte", codec::checkByte(0x01, 0x00), [](const QByteArray& b) { return quint8(b[0]) <= 1; }},
            {"checkByte(0x80,0x7F)", codec::checkByte(0x80, 0x7F), [](const QByteArray& b) { return quint8(b[0]) == 0x80 || quint8(b[0]) == 0x7F; }},
        };
    }();
    return all;
}

std::optional<QByteArray> storeOf(const Codec& c, const QString& text, const QByteArray& stored, QString* why)
{
    if (c.storeOver)
        return c.storeOver(text, stored, why);
    return c.store(text, why);
}

void checkPair(const char* name, const Codec& c, const QByteArray& bytes, bool holds)
{
    const QString shown = c.show(bytes);
    QString why;
    const std::optional<QByteArray> back = storeOf(c, shown, bytes, &why);
    if (!holds)
        return;
    fuzz::check(back.has_value(), QStringLiteral("%1: \"%2\" shown for %3 is refused: %4").arg(QLatin1String(name), shown, fuzz::hex(bytes), why));
    fuzz::check(*back == bytes || (back->isEmpty() && c.kind == ValueKind::Flag),
                QStringLiteral("%1: %2 shows \"%3\", stored as %4").arg(QLatin1String(name), fuzz::hex(bytes), shown, fuzz::hex(*back)));
}

// unambiguous: the codec shows no two byte patterns alike, so what it stores must read back.
void checkStore(const char* name, const Codec& c, const QString& text, const QByteArray& stored, bool unambiguous = true)
{
    QString why;
    const std::optional<QByteArray> out = storeOf(c, text, stored, &why);
    if (!out) {
        fuzz::check(!why.isEmpty(), QStringLiteral("%1: a refusal without a reason").arg(QLatin1String(name)));
        return;
    }
    fuzz::check(out->size() == c.width || (out->isEmpty() && c.kind == ValueKind::Flag),
                QStringLiteral("%1: \"%2\" stored in %3 bytes").arg(QLatin1String(name), text, QString::number(out->size())));
    // What is stored shows as a text the codec stores the same way again.
    if (unambiguous && !out->isEmpty()) {
        const QString again = c.show(*out);
        QString why2;
        const std::optional<QByteArray> twice = storeOf(c, again, *out, &why2);
        fuzz::check(twice && *twice == *out, QStringLiteral("%1: \"%2\" stored as %3 does not read back").arg(QLatin1String(name), text, fuzz::hex(*out)));
    }
}

// A letter table from the input: up to 24 entries of one character each.
void letters(fuzz::Input& in)
{
    auto table = std::make_shared<LetterTable>();
    const int entries = in.byte() % 25;
    QSet<quint8> codes;
    QSet<QString> texts;
    bool unique = true;
    for (int i = 0; i < entries; ++i) {
        const quint8 code = in.byte();
        const QString text = in.text(1 + in.byte() % 2);
        if (codes.contains(code))
            continue;
        codes.insert(code);
        unique = unique && !texts.contains(text) && text.size() == 1;
        texts.insert(text);
        table->entries.append({code, text});
    }
    table->unknownText = in.text(in.byte() % 3);
    table->pad = in.byte();
    table->padUnknownCharacters = in.byte() & 1;
    // The unknown text must not be spelled by letters, nor a letter by it.
    for (const QString& t : std::as_const(texts))
        unique = unique && !table->unknownText.contains(t) && !t.contains(table->unknownText);
    unique = unique && !texts.contains(QStringLiteral(" "));
    const int length = 1 + in.byte() % 12;
    const Codec c = codec::letters(table, length);
    const QByteArray bytes = in.bytes(size_t(length));
    if (bytes.size() == length) {
        // Names of single, distinct letters, with the unknown bytes kept by storeOver.
        bool holds = unique;
        for (char b : bytes)
            holds = holds && (table->knows(quint8(b)) || !table->unknownText.isEmpty());
        checkPair("letters", c, bytes, holds);
        // A table whose unknown text is empty shows an unknown byte (a pad among them) as
        // nothing, so only one with a visible unknown text reads back every stored name.
        checkStore("letters", c, in.text(length + 4), bytes, unique && !table->unknownText.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const quint8 pick = in.byte();
    if (pick >= cases().size()) {
        letters(in);
        return 0;
    }
    const Case& k = cases()[pick];
    const QByteArray bytes = in.bytes(size_t(k.codec.width));
    if (bytes.size() < k.codec.width)
        return 0;
    checkPair(k.name, k.codec, bytes, k.holds(bytes));
    checkStore(k.name, k.codec, in.text(24), bytes);
    return 0;
}
