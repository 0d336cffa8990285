/*
 * Parses the key-sequence notation into KeyPress values and renders them back as text. One table
 * of named keys, built once on first use, serves three lookups: notation name to Qt key in
 * parse(), Qt key to display text in toString(), and Qt key to X11 keysym in keysymOf(). parse()
 * walks the text once, carrying modifiers that wait for the next key and modifiers held by an open
 * group. Any error clears the keys gathered so far and leaves a message naming the position.
 * escape() and repeat() build notation that parse() reads back.
 */
#include "core/keynotation.h"

namespace keys {
namespace {

struct NamedKey {
    const char* name;    // as written in the notation, lower case
    Qt::Key key;
    const char* keysym;  // X11 keysym name
    const char* display; // how toString() shows it
};

// Several names may share one key ("ins" and "insert"); lookup by Qt key returns the first row for
// that key.
const QList<NamedKey>& namedKeys()
{
    static const QList<NamedKey> table = [] {
        QList<NamedKey> t = {
            {"enter", Qt::Key_Return, "Return", "Enter"},
            {"tab", Qt::Key_Tab, "Tab", "Tab"},
            {"left", Qt::Key_Left, "Left", "Left"},
            {"right", Qt::Key_Right, "Right", "Right"},
            {"up", Qt::Key_Up, "Up", "Up"},
            {"down", Qt::Key_Down, "Down", "Down"},
            {"home", Qt::Key_Home, "Home", "Home"},
            {"end", Qt::Key_End, "End", "End"},
            {"pgup", Qt::Key_PageUp, "Prior", "PgUp"},
            {"pgdn", Qt::Key_PageDown, "Next", "PgDn"},
            {"insert", Qt::Key_Insert, "Insert", "Insert"},
            {"ins", Qt::Key_Insert, "Insert", "Insert"},
            {"delete", Qt::Key_Delete, "Delete", "Delete"},
            {"del", Qt::Key_Delete, "Delete", "Delete"},
            {"backspace", Qt::Key_Backspace, "BackSpace", "Backspace"},
            {"bksp", Qt::Key_Backspace, "BackSpace", "Backspace"},
            {"bs", Qt::Key_Backspace, "BackSpace", "Backspace"},
            {"esc", Qt::Key_Escape, "Escape", "Esc"},
            {"escape", Qt::Key_Escape, "Escape", "Esc"},
            {"break", Qt::Key_Pause, "Break", "Break"},
            {"capslock", Qt::Key_CapsLock, "Caps_Lock", "CapsLock"},
            {"numlock", Qt::Key_NumLock, "Num_Lock", "NumLock"},
            {"scrolllock", Qt::Key_ScrollLock, "Scroll_Lock", "ScrollLock"},
            {"prtsc", Qt::Key_Print, "Print", "PrtSc"},
            {"help", Qt::Key_Help, "Help", "Help"},
        };
        static const char* const fnames[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8",
                                             "f9", "f10", "f11", "f12", "f13", "f14", "f15", "f16"};
        static const char* const fsyms[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8",
                                            "F9", "F10", "F11", "F12", "F13", "F14", "F15", "F16"};
        // Qt's function-key codes are consecutive, so Key_F1 + i is F(i+1); each function key's
        // notation name is its keysym in lower case.
        for (int i = 0; i < 16; ++i)
            t.append({fnames[i], Qt::Key(Qt::Key_F1 + i), fsyms[i], fsyms[i]});
        return t;
    }();
    return table;
}

const NamedKey* findNamed(const QString& name)
{
    // Matching ignores case because the table's names are lower case and the input is lowered:
    // "{PGUP}" finds pgup.
    const QString lower = name.toLower();
    for (const NamedKey& k : namedKeys())
        if (lower == QLatin1String(k.name))
            return &k;
    return nullptr;
}

const NamedKey* findNamed(Qt::Key key)
{
    for (const NamedKey& k : namedKeys())
        if (k.key == key)
            return &k;
    return nullptr;
}

// The characters the notation reads as commands rather than as keys to type.
const QString& specialCharacters()
{
    static const QString s = QStringLiteral("+^%~(){}[]");
    return s;
}

// Keys repeated by a count ("{left 10}") are capped, so a slip cannot queue a million keys.
constexpr int maxRepeat = 1000;

// Length in UTF-16 units of the character starting at i (a surrogate pair counts as one).
qsizetype charLength(const QString& s, qsizetype i)
{
    // A lone surrogate, or a high surrogate at the very end, counts as one unit, so the scan
    // always advances.
    return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
}

QString fault(const QString& notation, qsizetype position, const QString& what)
{
    // One arg() call: a notation holding "%1" must not become a placeholder for the next value.
    return QStringLiteral("Key sequence \"%1\": %2 at position %3.").arg(notation, what, QString::number(position + 1));
}

} // namespace

KeyPress KeyPress::character(const QString& c, Qt::KeyboardModifiers m)
{
    KeyPress k;
    k.text = c;
    k.modifiers = m;
    return k;
}

KeyPress KeyPress::named(Qt::Key key, Qt::KeyboardModifiers m)
{
    KeyPress k;
    k.key = key;
    k.modifiers = m;
    return k;
}

QString KeyPress::toString() const
{
    QString out;
    // Modifiers are shown in a fixed order, Ctrl, Alt, Shift, whatever order the notation wrote
    // them in: "%^{f5}" shows "Ctrl+Alt+F5".
    if (modifiers & Qt::ControlModifier)
        out += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        out += QStringLiteral("Alt+");
    if (modifiers & Qt::ShiftModifier)
        out += QStringLiteral("Shift+");
    if (isCharacter())
        return out + text;
    const NamedKey* k = findNamed(key);
    return out + (k ? QString::fromLatin1(k->display) : QStringLiteral("Key(%1)").arg(int(key)));
}

Parsed parse(const QString& notation)
{
    Parsed result;
    Qt::KeyboardModifiers pending;    // modifiers waiting for their key or group
    Qt::KeyboardModifiers groupMods;  // modifiers held for the open group
    bool inGroup = false;
    const qsizetype n = notation.size();
    qsizetype i = 0;
    // Every error path returns through here, so a failed parse never carries keys, only the
    // message.
    auto fail = [&](qsizetype at, const QString& what) {
        result.keys.clear();
        result.error = fault(notation, at, what);
        return result;
    };
    while (i < n) {
        const QChar c = notation.at(i);
        // Modifiers accumulate, so "+^a" presses a with Shift and Ctrl; the next key uses them up,
        // so "+ab" shifts only a.
        if (c == u'+' || c == u'^' || c == u'%') {
            pending |= c == u'+' ? Qt::ShiftModifier : c == u'^' ? Qt::ControlModifier : Qt::AltModifier;
            ++i;
            continue;
        }
        if (c == u'(') {
            if (inGroup)
                return fail(i, QStringLiteral("a group inside a group"));
            inGroup = true;
            // The modifiers typed before "(" move to groupMods and apply to every key until ")":
            // "+(ab)" shifts both a and b, while a modifier inside the group adds only to its own
            // key.
            groupMods = pending;
            pending = {};
            ++i;
            continue;
        }
        if (c == u')') {
            if (!inGroup)
                return fail(i, QStringLiteral("\")\" without \"(\""));
            // A modifier just before ")" has no key to apply to, as in "(a+)".
            if (pending)
                return fail(i, QStringLiteral("a modifier without a key"));
            inGroup = false;
            groupMods = {};
            ++i;
            continue;
        }
        // Both the pending modifiers and the group's apply to this key, including "~", and the
        // pending ones are used up here.
        const Qt::KeyboardModifiers mods = pending | groupMods;
        pending = {};
        if (c == u'~') {
            result.keys.append(KeyPress::named(Qt::Key_Return, mods));
            ++i;
            continue;
        }
        if (c == u'}')
            return fail(i, QStringLiteral("\"}\" without \"{\""));
        if (c != u'{') {
            const qsizetype len = charLength(notation, i);
            result.keys.append(KeyPress::character(notation.mid(i, len), mods));
            i += len;
            continue;
        }
        // A braced key. Its body may itself be "}" ("{}}", "{} 3}"), so the search for the
        // closing brace starts after the body's first character.
        const qsizetype close = i + 2 <= n ? notation.indexOf(u'}', i + 2) : -1;
        if (close < 0)
            return fail(i, QStringLiteral("\"{\" without \"}\""));
        const QString body = notation.mid(i + 1, close - i - 1);
        QString name = body;
        int count = 1;
        // The count follows the last space, so a body with no space, or with a space only at its
        // start, is read whole: "{left 10}" gives name "left" and count 10, while "{ }" types a
        // space once.
        const qsizetype space = body.lastIndexOf(u' ');
        if (space > 0) {
            name = body.left(space);
            const QString countText = body.mid(space + 1);
            bool ok = !countText.isEmpty();
            // The digit check rejects signs that toLongLong() would accept, so "{a -1}" fails. A
            // count too large for toLongLong() also fails here, and a count of 0 adds no key.
            for (QChar d : countText)
                ok = ok && d >= u'0' && d <= u'9';
            const qint64 value = ok ? countText.toLongLong(&ok) : 0;
            if (!ok)
                return fail(i, QStringLiteral("the count \"%1\" is not a whole number").arg(countText));
            if (value > maxRepeat)
                return fail(i, QStringLiteral("the count %1 is above %2").arg(value).arg(maxRepeat));
            count = int(value);
        }
        if (name.isEmpty())
            return fail(i, QStringLiteral("an empty key name"));
        KeyPress key;
        // A body of a single character, a surrogate pair included, is typed as that character:
        // "{f}" types f rather than being looked up as a name, and "{+}" types a plus.
        if (charLength(name, 0) == name.size()) {
            key = KeyPress::character(name, mods);
        } else if (const NamedKey* named = findNamed(name)) {
            key = KeyPress::named(named->key, mods);
        } else {
            return fail(i, QStringLiteral("unknown key name \"%1\"").arg(name));
        }
        for (int r = 0; r < count; ++r)
            result.keys.append(key);
        i = close + 1;
    }
    if (pending)
        return fail(n - 1, QStringLiteral("a modifier without a key"));
    if (inGroup)
        return fail(n - 1, QStringLiteral("\"(\" without \")\""));
    return result;
}

QString escape(const QString& literal)
{
    QString out;
    out.reserve(literal.size());
    for (QChar c : literal) {
        // Each special character is wrapped in braces, which parse() reads back as a one-character
        // body: "a+b" becomes "a{+}b".
        if (specialCharacters().contains(c))
            out += u'{' + QString(c) + u'}';
        else
            out += c;
    }
    return out;
}

QString repeat(const QString& notation, int times)
{
    // Zero or a negative count gives empty notation, which parses to no keys.
    return times > 0 ? notation.repeated(times) : QString();
}

QStringList describe(const QList<KeyPress>& keys)
{
    QStringList out;
    for (const KeyPress& k : keys)
        out << k.toString();
    return out;
}

const char* keysymOf(Qt::Key key)
{
    const NamedKey* named = findNamed(key);
    return named ? named->keysym : nullptr;
}

} // namespace keys
