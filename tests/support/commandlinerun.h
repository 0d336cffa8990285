// Runs the command line in-process, as "quillbyte ARGS...", and keeps what it printed.
#pragma once

#include "cli/commandline.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct CommandLineResult {
    int status;
    QString out;
    QString err;
};

inline CommandLineResult runCommandLine(QStringList args)
{
    args.prepend(QStringLiteral("quillbyte"));
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = cli::run(args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}
