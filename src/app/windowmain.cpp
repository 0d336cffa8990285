// The window program: the launcher, or an editor's window for "quillbyte open". The
// program on the PATH (main.cpp) runs every other command itself, without the widget
// libraries, and starts this one when a window is wanted.
#include "cli/commandline.h"
#include "launcher/openwindow.h"
#include "launcher/registry.h"
#include "toolkit/windows.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const cli::Mode mode = cli::modeOf(arguments);
    QTextStream err(stderr);
    if (!cli::hasDisplay()) {
        err << cli::noDisplayMessage();
        return cli::kNoDisplay;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillbyte"));
    // Ties the windows to the installed desktop entry (its name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillbyte.Quillbyte"));
    registry::install();
    if (mode == cli::Mode::Open) {
        if (const int status = cli::open(QCoreApplication::arguments(), err); status != cli::kOk)
            return status;
    } else if (mode == cli::Mode::Files) {
        cli::openFiles(QCoreApplication::arguments(), err);
    } else {
        windows::showLauncher();
    }
    return app.exec();
}
