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
        } else if (const char* keysym = keysymOf(key.key)) {
            sequence += keysym;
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
