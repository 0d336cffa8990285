#include "toolkit/keystrokes.h"

#include "toolkit/pause.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <variant>

extern "C" {
#include <xdo.h>
}
// Xlib's event-type macros would replace the names below.
#undef KeyPress
#undef KeyRelease

namespace keys {
namespace {

struct NamedKey {
    const char* name;    // as written in the notation, lower case
    Qt::Key key;
    const char* keysym;  // X11 keysym name
    const char* display; // how toString() shows it
};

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
        for (int i = 0; i < 16; ++i)
            t.append({fnames[i], Qt::Key(Qt::Key_F1 + i), fsyms[i], fsyms[i]});
        return t;
    }();
    return table;
}

const NamedKey* findNamed(const QString& name)
{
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
    return s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate() ? 2 : 1;
}

QString fault(const QString& notation, qsizetype position, const QString& what)
{
    return QStringLiteral("Key sequence \"%1\": %2 at position %3.").arg(notation, what).arg(position + 1);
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
    auto fail = [&](qsizetype at, const QString& what) {
        result.keys.clear();
        result.error = fault(notation, at, what);
        return result;
    };
    while (i < n) {
        const QChar c = notation.at(i);
        if (c == u'+' || c == u'^' || c == u'%') {
            pending |= c == u'+' ? Qt::ShiftModifier : c == u'^' ? Qt::ControlModifier : Qt::AltModifier;
            ++i;
            continue;
        }
        if (c == u'(') {
            if (inGroup)
                return fail(i, QStringLiteral("a group inside a group"));
            inGroup = true;
            groupMods = pending;
            pending = {};
            ++i;
            continue;
        }
        if (c == u')') {
            if (!inGroup)
                return fail(i, QStringLiteral("\")\" without \"(\""));
            if (pending)
                return fail(i, QStringLiteral("a modifier without a key"));
            inGroup = false;
            groupMods = {};
            ++i;
            continue;
        }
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
        const qsizetype space = body.lastIndexOf(u' ');
        if (space > 0) {
            name = body.left(space);
            const QString countText = body.mid(space + 1);
            bool ok = !countText.isEmpty();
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
        if (specialCharacters().contains(c))
            out += u'{' + QString(c) + u'}';
        else
            out += c;
    }
    return out;
}

QString repeat(const QString& notation, int times)
{
    return times > 0 ? notation.repeated(times) : QString();
}

QStringList describe(const QList<KeyPress>& keys)
{
    QStringList out;
    for (const KeyPress& k : keys)
        out << k.toString();
    return out;
}

// ---------------------------------------------------------------------------
// Senders

namespace {
KeySender* g_override = nullptr;
} // namespace

KeySender& sender()
{
    static X11KeySender x11;
    return g_override ? *g_override : x11;
}

void setSender(KeySender* s)
{
    g_override = s;
}

QString RecordingKeySender::activate(const QString& title)
{
    log << QStringLiteral("activate: %1").arg(title);
    return activationError;
}

QString RecordingKeySender::type(const KeyPress& key)
{
    log << key.toString();
    return {};
}

namespace {

// Xlib's default error handler ends the process. A window can vanish between the search
// and the next request about it (a closing menu, a tooltip), which gives BadWindow; such
// errors on the sender's own connection are ignored, others go to the handler before.
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
Display* g_senderDisplay = nullptr;
XErrorHandlerFn g_previousHandler = nullptr;

int ignoreSenderErrors(Display* display, XErrorEvent* event)
{
    if (display == g_senderDisplay)
        return 0;
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

void installErrorHandler(Display* display)
{
    // libX11 is loaded with libxdo; its handler is set through the symbol so that this
    // library needs no link of its own to it.
    using SetHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);
    auto set = reinterpret_cast<SetHandlerFn>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
    g_senderDisplay = display;
    if (set) {
        XErrorHandlerFn previous = set(&ignoreSenderErrors);
        if (previous != &ignoreSenderErrors)
            g_previousHandler = previous;
    }
}

// Whether the server offers XTEST, asked through libXtst (loaded with libxdo).
bool hasXTest(Display* display)
{
    using QueryFn = int (*)(Display*, int*, int*, int*, int*);
    auto query = reinterpret_cast<QueryFn>(dlsym(RTLD_DEFAULT, "XTestQueryExtension"));
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return !query || query(display, &eventBase, &errorBase, &major, &minor);
}

// POSIX extended regular expression matching text literally.
QByteArray regexLiteral(const QString& text)
{
    static const QString special = QStringLiteral("\\.[](){}*+?^$|");
    QString out;
    for (QChar c : text) {
        if (special.contains(c))
            out += u'\\';
        out += c;
    }
    return out.toUtf8();
}

// Pause between key events, so a receiver that polls its queue slowly loses nothing.
constexpr useconds_t keyDelayMicroseconds = 5000;

} // namespace

X11KeySender::~X11KeySender()
{
    if (xdo_) {
        if (g_senderDisplay == xdo_->xdpy)
            g_senderDisplay = nullptr;
        xdo_free(xdo_);
    }
}

QString X11KeySender::connect()
{
    if (xdo_)
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("No X display is available (DISPLAY is not set), so no keys were sent. "
                              "Run the program inside an X11 session (or XWayland).");
    xdo_ = xdo_new(nullptr);
    if (!xdo_)
        return QStringLiteral("Cannot connect to the X display \"%1\", so no keys were sent.")
            .arg(QString::fromLocal8Bit(display));
    xdo_->quiet = 1;
    installErrorHandler(xdo_->xdpy);
    if (!hasXTest(xdo_->xdpy)) {
        xdo_free(xdo_);
        xdo_ = nullptr;
        g_senderDisplay = nullptr;
        return QStringLiteral("The X display \"%1\" has no XTEST extension, so keys cannot be synthesized.")
            .arg(QString::fromLocal8Bit(display));
    }
    return {};
}

QString X11KeySender::activate(const QString& title)
{
    if (QString err = connect(); !err.isEmpty())
        return err;
    if (title.isEmpty())
        return QStringLiteral("No window title was given, so no keys were sent.");

    const QByteArray pattern = "^" + regexLiteral(title);
    xdo_search_t search;
    std::memset(&search, 0, sizeof search);
    search.winname = pattern.constData();
    search.searchmask = SEARCH_NAME | SEARCH_ONLYVISIBLE;
    search.only_visible = 1;
    search.max_depth = -1;
    search.require = xdo_search_t::SEARCH_ALL;
    Window* found = nullptr;
    unsigned int count = 0;
    xdo_search_windows(xdo_, &search, &found, &count);

    // The search matches without regard to case; the title is compared here exactly.
    Window exact = 0;
    Window prefix = 0;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned char* name = nullptr;
        int length = 0;
        int type = 0;
        if (xdo_get_window_name(xdo_, found[i], &name, &length, &type) != XDO_SUCCESS || !name)
            continue;
        const QString windowName = QString::fromUtf8(reinterpret_cast<const char*>(name), length);
        std::free(name); // XFree is free()
        if (!exact && windowName == title)
            exact = found[i];
        else if (!prefix && windowName.startsWith(title))
            prefix = found[i];
    }
    std::free(found);
    const Window target = exact ? exact : prefix;
    if (!target)
        return QStringLiteral("No window titled \"%1\" (or with a title beginning with it) is open, "
                              "so no keys were sent.")
            .arg(title);

    // A window manager is asked through _NET_ACTIVE_WINDOW (it keeps that property on the
    // root window); without one the window is raised and given the input focus directly.
    unsigned char* active = nullptr;
    long items = 0;
    Atom type = 0;
    int size = 0;
    const bool managed = xdo_get_window_property(xdo_, DefaultRootWindow(xdo_->xdpy), "_NET_ACTIVE_WINDOW", &active,
                                                 &items, &type, &size) == XDO_SUCCESS
        && items > 0;
    std::free(active);
    if (!managed || xdo_activate_window(xdo_, target) != XDO_SUCCESS) {
        xdo_raise_window(xdo_, target);
        xdo_focus_window(xdo_, target);
    }
    // Give the window manager a moment to hand over the focus before typing starts.
    for (int i = 0; i < 50; ++i) {
        Window focused = 0;
        if (xdo_get_focused_window(xdo_, &focused) == XDO_SUCCESS && focused == target)
            break;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return {};
}

QString X11KeySender::type(const KeyPress& key)
{
    if (QString err = connect(); !err.isEmpty())
        return err;
    int rc = XDO_SUCCESS;
    if (key.isCharacter() && key.modifiers == Qt::NoModifier) {
        // Text entry binds a spare key code for characters the keyboard map lacks.
        rc = xdo_enter_text_window(xdo_, CURRENTWINDOW, key.text.toUtf8().constData(), keyDelayMicroseconds);
    } else {
        QByteArray sequence;
        if (key.modifiers & Qt::ControlModifier)
            sequence += "ctrl+";
        if (key.modifiers & Qt::AltModifier)
            sequence += "alt+";
        if (key.modifiers & Qt::ShiftModifier)
            sequence += "shift+";
        if (key.isCharacter()) {
            const char32_t code = key.text.toUcs4().value(0);
            if ((code >= U'a' && code <= U'z') || (code >= U'A' && code <= U'Z') || (code >= U'0' && code <= U'9'))
                sequence += char(code);
            else
                sequence += "U" + QByteArray::number(uint(code), 16).toUpper().rightJustified(4, '0');
        } else if (const NamedKey* named = findNamed(key.key)) {
            sequence += named->keysym;
        } else {
            return QStringLiteral("The key %1 cannot be typed.").arg(key.toString());
        }
        rc = xdo_send_keysequence_window(xdo_, CURRENTWINDOW, sequence.constData(), keyDelayMicroseconds);
    }
    QCoreApplication::processEvents();
    if (rc != XDO_SUCCESS)
        return QStringLiteral("The X server did not accept the key %1.").arg(key.toString());
    return {};
}

// ---------------------------------------------------------------------------
// Scripts

KeyScript::KeyScript(QString windowTitle)
    : title_(std::move(windowTitle))
{
}

KeyScript& KeyScript::send(const QString& notation, int times)
{
    for (int i = 0; i < times; ++i)
        steps_.append({notation, -1});
    return *this;
}

KeyScript& KeyScript::typeLiteral(const QString& text)
{
    steps_.append({escape(text), -1});
    return *this;
}

KeyScript& KeyScript::pause(float seconds)
{
    steps_.append({QString(), seconds < 0 ? 0.0f : seconds});
    return *this;
}

QString KeyScript::run() const
{
    // Sending lets events run, so a second click could start another script in the middle
    // of this one and interleave their keys.
    static bool running = false;
    if (running)
        return QStringLiteral("Keys are still being sent to \"%1\"; wait until that has finished.").arg(title_);

    QList<std::variant<QList<KeyPress>, float>> prepared;
    for (const Step& step : steps_) {
        if (step.pauseSeconds >= 0) {
            prepared.append(step.pauseSeconds);
            continue;
        }
        Parsed parsed = parse(step.notation);
        if (!parsed.ok())
            return parsed.error;
        prepared.append(parsed.keys);
    }

    running = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running};

    if (QString err = sender().activate(title_); !err.isEmpty())
        return err;
    for (const auto& step : prepared) {
        if (const float* seconds = std::get_if<float>(&step)) {
            Pause(*seconds);
            continue;
        }
        for (const KeyPress& key : std::get<QList<KeyPress>>(step)) {
            if (QString err = sender().type(key); !err.isEmpty())
                return QStringLiteral("%1 The keys before it were sent to \"%2\".").arg(err, title_);
        }
    }
    return {};
}

} // namespace keys
