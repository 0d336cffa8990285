// The file layer every editor goes through. Reading takes only the bytes asked for, never
// creates a file and never waits: anything but a regular file (a folder, a FIFO, a device)
// is refused before a byte is read. Writing re-reads the file as it is on disk, patches its
// first bytes and streams the rest through unchanged (holes stay holes), optionally keeps
// the old bytes as "<name>.bak", and replaces the file atomically: a temporary file in the
// same folder (a short name of its own, so any name the system allows can be saved), flushed,
// given the original's permissions, extended attributes (its ACL and security labels among
// them) and, where the process may set them, its owner and group, then put in the original's
// place. A symbolic link at the file's name is written through; one at the ".bak" name is
// replaced, never followed. A save replaces the file, so other hard links to it keep the old
// bytes. A temporary file left by a save that was killed is removed by the next save in that
// folder. On any failure the original is untouched and the result is a message naming the
// file and the system's reason.
//
// One writer at a time: a rewrite holds an advisory lock (flock) on the file from its read to
// its replace, and Lock lets a caller hold it from an earlier read. Other programs need not
// lock, so the last step swaps the new file in with renameat2(RENAME_EXCHANGE) and checks
// that what came out is the file that was read, unchanged; if not, it swaps back and the
// rewrite reports the file as changed. Where the file system cannot exchange, the same check
// runs just before a plain rename: a window of the two system calls, microseconds wide.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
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
    // For a patch that needs the whole file (another emulator's compressed state) rather
    // than its first 16 MiB: given those first bytes, the largest file it takes whole, or 0
    // when they are enough. A larger file is refused, the bound named.
    std::function<qint64(const QByteArray& head)> wholeFileUpTo;
};
struct RewriteResult {
    QString error;        // empty on success
    bool changed = false; // refused because the file is not as expected
    bool ok() const { return error.isEmpty(); }
    // After a success: what of the original the new file could not keep ("the owner",
    // "the extended attribute user.x (Operation not supported)"); empty when all was kept.
    QStringList notKept;
    // On success, the file as the rewrite left it, as read() would find it (its first
    // bytes as far as the patch saw them): what a later rewrite may expect.
    ReadResult written;
};
// rewrite() with the checks above. The patch gets the file's first bytes (all of a file up
// to 16 MiB, or up to what wholeFileUpTo allows); the rest is copied as it is, so a patch
// may not change the length of a larger file.
RewriteResult rewriteChecked(const QString& path, const std::function<void(QByteArray&)>& patch,
                             const RewriteOptions& options);

// rewriteChecked() for a patch that may refuse. The patch runs on the bytes read before
// anything (the ".bak" copy included) is written, and is told whether they are still as
// options.expected found them (false when nothing is expected). A message it returns is
// the result, and nothing is written; a refusal takes precedence over a changed file.
using RefusablePatch = std::function<QString(QByteArray& bytes, bool asExpected)>;
RewriteResult rewriteOrRefuse(const QString& path, const RefusablePatch& patch, const RewriteOptions& options);

// The advisory lock on the file at path, held while this lives (see above). A rewrite of
// the same file by this process inside it does not wait for it. Waits a while for another
// process's lock; error() says why no lock is held (the file missing, or locked too long).
class Lock {
public:
    explicit Lock(const QString& path);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool held() const { return fd_ >= 0; }
    QString error() const { return error_; }

private:
    int fd_ = -1;
    quint64 device_ = 0;
    quint64 inode_ = 0;
    QString error_;
};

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
// Runs hook in the next rewrites just before the new file is put in place (after every
// check a rewrite makes before it), as another program writing then would; empty: none.
void beforeReplace(std::function<void()> hook);
// Makes rewrites act as on a file system without renameat2(RENAME_EXCHANGE).
void withoutExchange(bool without);
// How long a rewrite or Lock waits for another process's lock, in milliseconds.
void setLockWait(int milliseconds);
} // namespace testing

} // namespace savefile
