// The command line: the same editing session as the windows, without any widget.
//   quillbyte list                        every file editor
//   quillbyte fields GAME                 its fields and arming commands
//   quillbyte show GAME FILE [--json]     every value as the window shows it
//   quillbyte set GAME FILE ID=VALUE... [--arm COMMAND]... [--backup]
//   quillbyte open GAME [FILE]            the editor's window, on FILE if given
// Data goes to standard output, messages to standard error.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

namespace cli {

// Exit statuses.
constexpr int kOk = 0;
constexpr int kUsage = 1;     // unknown command, editor or option; missing argument
constexpr int kRefused = 2;   // a value or field that cannot be set: nothing was written
constexpr int kFileError = 3; // the file could not be read or written: it is unchanged
constexpr int kNoDisplay = 4; // a window was asked for (launcher, open) and there is no display

enum class Mode {
    Launcher, // no subcommand: the launcher window
    Open,     // "open": a window, so a display is needed
    Files,    // files named without a command (the desktop's "Open With"): a window too
    Command,  // everything else runs without widgets
};
// What the program's arguments (arguments[0] being the program) ask for. An argument
// that starts with "-" and is no option of ours is left to Qt (-platform, -style, ...).
Mode modeOf(const QStringList& arguments);

// Runs a Command-mode command line; returns the exit status.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

// What "open GAME [FILE]" asks for; nothing (with the exit status in status and the reason
// on err) when GAME is unknown or the arguments are wrong.
struct OpenRequest {
    QString id;
    QString game;
    QString window; // designer name of the editor's main window
    QString file;   // empty: none given
};
std::optional<OpenRequest> openRequest(const QStringList& arguments, QTextStream& err, int* status);

// Whether a window can be shown here, and what to say when it cannot.
bool hasDisplay();
QString noDisplayMessage();

} // namespace cli
