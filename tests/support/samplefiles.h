// Sample files for the tests that run over every file editor of the catalogue.
#pragma once

#include "core/fieldtable.h"
#include "editors/catalogue.h"

#include <QString>

namespace fixtures {

// A file name the editor's Open dialog would offer: "*.zs*" gives "save.zs0".
inline QString sampleName(const catalogue::FileEditor& e)
{
    QString pattern = e.fileKinds.section(u';', 0, 0);
    if (!pattern.contains(u'*'))
        return pattern;
    pattern.replace(0, 1, QStringLiteral("save"));
    return pattern.replace(u'*', u'0');
}

// One past the last byte any field or the after-fields step covers.
inline qint64 bytesNeeded(const FieldTable& t)
{
    qint64 end = 0;
    for (const FieldRow& f : t.fields)
        for (qint64 o : f.offsets)
            end = qMax(end, o + f.codec.width);
    for (qint64 o : t.afterFieldsOffsets)
        end = qMax(end, o + 1);
    return end;
}

} // namespace fixtures
