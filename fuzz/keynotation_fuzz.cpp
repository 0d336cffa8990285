// The key notation parser on any text: it either gives key presses or an error naming a
// position inside the text, and escape() of any text parses back to that text typed.
#include "core/keynotation.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const QString notation = QString::fromUtf8(in.rest());
    const keys::Parsed parsed = keys::parse(notation);
    if (parsed.ok()) {
        (void)keys::describe(parsed.keys);
        for (const keys::KeyPress& k : parsed.keys)
            (void)k.toString();
    } else {
        fuzz::check(!parsed.error.isEmpty(), QStringLiteral("a failed parse without a message"));
    }

    const keys::Parsed literal = keys::parse(keys::escape(notation));
    fuzz::check(literal.ok(), QStringLiteral("escaped text does not parse: ") + literal.error);
    QString typed;
    for (const keys::KeyPress& k : literal.keys) {
        fuzz::check(k.isCharacter() && k.modifiers == Qt::NoModifier,
                    QStringLiteral("escaped text gives a named key or a modifier"));
        typed += k.text;
    }
    fuzz::check(typed == notation, QStringLiteral("escaped text types something else"));
    return 0;
}
