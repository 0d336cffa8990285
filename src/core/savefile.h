// The file layer every editor goes through. Reading takes only the bytes asked for, never
// creates a file and never waits: anything but a regular file (a folder, a FIFO, a device)
// is refused before a byte is read. Writing re-reads the file as it is on disk, patches its
// first bytes and streams the rest through unchanged (holes stay holes), optionally keeps
// the old bytes as "<name>.bak", and replaces the file atomically: a temporary file in the
// same folder, flushed, renamed over the original, with the original's permissions and,
// where the process may set them, its owner and group. A symbolic link at the file's name
// is written through; one at the ".bak" name is replaced, never followed. A save replaces
// the file, so other hard links to it keep the old bytes. A temporary file left by a save
// that was killed is removed by the next save in that folder. On any failure the original
// is untouched and the result is a message naming the file and the system's reason.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace savefile {

struct ReadResult {
    QByteArray bytes;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
    qint64 size = -1;       // the file's whole size when it was read
    qint64 modifiedNs = 0;  // its modification time, in nanoseconds since the epoch
};

// Reads up to limit bytes from the start of the file (the whole file when limit < 0).
ReadResult read(const QString& path, qint64 limit = -1);

// Whether the file at path still has the size and modification time it had when read (a
// stat, no read); false when it is gone.
bool unchangedSince(const QString& path, const ReadResult& read);

// Replaces the existing file at path with patch applied to its current bytes. When
// backup is set, path + ".bak" first receives the bytes as they were. Returns an empty
// string on success.
QString rewrite(const QString& path, const std::function<void(QByteArray&)>& patch, bool backup = false);

struct RewriteOptions {
    bool backup = false;
    // When set, the file must still be as that read found it (size, modification time and
    // the bytes read); otherwise nothing is written and the result says changed.
    const ReadResult* expected = nullptr;
    // A file now shorter than this is refused rather than padded.
    qint64 minimumSize = 0;
};
struct RewriteResult {
    QString error;        // empty on success
    bool changed = false; // refused because the file is not as expected
    bool ok() const { return error.isEmpty(); }
    // On success, the file as the rewrite left it, as read() would find it (its first
    // bytes as far as the patch saw them): what a later rewrite may expect.
    ReadResult written;
};
// rewrite() with the checks above. The patch gets the file's first bytes (all of a file up
// to 16 MiB); the rest is copied as it is, so a patch may not change the length of a larger
// file.
RewriteResult rewriteChecked(const QString& path, const std::function<void(QByteArray&)>& patch,
                             const RewriteOptions& options);

// rewriteChecked() for a patch that may refuse. The patch runs on the bytes read before
// anything (the ".bak" copy included) is written, and is told whether they are still as
// options.expected found them (false when nothing is expected). A message it returns is
// the result, and nothing is written; a refusal takes precedence over a changed file.
using RefusablePatch = std::function<QString(QByteArray& bytes, bool asExpected)>;
RewriteResult rewriteOrRefuse(const QString& path, const RefusablePatch& patch, const RewriteOptions& options);

// Creates or replaces path with data, atomically.
QString writeWhole(const QString& path, const QByteArray& data);

QString backupPath(const QString& path);

// A seam for tests: makes the next atomic writes fail at the given stage with the given
// errno, as a full disk or a read-only mount would. Faults::None turns it off.
namespace testing {
enum class Fault { None, Open, Write, Commit };
void injectFault(Fault fault, int errnoValue);
// How many times a file was opened for reading (by read() or a rewrite) since the last
// reset.
int reads();
void resetReads();
} // namespace testing

} // namespace savefile
