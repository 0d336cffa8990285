// Keystrokes for another program's window: the sender that activates a window by its
// title and types into it, and a script that runs activation, key sequences (in the
// notation of core/keynotation.h) and pauses in order.
#pragma once

#include "core/keynotation.h"

#include <QList>
#include <QString>
#include <QStringList>

struct xdo; // libxdo's context (xdo_t)

namespace keys {

// Where keystrokes go. Both calls return an empty string on success, else a message for
// the user.
class KeySender {
public:
    virtual ~KeySender() = default;
    // Brings to the front the top-level window whose title equals title, else the first
    // whose title begins with it.
    virtual QString activate(const QString& title) = 0;
    // Types one key press into the active window.
    virtual QString type(const KeyPress& key) = 0;
};

// The sender in force: the X11 one unless a test installed another.
KeySender& sender();
// Installs s (not owned); nullptr restores the X11 sender.
void setSender(KeySender* s);

// X11 through libxdo: windows are found by their WM_NAME, keys are synthesized with the
// XTEST extension, so they reach the focused window whatever program owns it (a Windows
// program under Wine included).
class X11KeySender : public KeySender {
public:
    X11KeySender() = default;
    ~X11KeySender() override;
    X11KeySender(const X11KeySender&) = delete;
    X11KeySender& operator=(const X11KeySender&) = delete;

    QString activate(const QString& title) override;
    QString type(const KeyPress& key) override;

private:
    QString connect();
    ::xdo* xdo_ = nullptr;
};

// A sender that only records, for tests and dry runs: every activation as
// "activate: <title>" and every key press as KeyPress::toString() in log.
class RecordingKeySender : public KeySender {
public:
    QString activate(const QString& title) override;
    QString type(const KeyPress& key) override;

    QStringList log;
    QString activationError; // when set, activation fails with this message
};

// One run of keystrokes against one window: the window is activated first, then the
// steps run in order. Every sequence is parsed before anything is sent, so a fault in
// one sends nothing.
class KeyScript {
public:
    explicit KeyScript(QString windowTitle);

    KeyScript& send(const QString& notation, int times = 1);
    // Types text as it stands, whatever characters it holds.
    KeyScript& typeLiteral(const QString& text);
    KeyScript& pause(float seconds);

    const QString& windowTitle() const { return title_; }
    // Returns an empty string on success, else what went wrong. When the window cannot be
    // activated no key is sent.
    QString run() const;

private:
    struct Step {
        QString notation;
        float pauseSeconds = -1; // a pause step when >= 0
    };
    QString title_;
    QList<Step> steps_;
};

} // namespace keys
