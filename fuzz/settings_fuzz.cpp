// The settings-file reader on any file content: one line comes back (no line end in it), and
// writing that line and reading it again gives the same line.
#include "core/settings.h"
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const bool pointed = (settings::setFolderForTesting(dir.path()), true);
    (void)pointed;
    fuzz::Input in(data, size);
    const QString name = QStringLiteral("fuzz.ini");
    {
        QFile f(settings::pathOf(name));
        fuzz::check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), QStringLiteral("cannot write the settings file"));
        f.write(in.rest());
    }
    const std::optional<QString> line = settings::readLine(name);
    fuzz::check(line.has_value(), QStringLiteral("a readable settings file gives no line"));
    fuzz::check(!line->contains(u'\r') && !line->contains(u'\n'), QStringLiteral("the line holds a line end"));
    fuzz::check(settings::writeLine(name, *line).isEmpty(), QStringLiteral("the line cannot be written back"));
    const std::optional<QString> again = settings::readLine(name);
    fuzz::check(again == line, QStringLiteral("\"%1\" reads back as \"%2\"").arg(*line, again.value_or(QStringLiteral("(nothing)"))));
    return 0;
}
