#include "core/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace savefile {
namespace {

testing::Fault g_fault = testing::Fault::None;
int g_faultErrno = 0;
int g_reads = 0;

// A rewrite patches up to this many leading bytes in memory; the rest is streamed.
constexpr qint64 kPatchedBytes = 16 * 1024 * 1024;
constexpr qint64 kCopyChunk = 1024 * 1024;
// Temporary files are named ".<name>.qbsave-<pid>-XXXXXX" so a later save can tell a
// killed save's leftovers from a running one's.
const char kTempMarker[] = ".qbsave-";

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString failure(const char* verb, const QString& path, const QString& cause)
{
    return QStringLiteral("Could not %1 \"%2\": %3.").arg(QString::fromLatin1(verb), shown(path), cause);
}

// Not an errno: the file got shorter while it was being copied.
constexpr int kShrank = -1;

QString errnoText(int e)
{
    if (e == kShrank)
        return QStringLiteral("it got shorter while it was being saved");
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
    const QStringList names = QDir(folder).entryList({QStringLiteral(".*") + QLatin1String(kTempMarker) + u'*'},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const qsizetype at = name.lastIndexOf(QLatin1String(kTempMarker));
        const QString rest = name.mid(at + qsizetype(std::strlen(kTempMarker)));
        bool ok = false;
        const qint64 pid = rest.section(u'-', 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        const bool gone = pid == ::getpid() || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        if (gone)
            QFile::remove(folder + u'/' + name);
    }
}

// Writes a new file next to target through produce(fd), gives it the original's mode, owner
// and group (or the default mode for a new file), flushes it and renames it over target.
// Returns the cause of a failure, or an empty string.
QString replaceAtomically(const QString& target, const struct stat* original, const std::function<int(int fd)>& produce,
                          struct stat* written = nullptr)
{
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    removeStaleTemporaries(folder);
    QByteArray templ = encoded(folder + QStringLiteral("/.") + info.fileName() + QLatin1String(kTempMarker)
                               + QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    if (g_fault == testing::Fault::Open)
        return errnoText(g_faultErrno);
    Fd fd(::mkostemp(templ.data(), O_CLOEXEC));
    if (!fd.valid())
        return errnoText(errno);
    const QByteArray tempPath = templ;
    const auto abandon = [&](int e) {
        fd.reset();
        ::unlink(tempPath.constData());
        return errnoText(e);
    };
    if (const int e = produce(fd.get()))
        return abandon(e);
    const mode_t mode = original ? (original->st_mode & 07777) : mode_t(0666 & ~currentUmask());
    if (::fchmod(fd.get(), mode) != 0)
        return abandon(errno);
    if (original && (original->st_uid != ::geteuid() || original->st_gid != ::getegid())) {
        // Only root may give a file away; anyone may keep a group they belong to.
        if (::fchown(fd.get(), original->st_uid, original->st_gid) != 0)
            (void)::fchown(fd.get(), uid_t(-1), original->st_gid);
        if (::fchmod(fd.get(), mode) != 0) // chown clears set-id bits
            return abandon(errno);
    }
    if (g_fault == testing::Fault::Commit)
        return abandon(g_faultErrno);
    if (::fsync(fd.get()) != 0)
        return abandon(errno);
    // Renaming keeps the modification time: this is the saved file's.
    if (written && ::fstat(fd.get(), written) != 0)
        return abandon(errno);
    if (const int e = fd.closeChecked()) {
        ::unlink(tempPath.constData());
        return errnoText(e);
    }
    if (::rename(tempPath.constData(), encoded(target).constData()) != 0) {
        const int e = errno;
        ::unlink(tempPath.constData());
        return errnoText(e);
    }
    Fd dir(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        (void)::fsync(dir.get());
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
    const bool existed = ::stat(encoded(target).constData(), &st) == 0;
    const QString why = replaceAtomically(target, existed ? &st : nullptr,
                                          [&](int fd) { return writeAt(fd, 0, data.constData(), data.size()); });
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
    Fd in(openRegular(target, &st, &why));
    if (!in.valid()) {
        result.error = failure("save", path, why);
        return result;
    }
    const qint64 size = st.st_size;

    bool same = false;
    if (const ReadResult* expected = options.expected) {
        QByteArray now;
        same = expected->size == size && expected->modifiedNs == modifiedNs(st)
            && readAt(in.get(), 0, expected->bytes.size(), &now) == 0 && now == expected->bytes;
    }
    const qint64 head = qMin(size, qMax(kPatchedBytes, options.minimumSize));
    QByteArray image;
    if (const int e = readAt(in.get(), 0, head, &image)) {
        result.error = failure("save", path, e == ENOMEM ? QStringLiteral("there is not enough memory to hold it") : errnoText(e));
        return result;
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
        result.error = QStringLiteral("\"%1\" has changed since it was read (another program or window wrote to it). "
                                      "Nothing was written.")
                           .arg(shown(path));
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
        const QString err = replaceAtomically(bak, &st, [&](int out) {
            const int e = copyRange(in.get(), out, 0, size);
            return e ? e : (::ftruncate(out, off_t(size)) == 0 ? 0 : errno);
        });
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
    why = replaceAtomically(
        target, &st,
        [&](int out) {
            if (const int e = writeAt(out, 0, image.constData(), image.size()))
                return e;
            if (const int e = copyRange(in.get(), out, head, size))
                return e;
            return ::ftruncate(out, off_t(newSize)) == 0 ? 0 : errno;
        },
        &written);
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
} // namespace testing

} // namespace savefile
