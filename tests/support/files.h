// Small helpers for tests of files: temporary savestates, patterned images and where two
// images differ. Widget-free, so the core's tests use them too.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace fixtures {

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A savestate of size bytes filled with a repeating pattern, so an unintended write shows.
inline QByteArray patterned(qsizetype size)
{
    QByteArray b(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char((i * 7 + 3) & 0xFF);
    return b;
}

// Where two images first differ, for a failure message.
inline QByteArray firstDifference(const QByteArray& a, const QByteArray& b)
{
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return QStringLiteral("0x%1: %2 instead of %3").arg(i, 0, 16).arg(quint8(a[i])).arg(quint8(b[i])).toLatin1();
    return QStringLiteral("sizes %1 and %2").arg(a.size()).arg(b.size()).toLatin1();
}

} // namespace fixtures
