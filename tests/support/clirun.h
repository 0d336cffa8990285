// Runs a command line in-process, as "quillbyte ARGS..." would, and keeps what it printed.
#pragma once

#include "cli/commandline.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace fixtures {

struct CliResult {
    int status;
    QString out;
    QString err;
};

inline CliResult runCli(QStringList args)
{
    args.prepend(QStringLiteral("quillbyte"));
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = cli::run(args, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

// A value of "show --json" as the window shows it: a number in decimal, a text as it is.
inline QString shownText(const QJsonValue& value)
{
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

} // namespace fixtures
