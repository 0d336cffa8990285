#include "core/savefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace savefile {
namespace {

testing::Fault g_fault = testing::Fault::None;
int g_faultErrno = 0;
int g_reads = 0;
std::function<void()> g_beforeReplace;
bool g_withoutExchange = false;
int g_lockWaitMs = 20000;

// A rewrite patches up to this many leading bytes in memory; the rest is streamed.
constexpr qint64 kPatchedBytes = 16 * 1024 * 1024;
constexpr qint64 kCopyChunk = 1024 * 1024;
// Temporary files are named ".qbsave-<pid>-XXXXXX", whatever the file's own name (which may
// be as long as the system allows), so a later save can tell a killed save's leftovers from a
// running one's. Saves before this named them ".<name>.qbsave-<pid>-XXXXXX".
const char kTempMarker[] = ".qbsave-";

// The files (device, inode) this process holds a Lock on.
std::set<std::pair<quint64, quint64>>& heldLocks()
{
    static std::set<std::pair<quint64, quint64>> held;
    return held;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString failure(const char* verb, const QString& path, const QString& cause)
{
    return QStringLiteral("Could not %1 \"%2\": %3.").arg(QString::fromLatin1(verb), shown(path), cause);
}

// Not errnos: the file got shorter while it was being copied; another process held its
// lock longer than a rewrite waits; the file at the path was replaced while waiting.
constexpr int kShrank = -1;
constexpr int kLocked = -2;
constexpr int kReplaced = -3;

QString errnoText(int e)
{
    if (e == kShrank)
        return QStringLiteral("it got shorter while it was being saved");
    if (e == kLocked)
        return QStringLiteral("another program holds a lock on it (it is saving the file); try again when it is done");
    if (e == kReplaced)
        return QStringLiteral("it was replaced again and again while this save waited for it");
    return QString::fromLocal8Bit(std::strerror(e));
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Why path cannot be used as an existing regular file, or empty when it can.
QString notAFile(const QString& path)
{
    // The system would end the name at a NUL and use another file.
    if (path.contains(QChar(0)))
        return QStringLiteral("the name holds a NUL character");
    const QFileInfo info(path);
    if (!info.exists()) {
        if (info.isSymLink())
            return QStringLiteral("it is a symbolic link to %1, which does not exist").arg(shown(info.symLinkTarget()));
        if (!info.dir().exists())
            return QStringLiteral("the folder %1 does not exist").arg(shown(info.absolutePath()));
        return QStringLiteral("the file does not exist");
    }
    if (info.isDir())
        return QStringLiteral("it is a folder, not a file");
    if (!info.isFile())
        return QStringLiteral("it is a device or other special file, not a regular file");
    return {};
}

qint64 modifiedNs(const struct stat& st)
{
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Closes and reports the close's own failure (a write-back error shows up here).
    int closeChecked()
    {
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Opens an existing regular file for reading without waiting on a FIFO or a device, and
// without following a trick swap to one between the check and the open.
int openRegular(const QString& path, struct stat* st, QString* why)
{
    ++g_reads;
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *why = errnoText(errno);
        return -1;
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        *why = S_ISDIR(st->st_mode) ? QStringLiteral("it is a folder, not a file")
                                    : QStringLiteral("it is a device or other special file, not a regular file");
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file open as fd still has the size and modification time it had as original.
bool unchangedSince(int fd, const struct stat& original)
{
    struct stat now {};
    return ::fstat(fd, &now) == 0 && sameFile(now, original) && now.st_size == original.st_size
        && modifiedNs(now) == modifiedNs(original);
}

// Takes an exclusive flock on fd, the file path named when it was opened (as opened), waiting
// up to the lock wait. Returns 0; kReplaced when path names another file by then (a save
// replaced it: that one is to be locked); kLocked; or an errno. A file system without flock
// counts as locked: the check at the replace still guards the file.
int lockFile(int fd, const QString& path, const struct stat& opened)
{
    QElapsedTimer waited;
    waited.start();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return errno == ENOLCK || errno == EOPNOTSUPP ? 0 : errno;
        if (waited.elapsed() >= g_lockWaitMs)
            return kLocked;
        ::usleep(10000);
    }
    struct stat now {};
    if (::stat(encoded(path).constData(), &now) != 0 || !sameFile(now, opened))
        return kReplaced;
    return 0;
}

// openRegular() with the file locked, unless this process holds a Lock on it already
// (*mine then says so).
int openLocked(const QString& path, struct stat* st, QString* why, bool* mine = nullptr)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = openRegular(path, st, why);
        if (fd < 0)
            return -1;
        const bool held = heldLocks().count({quint64(st->st_dev), quint64(st->st_ino)}) > 0;
        if (mine)
            *mine = held;
        if (held)
            return fd;
        const int e = lockFile(fd, path, *st);
        if (e == 0)
            return fd;
        ::close(fd);
        if (e != kReplaced) {
            *why = errnoText(e);
            return -1;
        }
    }
    *why = errnoText(kReplaced);
    return -1;
}

// Reads up to n bytes at offset into out; returns 0 or the errno.
int readAt(int fd, qint64 offset, qint64 n, QByteArray* out)
{
    try {
        out->resize(n);
    } catch (const std::bad_alloc&) {
        out->clear();
        return ENOMEM;
    }
    qint64 done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, out->data() + done, size_t(n - done), off_t(offset + done));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            out->clear();
            return errno;
        }
        if (r == 0)
            break;
        done += r;
    }
    out->resize(done);
    return 0;
}

int writeAt(int fd, qint64 offset, const char* data, qint64 n)
{
    if (g_fault == testing::Fault::Write)
        return g_faultErrno;
    qint64 done = 0;
    while (done < n) {
        const ssize_t w = ::pwrite(fd, data + done, size_t(n - done), off_t(offset + done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += w;
    }
    return 0;
}

// Copies bytes [from, to) of in to the same offsets of out, skipping holes, in chunks.
int copyRange(int in, int out, qint64 from, qint64 to)
{
    QByteArray chunk;
    qint64 pos = from;
    while (pos < to) {
        qint64 dataStart = ::lseek(in, off_t(pos), SEEK_DATA);
        if (dataStart < 0) {
            if (errno == ENXIO)
                break; // only a hole is left
            dataStart = pos; // no hole support: copy everything
        }
        if (dataStart >= to)
            break;
        qint64 dataEnd = ::lseek(in, off_t(dataStart), SEEK_HOLE);
        if (dataEnd < 0 || dataEnd > to)
            dataEnd = to;
        for (qint64 p = dataStart; p < dataEnd;) {
            const qint64 n = qMin(kCopyChunk, dataEnd - p);
            if (const int e = readAt(in, p, n, &chunk))
                return e;
            if (chunk.isEmpty())
                return kShrank;
            if (const int e = writeAt(out, p, chunk.constData(), chunk.size()))
                return e;
            p += chunk.size();
        }
        pos = dataEnd;
    }
    return 0;
}

int currentUmask()
{
    const mode_t old = ::umask(0);
    ::umask(old);
    return int(old);
}

// Removes temporary files of saves whose process is gone.
void removeStaleTemporaries(const QString& folder)
{
    const QString marker = QLatin1String(kTempMarker);
    const QStringList names = QDir(folder).entryList({marker + u'*', QStringLiteral(".*") + marker + u'*'},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const qsizetype at = name.lastIndexOf(marker);
        const QString rest = name.mid(at + marker.size());
        bool ok = false;
        const qint64 pid = rest.section(u'-', 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        const bool gone = pid == ::getpid() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        if (gone)
            QFile::remove(folder + u'/' + name);
    }
}

// Copies the extended attributes of the file open as from (its ACL is the attribute
// system.posix_acl_access, its security label security.*) onto the file open as to, and
// names in *notKept those that could not be.
void copyAttributes(int from, int to, QStringList* notKept)
{
    static const QByteArray kAcl("system.posix_acl_access");
    const auto note = [&](const QByteArray& name, int e) {
        const QString what = name == kAcl
            ? QStringLiteral("the access control list (ACL)")
            : QStringLiteral("the extended attribute %1").arg(QString::fromLocal8Bit(name));
        notKept->append(QStringLiteral("%1 (%2)").arg(what, errnoText(e)));
    };
    QByteArray names;
    for (;;) {
        const ssize_t n = ::flistxattr(from, nullptr, 0);
        if (n <= 0) {
            // None, or a file system without them: nothing to keep, and no ACL the folder's
            // default ACL gave the new file.
            (void)::fremovexattr(to, kAcl.constData());
            return;
        }
        names.resize(n);
        const ssize_t got = ::flistxattr(from, names.data(), size_t(n));
        if (got >= 0) {
            names.resize(got);
            break;
        }
        if (errno != ERANGE) {
            notKept->append(QStringLiteral("the extended attributes (%1)").arg(errnoText(errno)));
            return;
        }
    }
    const QList<QByteArray> list = names.split('\0');
    if (!list.contains(kAcl))
        (void)::fremovexattr(to, kAcl.constData());
    for (const QByteArray& name : list) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        ssize_t length = -1;
        for (int attempt = 0; attempt < 4 && length < 0; ++attempt) {
            const ssize_t n = ::fgetxattr(from, name.constData(), nullptr, 0);
            if (n < 0)
                break;
            value.resize(n);
            length = ::fgetxattr(from, name.constData(), value.data(), size_t(n));
            if (length < 0 && errno != ERANGE)
                break;
        }
        if (length < 0) {
            if (errno != ENODATA) // removed meanwhile: nothing to keep
                note(name, errno);
            continue;
        }
        if (::fsetxattr(to, name.constData(), value.constData(), size_t(length), 0) != 0)
            note(name, errno);
    }
}

// How a new file takes the original's place.
struct Replacement {
    const struct stat* original = nullptr; // its mode, owner and group are kept; null: a new file
    int originalFd = -1;                   // its extended attributes are copied
    // The file at the target must still be original, unchanged, when the new one takes its
    // place; otherwise nothing is replaced and *changed is set.
    bool verify = false;
    bool* changed = nullptr;
    QStringList* notKept = nullptr; // what of the original the new file lacks
    struct stat* written = nullptr; // the new file, as placed
};

// Writes a new file next to target through produce(fd), gives it the original's mode, owner,
// group and extended attributes (or the default mode for a new file), flushes it and puts it
// in target's place. Returns the cause of a failure, or an empty string.
QString replaceAtomically(const QString& target, const std::function<int(int fd)>& produce, const Replacement& how)
{
    const struct stat* original = how.original;
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    removeStaleTemporaries(folder);
    QByteArray templ = encoded(folder + u'/' + QLatin1String(kTempMarker) + QString::number(::getpid())
                               + QStringLiteral("-XXXXXX"));
    const auto folderFailure = [&](int e) {
        if (e == EACCES || e == EPERM || e == EROFS)
            return QStringLiteral("the folder %1 cannot be written (%2), and a save writes a new file there")
                .arg(shown(folder), errnoText(e));
        return errnoText(e);
    };
    if (g_fault == testing::Fault::Open)
        return folderFailure(g_faultErrno);
    Fd fd(::mkostemp(templ.data(), O_CLOEXEC));
    if (!fd.valid())
        return folderFailure(errno);
    const QByteArray tempPath = templ;
    const auto abandon = [&](int e) {
        fd.reset();
        ::unlink(tempPath.constData());
        return errnoText(e);
    };
    if (const int e = produce(fd.get()))
        return abandon(e);
    const mode_t mode = original ? (original->st_mode & 07777) : mode_t(0666 & ~currentUmask());
    QStringList notKept;
    if (original && (original->st_uid != ::geteuid() || original->st_gid != ::getegid())) {
        // Only root may give a file away; anyone may keep a group they belong to.
        if (::fchown(fd.get(), original->st_uid, original->st_gid) != 0) {
            const bool groupKept = original->st_gid == ::getegid() || ::fchown(fd.get(), uid_t(-1), original->st_gid) == 0;
            if (original->st_uid != ::geteuid())
                notKept << (groupKept ? QStringLiteral("the owner") : QStringLiteral("the owner and group"));
            else if (!groupKept)
                notKept << QStringLiteral("the group");
        }
    }
    if (how.originalFd >= 0)
        copyAttributes(how.originalFd, fd.get(), &notKept);
    // After the owner (a chown clears set-id bits) and the ACL (whose mask is the group bits).
    if (::fchmod(fd.get(), mode) != 0)
        return abandon(errno);
    if (g_fault == testing::Fault::Commit)
        return abandon(g_faultErrno);
    if (::fsync(fd.get()) != 0)
        return abandon(errno);
    // Renaming keeps the modification time: this is the saved file's.
    if (how.written && ::fstat(fd.get(), how.written) != 0)
        return abandon(errno);
    if (const int e = fd.closeChecked()) {
        ::unlink(tempPath.constData());
        return errnoText(e);
    }
    if (g_beforeReplace)
        g_beforeReplace();
    const QByteArray targetPath = encoded(target);
    const auto stillOriginal = [&](const struct stat& now) {
        return sameFile(now, *original) && (how.originalFd < 0 || unchangedSince(how.originalFd, *original));
    };
    const auto changedMeanwhile = [&]() {
        ::unlink(tempPath.constData());
        if (how.changed)
            *how.changed = true;
        return QStringLiteral("another program replaced or wrote to it while it was being saved");
    };
    bool placed = false;
    if (how.verify && original && !g_withoutExchange) {
        // Swap, then look at what came out: the file that was read, unchanged, or another
        // program's, which is swapped back.
        if (::renameat2(AT_FDCWD, tempPath.constData(), AT_FDCWD, targetPath.constData(), RENAME_EXCHANGE) == 0) {
            struct stat out {};
            if (::lstat(tempPath.constData(), &out) != 0 || !stillOriginal(out)) {
                if (::renameat2(AT_FDCWD, tempPath.constData(), AT_FDCWD, targetPath.constData(), RENAME_EXCHANGE) != 0)
                    return QStringLiteral("another program replaced it while it was being saved, and its file could "
                                          "not be put back (%1); it is \"%2\"")
                        .arg(errnoText(errno), shown(QFile::decodeName(tempPath)));
                return changedMeanwhile();
            }
            ::unlink(tempPath.constData()); // the file as read
            placed = true;
        } else if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            const int e = errno;
            ::unlink(tempPath.constData());
            return errnoText(e);
        }
    }
    if (!placed) {
        // No exchange here: the check comes just before the rename.
        struct stat now {};
        if (how.verify && original && (::stat(targetPath.constData(), &now) != 0 || !stillOriginal(now)))
            return changedMeanwhile();
        if (::rename(tempPath.constData(), targetPath.constData()) != 0) {
            const int e = errno;
            ::unlink(tempPath.constData());
            return errnoText(e);
        }
    }
    Fd dir(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        (void)::fsync(dir.get());
    if (how.notKept)
        *how.notKept = notKept;
    return {};
}

// The path a save replaces: the file a symbolic link at path names, or path itself.
QString resolved(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : path;
}

} // namespace

QString backupPath(const QString& path)
{
    return path + QStringLiteral(".bak");
}

bool unchangedSince(const QString& path, const ReadResult& read)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return st.st_size == read.size && modifiedNs(st) == read.modifiedNs;
}

ReadResult read(const QString& path, qint64 limit)
{
    ReadResult result;
    if (path.isEmpty()) {
        result.error = QStringLiteral("No file is open.");
        return result;
    }
    if (const QString why = notAFile(path); !why.isEmpty()) {
        result.error = failure("read", path, why);
        return result;
    }
    struct stat st {};
    QString why;
    Fd fd(openRegular(path, &st, &why));
    if (!fd.valid()) {
        result.error = failure("read", path, why);
        return result;
    }
    const qint64 wanted = limit < 0 ? qint64(st.st_size) : qMin(limit, qint64(st.st_size));
    if (const int e = readAt(fd.get(), 0, wanted, &result.bytes)) {
        result.error = failure("read", path, e == ENOMEM ? QStringLiteral("there is not enough memory to hold it") : errnoText(e));
        return result;
    }
    result.size = st.st_size;
    result.modifiedNs = modifiedNs(st);
    return result;
}

Lock::Lock(const QString& path)
{
    if (const QString why = notAFile(path); !why.isEmpty()) {
        error_ = failure("lock", path, why);
        return;
    }
    struct stat st {};
    QString why;
    bool mine = false;
    const int fd = openLocked(path, &st, &why, &mine);
    if (fd < 0) {
        error_ = failure("lock", path, why);
        return;
    }
    if (mine) { // an outer Lock of this process holds it
        ::close(fd);
        return;
    }
    fd_ = fd;
    device_ = quint64(st.st_dev);
    inode_ = quint64(st.st_ino);
    heldLocks().insert({device_, inode_});
}

Lock::~Lock()
{
    if (fd_ < 0)
        return;
    heldLocks().erase({device_, inode_});
    ::close(fd_);
}

QString writeWhole(const QString& path, const QByteArray& data)
{
    if (path.contains(QChar(0)))
        return failure("save", path, QStringLiteral("the name holds a NUL character"));
    // Write through a symbolic link to the file it names, so the link stays a link.
    const QString target = resolved(path);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isFile())
        return failure("save", path, notAFile(target));
    if (!targetInfo.dir().exists())
        return failure("save", path, QStringLiteral("the folder %1 does not exist").arg(shown(targetInfo.absolutePath())));
    struct stat st {};
    Fd original(::open(encoded(target).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    const bool existed = original.valid() && ::fstat(original.get(), &st) == 0 && S_ISREG(st.st_mode);
    Replacement how;
    how.original = existed ? &st : nullptr;
    how.originalFd = existed ? original.get() : -1;
    const QString why = replaceAtomically(
        target, [&](int fd) { return writeAt(fd, 0, data.constData(), data.size()); }, how);
    return why.isEmpty() ? QString() : failure("save", path, why);
}

namespace {

// A patch that may refuse runs before the ".bak" copy is written, so a refusal leaves no
// trace; any other runs once the copy is safely made.
enum class PatchWhen { BeforeBackup, AfterBackup };

RewriteResult rewriteImpl(const QString& path, const RefusablePatch& patch, const RewriteOptions& options, PatchWhen when)
{
    RewriteResult result;
    if (path.isEmpty()) {
        result.error = QStringLiteral("No file is open.");
        return result;
    }
    if (const QString why = notAFile(path); !why.isEmpty()) {
        result.error = failure("save", path, why);
        return result;
    }
    const QString target = resolved(path);
    if (!(QFileInfo(target).permissions() & QFileDevice::WriteOwner)) {
        result.error = failure("save", path, QStringLiteral("the file is read-only"));
        return result;
    }
    struct stat st {};
    QString why;
    // Locked from here to the replace: no other save of ours comes in between.
    Fd in(openLocked(target, &st, &why));
    if (!in.valid()) {
        result.error = failure("save", path, why);
        return result;
    }
    const qint64 size = st.st_size;
    const QString changedMessage =
        QStringLiteral("\"%1\" has changed since it was read (another program or window wrote to it). "
                       "Nothing was written.")
            .arg(shown(path));

    bool same = false;
    if (const ReadResult* expected = options.expected) {
        QByteArray now;
        same = expected->size == size && expected->modifiedNs == modifiedNs(st)
            && readAt(in.get(), 0, expected->bytes.size(), &now) == 0 && now == expected->bytes;
    }
    qint64 head = qMin(size, qMax(kPatchedBytes, options.minimumSize));
    QByteArray image;
    const auto readHead = [&]() {
        if (const int e = readAt(in.get(), 0, head, &image)) {
            result.error = failure("save", path, e == ENOMEM ? QStringLiteral("there is not enough memory to hold it") : errnoText(e));
            return false;
        }
        return true;
    };
    if (!readHead())
        return result;
    if (head < size && options.wholeFileUpTo) {
        // A patch that decodes the file needs all of it, never a part that decodes to nothing.
        if (const qint64 bound = options.wholeFileUpTo(image); bound > 0) {
            if (size > bound) {
                result.error = QStringLiteral("\"%1\" is %2 bytes long, more than the %3 bytes (%4 MiB) this program reads "
                                              "of such a file. Nothing was written.")
                                   .arg(shown(path), QString::number(size), QString::number(bound),
                                        QString::number(bound / (1024 * 1024)));
                return result;
            }
            head = size;
            if (!readHead())
                return result;
        }
    }
    const auto runPatch = [&]() {
        try {
            if (const QString refusal = patch(image, same); !refusal.isEmpty()) {
                result.error = refusal;
                return false;
            }
        } catch (const std::bad_alloc&) {
            result.error = failure("save", path, QStringLiteral("there is not enough memory for the change"));
            return false;
        }
        return true;
    };
    if (when == PatchWhen::BeforeBackup && !runPatch())
        return result;
    if (options.expected && !same) {
        result.changed = true;
        result.error = changedMessage;
        return result;
    }
    if (size < options.minimumSize) {
        result.error = QStringLiteral("\"%1\" is now %2 bytes long, shorter than the %3 bytes the changed fields need. "
                                      "Nothing was written; the file is not padded.")
                           .arg(shown(path), QString::number(size), QString::number(options.minimumSize));
        return result;
    }
    if (options.backup) {
        const QString bak = backupPath(path);
        if (QFileInfo(bak).isDir()) {
            result.error = QStringLiteral("%1 Nothing was written to \"%2\".")
                               .arg(failure("save", bak, QStringLiteral("it is a folder, not a file")), shown(path));
            return result;
        }
        // The backup replaces whatever is at its name, a symbolic link included.
        Replacement how;
        how.original = &st;
        how.originalFd = in.get();
        QStringList ignored; // the file itself says what it kept
        how.notKept = &ignored;
        const QString err = replaceAtomically(
            bak,
            [&](int out) {
                const int e = copyRange(in.get(), out, 0, size);
                return e ? e : (::ftruncate(out, off_t(size)) == 0 ? 0 : errno);
            },
            how);
        if (!err.isEmpty()) {
            result.error = QStringLiteral("%1 Nothing was written to \"%2\".").arg(failure("save", bak, err), shown(path));
            return result;
        }
    }
    if (when == PatchWhen::AfterBackup && !runPatch())
        return result;
    if (head < size && image.size() != head) {
        result.error = failure("save", path, QStringLiteral("the change would alter the length of a file larger than %1 bytes")
                                                 .arg(QString::number(kPatchedBytes)));
        return result;
    }
    const qint64 newSize = head < size ? size : image.size();
    struct stat written {};
    Replacement how;
    how.original = &st;
    how.originalFd = in.get();
    how.verify = true;
    how.changed = &result.changed;
    how.notKept = &result.notKept;
    how.written = &written;
    why = replaceAtomically(
        target,
        [&](int out) {
            if (const int e = writeAt(out, 0, image.constData(), image.size()))
                return e;
            if (const int e = copyRange(in.get(), out, head, size))
                return e;
            return ::ftruncate(out, off_t(newSize)) == 0 ? 0 : errno;
        },
        how);
    if (result.changed) {
        result.error = changedMessage;
        return result;
    }
    if (!why.isEmpty()) {
        result.error = failure("save", path, why);
        return result;
    }
    result.written.bytes = image;
    result.written.size = qint64(written.st_size);
    result.written.modifiedNs = modifiedNs(written);
    return result;
}

} // namespace

RewriteResult rewriteChecked(const QString& path, const std::function<void(QByteArray&)>& patch, const RewriteOptions& options)
{
    return rewriteImpl(
        path,
        [&](QByteArray& bytes, bool) {
            patch(bytes);
            return QString();
        },
        options, PatchWhen::AfterBackup);
}

RewriteResult rewriteOrRefuse(const QString& path, const RefusablePatch& patch, const RewriteOptions& options)
{
    return rewriteImpl(path, patch, options, PatchWhen::BeforeBackup);
}

QString rewrite(const QString& path, const std::function<void(QByteArray&)>& patch, bool backup)
{
    RewriteOptions options;
    options.backup = backup;
    return rewriteChecked(path, patch, options).error;
}

namespace testing {
void injectFault(Fault fault, int errnoValue)
{
    g_fault = fault;
    g_faultErrno = errnoValue;
}

int reads()
{
    return g_reads;
}

void resetReads()
{
    g_reads = 0;
}

void beforeReplace(std::function<void()> hook)
{
    g_beforeReplace = std::move(hook);
}

void withoutExchange(bool without)
{
    g_withoutExchange = without;
}

void setLockWait(int milliseconds)
{
    g_lockWaitMs = milliseconds;
}
} // namespace testing

} // namespace savefile
