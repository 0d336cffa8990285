#include "launcher/registry.h"
#include "toolkit/windows.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    if (qpa.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("quillbyte: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                   "It is a desktop program: start it from a graphical session, or under a virtual\n"
                   "X server with:  xvfb-run -a ./build/quillbyte\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillbyte"));
    registry::install();
    windows::showLauncher();
    return app.exec();
}
