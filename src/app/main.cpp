// The program on the PATH. Commands (list, fields, show, set) run here with QtCore alone;
// a window (no command, or "open") is the window program's job, started in this process's
// place so the desktop sees one program.
#include "cli/commandline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#ifndef QUILLBYTE_WINDOW_PROGRAM
#define QUILLBYTE_WINDOW_PROGRAM "quillbyte-window"
#endif

namespace {

// Beside this program (the build folder), else where installing puts it relative to bin/.
QString windowProgram()
{
    const QString here = QCoreApplication::applicationDirPath();
    const QString beside = here + QStringLiteral("/quillbyte-window");
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QFileInfo(here + u'/' + QStringLiteral(QUILLBYTE_WINDOW_PROGRAM)).absoluteFilePath();
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const cli::Mode mode = cli::modeOf(arguments);
    QTextStream err(stderr);
    // The arguments as given, for the window program: the application object may take
    // some out of argv.
    std::vector<char*> given(argv, argv + argc);
    given.push_back(nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillbyte"));
    if (mode == cli::Mode::Command) {
        QTextStream out(stdout);
        return cli::run(QCoreApplication::arguments(), out, err);
    }
    if (!cli::hasDisplay()) {
        err << cli::noDisplayMessage();
        return cli::kNoDisplay;
    }
    const QByteArray program = QFile::encodeName(windowProgram());
    err.flush();
    execv(program.constData(), given.data());
    // Only reached when the window program could not be started.
    err << "quillbyte: cannot start the window program " << QFile::decodeName(program) << ": "
        << QString::fromLocal8Bit(std::strerror(errno)) << "\n";
    return 127;
}
