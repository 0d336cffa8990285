/*
 * Turns an Open-dialog filter into the savestate kind it names, and checks a file's first bytes
 * against that kind. kindOfFilter() looks for "zsnes" or "genecyst" in the filter's description,
 * together with a "*.zs" or "*.gs" pattern. recognise() gives a notice only when the head lacks
 * the kind's magic and no other specific pattern of the filter matches the file's name.
 */
#include "core/filekinds.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace filekinds {
namespace {

QStringList patternList(const QString& patterns)
{
    QStringList list;
    // Patterns are split on semicolons and white space alike, so "*.zs*;*.srm" and "*.zs* *.srm"
    // give the same list, and empty pieces are dropped.
    for (const QString& p : patterns.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
        list << p.trimmed();
    return list;
}

bool matches(const QString& pattern, const QString& fileName)
{
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                QRegularExpression::CaseInsensitiveOption);
    // Only the base name is matched, so a directory part of fileName never counts; case is
    // ignored, so "GAME.SRM" matches "*.srm".
    return re.match(QFileInfo(fileName).fileName()).hasMatch();
}

} // namespace

Kind kindOfFilter(const QString& description, const QString& patterns)
{
    const QStringList list = patternList(patterns);
    const auto patternStarting = [&](const QString& start) {
        for (const QString& p : list) {
            if (p.startsWith(start, Qt::CaseInsensitive))
                return p;
        }
        return QString();
    };
    if (description.contains(QStringLiteral("zsnes"), Qt::CaseInsensitive)) {
        const QString p = patternStarting(QStringLiteral("*.zs"));
        if (!p.isEmpty())
            return {QStringLiteral("ZSNES savestate"), QByteArrayLiteral("ZSNES Save State File"), p};
    }
    if (description.contains(QStringLiteral("genecyst"), Qt::CaseInsensitive)) {
        const QString p = patternStarting(QStringLiteral("*.gs"));
        if (!p.isEmpty())
            return {QStringLiteral("Genecyst savestate"), QByteArrayLiteral("GST"), p};
    }
    return {};
}

QString recognise(const Kind& kind, const QString& patterns, const QString& fileName, const QByteArray& head)
{
    if (kind.name.isEmpty() || head.startsWith(kind.magic))
        return {};
    // A file of another kind the editor opens as well (Sailor Moon's "*.srm" battery
    // saves) is not a savestate and needs no notice.
    for (const QString& p : patternList(patterns)) {
        if (p != kind.pattern && p != QStringLiteral("*.*") && p != QStringLiteral("*") && matches(p, fileName))
            return {};
    }
    return QStringLiteral("does not look like a %1").arg(kind.name);
}

} // namespace filekinds
