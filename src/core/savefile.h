// The file layer every editor goes through. Reading takes only the bytes asked for and
// never creates a file. Writing re-reads the file as it is on disk, patches that image,
// optionally keeps the old bytes as "<name>.bak", and replaces the file atomically
// (temporary file in the same folder, flushed, renamed over the original, permissions
// kept, symbolic links written through). On any failure the original is untouched and
// the result is a message naming the file and the cause.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace savefile {

struct ReadResult {
    QByteArray bytes;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

// Reads up to limit bytes from the start of the file (the whole file when limit < 0).
ReadResult read(const QString& path, qint64 limit = -1);

// Replaces the existing file at path with patch applied to its current bytes. When
// backup is set, path + ".bak" first receives the bytes as they were. Returns an empty
// string on success.
QString rewrite(const QString& path, const std::function<void(QByteArray&)>& patch, bool backup = false);

// As rewrite, for a patch that may find the current bytes unusable: a non-empty string
// from patch is returned as the error, and nothing (not even the ".bak" copy) is written.
QString rewriteChecked(const QString& path, const std::function<QString(QByteArray&)>& patch, bool backup = false);

// Creates or replaces path with data, atomically.
QString writeWhole(const QString& path, const QByteArray& data);

QString backupPath(const QString& path);

// A seam for tests: makes the next atomic writes fail at the given stage with the given
// errno, as a full disk or a read-only mount would. Faults::None turns it off.
namespace testing {
enum class Fault { None, Open, Write, Commit };
void injectFault(Fault fault, int errnoValue);
} // namespace testing

} // namespace savefile
