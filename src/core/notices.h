// Plain data the editors describe their messages and Open dialogs with, shared by the
// windows (which show them) and the command line (which never does).
#pragma once

#include <QString>
#include <QtGlobal>

enum class MessageIcon { None, Information, Exclamation, Critical };

// The program's title, the caption of message boxes that name none: "Quillbyte!".
inline QString programTitle()
{
    return QStringLiteral("Quillbyte!");
}

struct FileFilter {
    QString description;
    QString pattern; // one or more patterns separated by ";"
};
