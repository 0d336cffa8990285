// The file layer: reads that never create files, and atomic rewrites that either fully
// succeed or leave the file, its folder and its permissions exactly as they were.
#include "support/files.h"
#include "core/savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include "support/testmain.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using savefile::testing::Fault;

namespace {

// Each target names the path setup writeFailures builds. InjectedFault uses an ordinary file and
// relies on the injected fault to make the write fail.
enum class Target {
    ReadOnlyFile,
    MissingFile,
    MissingFolder,
    FolderInsteadOfFile,
    DeviceInsteadOfFile,
    InjectedFault,
};

enum class Operation { Rewrite, WriteWhole };

// Hidden and system entries are listed too, and the list is sorted, so any leftover entry shows in
// a listing comparison whatever its name.
QStringList entries(const QString& folder, const QStringList& nameFilters = {})
{
    return QDir(folder).entryList(nameFilters, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// stat follows symbolic links, so this gives the target's permission bits, including the setuid,
// setgid and sticky bits. It returns -1 when stat fails, which equals no real mode.
int modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

void setMode(const QString& path, int mode)
{
    // A fixture that cannot be built aborts the whole run rather than letting a test pass on the
    // wrong permissions.
    if (::chmod(QFile::encodeName(path).constData(), mode_t(mode)) != 0)
        qFatal("chmod %s failed", qPrintable(path));
}

// Sets byte 2 to 0xEE and appends one byte, so both a patch and a growth show.
void patchTwo(QByteArray& image)
{
    // Assumes at least three bytes. Every fixture here holds 32 or more.
    image[2] = char(0xEE);
    image.append(char(0x5A));
}

// Takes the image by value and returns the bytes a successful patchTwo save should leave on disk.
QByteArray patched(QByteArray image)
{
    patchTwo(image);
    return image;
}

// Every extended attribute of a file, by name (the ACL is system.posix_acl_access).
QMap<QByteArray, QByteArray> attributes(const QString& path)
{
    // A negative listxattr result, meaning an error or no support, is treated as no attributes.
    // The names are NUL-separated, so the split leaves a trailing empty piece, which is skipped. A
    // failed getxattr records an empty value.
    QMap<QByteArray, QByteArray> out;
    const QByteArray p = QFile::encodeName(path);
    QByteArray names(4096, '\0');
    const ssize_t n = ::listxattr(p.constData(), names.data(), size_t(names.size()));
    for (const QByteArray& name : names.left(qMax<ssize_t>(n, 0)).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        const ssize_t v = ::getxattr(p.constData(), name.constData(), value.data(), size_t(value.size()));
        out.insert(name, value.left(qMax<ssize_t>(v, 0)));
    }
    return out;
}

// A POSIX ACL as the kernel stores it: version 2, then (tag, permissions, id) entries in tag
// order. user::rw- user:nobody:rw- group::r-- mask::rw- other::---, as "rw-rw----+".
QByteArray aclNobodyMayWrite()
{
    // Each field is appended in the machine's own byte order, four bytes for the version and the
    // id and two bytes for the tag and the permissions.
    QByteArray acl;
    const auto put32 = [&](quint32 v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
    const auto entry = [&](quint16 tag, quint16 perm, quint32 id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        put32(id);
    };
    put32(2);
    entry(0x01, 6, 0xFFFFFFFF); // user::rw-
    entry(0x02, 6, 65534);      // user:nobody:rw-
    entry(0x04, 4, 0xFFFFFFFF); // group::r--
    entry(0x10, 6, 0xFFFFFFFF); // mask::rw-
    entry(0x20, 0, 0xFFFFFFFF); // other::---
    return acl;
}

void setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    if (::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) != 0)
        qFatal("setxattr %s on %s failed: %s", name, qPrintable(path), std::strerror(errno));
}

// Sets a file's modification time well in the past, so that any later write shows.
void ageFile(const QString& path)
{
    // Access and modification times are both set to the same fixed second count with zero
    // nanoseconds. A flags value of 0 follows symbolic links.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        qFatal("utimensat failed");
}

} // namespace

// Lets these enums be QTest data columns.
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Fault)

class SaveFileTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void readMissingCreatesNothing();
    void readLimit();
    void readRefusesSpecialFiles_data();
    void readRefusesSpecialFiles();

    void rewritePatchesAndKeepsPermissions();
    void rewriteThroughSymbolicLink();
    void backupHoldsOldBytesAndReplacesOlderBackup();
    void failedBackupWritesNothing();
    void refusingPatch_data();
    void refusingPatch();
    void writtenIsWhatTheNextSaveExpects();
    void writeWholeCreatesAndReplaces();

    void writeFailures_data();
    void writeFailures();

    void replaceChecksWhatItSwapsOut_data();
    void replaceChecksWhatItSwapsOut();
    void keepsAttributesAndAcl_data();
    void keepsAttributesAndAcl();
    void longestNamesSave();
    void waitsForAnotherWritersLock();
};

// Runs after each test function. A failed QVERIFY returns early, so the fault, the hook, the
// exchange switch and a short lock wait are reset here instead of leaking into the next test.
void SaveFileTest::cleanup()
{
    savefile::testing::injectFault(Fault::None, 0);
    savefile::testing::beforeReplace({});
    savefile::testing::withoutExchange(false);
    savefile::testing::setLockWait(20000);
}

void SaveFileTest::readMissingCreatesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.zst"));
    const QString inMissingFolder = dir.filePath(QStringLiteral("nofolder/missing.zst"));
    // The second path's folder does not exist either. The final listing proves that neither the
    // file nor the folder was created.
    for (const QString& path : {missing, inMissingFolder}) {
        const savefile::ReadResult r = savefile::read(path, 16);
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains(path), qPrintable(r.error));
        QVERIFY(r.bytes.isEmpty());
    }
    QCOMPARE(entries(dir.path()), QStringList());
}

void SaveFileTest::readLimit()
{
    QTemporaryDir dir;
    const QByteArray content = fixtures::patterned(100);
    const QString path = fixtures::writeFile(dir, QStringLiteral("state.zst"), content);

    // The second argument caps how many bytes are read. Without it, the whole file is returned.
    savefile::ReadResult r = savefile::read(path, 10);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.bytes, content.left(10));

    r = savefile::read(path);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.bytes, content);

    r = savefile::read(path, 1000); // a short file gives what it holds
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.bytes, content);

    // Reading leaves the file's content untouched.
    QCOMPARE(fixtures::readFile(path), content);
}

void SaveFileTest::readRefusesSpecialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("cause");
    QTest::newRow("folder") << "folder" << "folder";
    QTest::newRow("device") << "device" << "device";
    // A named pipe would block a read forever; it must be refused before opening.
    QTest::newRow("named pipe") << "fifo" << "not a regular file";
}

void SaveFileTest::readRefusesSpecialFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    QString path;
    if (kind == u"folder") {
        path = dir.filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"device") {
        // /dev/null is a character device that always exists.
        path = QStringLiteral("/dev/null");
    } else {
        path = dir.filePath(QStringLiteral("pipe"));
        // The pipe has no writer, so opening it for reading would wait forever.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const savefile::ReadResult r = savefile::read(path);
    QVERIFY(!r.ok());
    QVERIFY2(r.error.contains(path), qPrintable(r.error));
    QVERIFY2(r.error.contains(cause), qPrintable(r.error));
}

// The patch receives the current bytes, edits them in place, and may grow them. The file's mode is
// kept, and the folder holds only the file afterwards.
void SaveFileTest::rewritePatchesAndKeepsPermissions()
{
    QTemporaryDir dir;
    const QByteArray before = fixtures::patterned(64);
    const QString path = fixtures::writeFile(dir, QStringLiteral("state.zst"), before);
    setMode(path, 0640);

    QByteArray seen;
    const QString error = savefile::rewrite(path, [&](QByteArray& image) {
        seen = image;
        patchTwo(image);
    });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(seen, before); // the patch works on the bytes on disk
    QCOMPARE(fixtures::readFile(path), patched(before));
    QCOMPARE(modeOf(path), 0640);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("state.zst")});
}

void SaveFileTest::rewriteThroughSymbolicLink()
{
    QTemporaryDir dir;
    const QByteArray before = fixtures::patterned(32);
    const QString target = fixtures::writeFile(dir, QStringLiteral("target.zst"), before);
    setMode(target, 0604);
    const QString link = dir.filePath(QStringLiteral("link.zst"));
    // The relative target is resolved against the link's own folder.
    QVERIFY(QFile::link(QStringLiteral("target.zst"), link)); // relative, as users make them

    const QString error = savefile::rewrite(link, patchTwo);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    // The link is still a link to the same file. The new bytes went into the target, not into a
    // file that replaced the link.
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    QCOMPARE(fixtures::readFile(target), patched(before));
    QCOMPARE(modeOf(target), 0604);
    QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("link.zst"), QStringLiteral("target.zst")}));
}

void SaveFileTest::backupHoldsOldBytesAndReplacesOlderBackup()
{
    QTemporaryDir dir;
    const QByteArray before = fixtures::patterned(48);
    const QString path = fixtures::writeFile(dir, QStringLiteral("state.srm"), before);
    const QString bak = fixtures::writeFile(dir, QStringLiteral("state.srm.bak"), QByteArray("an older backup"));
    // The backup path is the file's path with ".bak" appended.
    QCOMPARE(savefile::backupPath(path), bak);

    const QString error = savefile::rewrite(path, patchTwo, /*backup=*/true);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(fixtures::readFile(bak), before);
    QCOMPARE(fixtures::readFile(path), patched(before));
    QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("state.srm"), QStringLiteral("state.srm.bak")}));

    // Without the backup switch the backup stays as it is.
    QVERIFY(savefile::rewrite(path, [](QByteArray& image) { image[0] = 'X'; }).isEmpty());
    QCOMPARE(fixtures::readFile(bak), before);
}

// The backup is taken before the patch runs. If it fails, the patch is never called, and nothing
// appears in the folder or in the folder standing where the backup should go.
void SaveFileTest::failedBackupWritesNothing()
{
    QTemporaryDir dir;
    const QByteArray before = fixtures::patterned(48);
    const QString path = fixtures::writeFile(dir, QStringLiteral("state.srm"), before);
    // A folder where the backup should go: the backup cannot be written.
    QVERIFY(QDir().mkdir(savefile::backupPath(path)));
    const QStringList listing = entries(dir.path());

    bool patchRan = false;
    const QString error = savefile::rewrite(path, [&](QByteArray& image) {
        patchRan = true;
        patchTwo(image);
    }, /*backup=*/true);
    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(savefile::backupPath(path)), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("Nothing was written")), qPrintable(error));
    QVERIFY(!patchRan);
    QCOMPARE(fixtures::readFile(path), before);
    QCOMPARE(entries(dir.path()), listing);
    QCOMPARE(entries(savefile::backupPath(path)), QStringList());
}

// A patch that may refuse: told whether the bytes are still as read, its refusal beats a
// changed file, and either leaves the file and its folder (no ".bak") as they were.
void SaveFileTest::refusingPatch_data()
{
    QTest::addColumn<bool>("changedSinceRead");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("expectChanged");
    QTest::newRow("refused, file as read") << false << "no room for that" << false;
    QTest::newRow("refused, file changed since") << true << "no room for that" << false;
    QTest::newRow("accepted, file changed since") << true << "" << true;
}

void SaveFileTest::refusingPatch()
{
    QFETCH(bool, changedSinceRead);
    QFETCH(QString, refusal);
    QFETCH(bool, expectChanged);
    QTemporaryDir dir;
    const QString path = fixtures::writeFile(dir, QStringLiteral("state.zst"), fixtures::patterned(48));
    const savefile::ReadResult read = savefile::read(path);
    QVERIFY(read.ok());
    QByteArray now = read.bytes;
    if (changedSinceRead) {
        // Writing a changed byte after the read stands for another program editing the file
        // between the read and the save.
        now[3] = 'X';
        fixtures::writeFile(dir, QStringLiteral("state.zst"), now);
    }
    const QStringList listing = entries(dir.path());
    savefile::RewriteOptions options;
    options.backup = true;
    options.expected = &read;
    // The patch returns an empty string to accept its edit, or any other text to refuse it.
    // asExpected reports whether the bytes on disk still equal options.expected.
    bool toldAsRead = !changedSinceRead;
    QByteArray given;
    const savefile::RewriteResult r = savefile::rewriteOrRefuse(
        path,
        [&](QByteArray& bytes, bool asExpected) {
            toldAsRead = asExpected;
            given = bytes;
            patchTwo(bytes);
            return refusal;
        },
        options);
    QCOMPARE(given, now); // the bytes on disk, not the ones read before
    QCOMPARE(toldAsRead, !changedSinceRead);
    QVERIFY(!r.ok());
    // changed is true only when the file differs from what was read and the patch accepted. A
    // refusal reports no change even when the file has changed.
    QCOMPARE(r.changed, expectChanged);
    if (!refusal.isEmpty())
        QCOMPARE(r.error, refusal);
    // Even with backup set, an unsuccessful result writes nothing: no new bytes and no ".bak" file
    // in the listing.
    QCOMPARE(fixtures::readFile(path), now);
    QCOMPARE(entries(dir.path()), listing);
}

// What a rewrite reports as written is the file as read() finds it afterwards, so the
// next save can expect it without reading the file again.
void SaveFileTest::writtenIsWhatTheNextSaveExpects()
{
    QTemporaryDir dir;
    const QString path = fixtures::writeFile(dir, QStringLiteral("state.srm"), fixtures::patterned(48));
    savefile::RewriteOptions options;
    const savefile::RewriteResult first = savefile::rewriteOrRefuse(path, [](QByteArray& bytes, bool) {
        bytes.append("longer");
        return QString();
    }, options);
    QVERIFY2(first.ok(), qPrintable(first.error));
    const savefile::ReadResult after = savefile::read(path);
    // written records the bytes, size and nanosecond modification time the next read sees. Passing
    // it as expected to the second save makes asExpected true without another read.
    QCOMPARE(first.written.bytes, after.bytes);
    QCOMPARE(first.written.size, after.size);
    QCOMPARE(first.written.modifiedNs, after.modifiedNs);

    options.expected = &first.written;
    bool asRead = false;
    const savefile::RewriteResult second = savefile::rewriteOrRefuse(path, [&](QByteArray& bytes, bool asExpected) {
        asRead = asExpected;
        patchTwo(bytes);
        return QString();
    }, options);
    QVERIFY2(second.ok(), qPrintable(second.error));
    QVERIFY(asRead);
    QCOMPARE(fixtures::readFile(path), patched(after.bytes));
}

// writeWhole creates a missing file. On a later call it replaces the whole content, longer here,
// and keeps the mode set between the calls.
void SaveFileTest::writeWholeCreatesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.cfg"));
    QVERIFY(savefile::writeWhole(path, "first").isEmpty());
    QCOMPARE(fixtures::readFile(path), QByteArray("first"));
    setMode(path, 0600);
    QVERIFY(savefile::writeWhole(path, "second, longer").isEmpty());
    QCOMPARE(fixtures::readFile(path), QByteArray("second, longer"));
    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("new.cfg")});
}

void SaveFileTest::writeFailures_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Target>("target");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("faultErrno");
    QTest::addColumn<QString>("cause");

    // Rows without a fault get Fault::None and errno 0. Fault rows always use an ordinary file as
    // the target.
    const auto row = [](const char* name, Operation op, Target target, const char* cause) {
        QTest::newRow(name) << op << target << Fault::None << 0 << QString::fromLatin1(cause);
    };
    const auto faultRow = [](const char* name, Operation op, Fault fault, int e, const char* cause) {
        QTest::newRow(name) << op << Target::InjectedFault << fault << e << QString::fromLatin1(cause);
    };
    row("read-only file", Operation::Rewrite, Target::ReadOnlyFile, "read-only");
    row("missing file", Operation::Rewrite, Target::MissingFile, "does not exist");
    row("missing folder", Operation::Rewrite, Target::MissingFolder, "does not exist");
    row("folder instead of file", Operation::Rewrite, Target::FolderInsteadOfFile, "folder");
    row("device instead of file", Operation::Rewrite, Target::DeviceInsteadOfFile, "device");
    // The expected cause is the system's message for the injected errno, and the path must appear
    // with it.
    faultRow("open fails, read-only file system", Operation::Rewrite, Fault::Open, EROFS, "Read-only file system");
    faultRow("folder not writable", Operation::Rewrite, Fault::Open, EACCES, "cannot be written (Permission denied)");
    faultRow("write fails, disk full", Operation::Rewrite, Fault::Write, ENOSPC, "No space left on device");
    faultRow("commit fails, I/O error", Operation::Rewrite, Fault::Commit, EIO, "Input/output error");
    row("whole file: missing folder", Operation::WriteWhole, Target::MissingFolder, "does not exist");
    row("whole file: folder instead of file", Operation::WriteWhole, Target::FolderInsteadOfFile, "folder");
    row("whole file: device instead of file", Operation::WriteWhole, Target::DeviceInsteadOfFile, "device");
    faultRow("whole file: disk full", Operation::WriteWhole, Fault::Write, ENOSPC, "No space left on device");
    faultRow("whole file: commit fails", Operation::WriteWhole, Fault::Commit, EIO, "Input/output error");
}

void SaveFileTest::writeFailures()
{
    QFETCH(Operation, operation);
    QFETCH(Target, target);
    QFETCH(Fault, fault);
    QFETCH(int, faultErrno);
    QFETCH(QString, cause);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray before = fixtures::patterned(40);
    QString path;
    // For /dev/null, only entries whose names start with "null" are compared, instead of the whole
    // of /dev.
    QString folder = dir.path(); // where a stray temporary file would appear
    QStringList nameFilters;
    switch (target) {
    case Target::ReadOnlyFile:
        path = fixtures::writeFile(dir, QStringLiteral("state.zst"), before);
        setMode(path, 0444);
        break;
    case Target::MissingFile:
        path = dir.filePath(QStringLiteral("state.zst"));
        break;
    case Target::MissingFolder:
        path = dir.filePath(QStringLiteral("gone/state.zst"));
        break;
    case Target::FolderInsteadOfFile:
        path = dir.filePath(QStringLiteral("state.zst"));
        QVERIFY(QDir().mkdir(path));
        break;
    case Target::DeviceInsteadOfFile:
        path = QStringLiteral("/dev/null");
        folder = QStringLiteral("/dev");
        nameFilters = {QStringLiteral("null*")};
        break;
    case Target::InjectedFault:
        path = fixtures::writeFile(dir, QStringLiteral("state.zst"), before);
        break;
    }
    const QStringList listing = entries(folder, nameFilters);
    // This is decided before the write, so missing files, folders and devices skip the content
    // check below.
    const bool regularFile = QFileInfo(path).isFile();

    // The fault is active only around the single call. It is cleared at once so the checks below
    // read the files without it.
    savefile::testing::injectFault(fault, faultErrno);
    const QString error = operation == Operation::Rewrite ? savefile::rewrite(path, patchTwo)
                                                          : savefile::writeWhole(path, patched(before));
    savefile::testing::injectFault(Fault::None, 0);

    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY2(error.contains(cause), qPrintable(error));
    if (regularFile)
        QCOMPARE(fixtures::readFile(path), before);
    QCOMPARE(entries(folder, nameFilters), listing);
    // A save into a missing folder does not create that folder.
    if (target == Target::MissingFolder)
        QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
    // The read-only file's mode is unchanged, so the failure did not come after a chmod.
    if (target == Target::ReadOnlyFile)
        QCOMPARE(modeOf(path), 0444);
}

// Another program that replaces or rewrites the file while a save runs (here: between the
// save's last check and its replace) keeps its file: the save swaps back, or never swaps,
// and reports the file as changed; the folder holds no temporary file afterwards. Without
// the other program the save succeeds, with the exchange and without.
void SaveFileTest::replaceChecksWhatItSwapsOut_data()
{
    // Builds four rows for each replace method: no other program, a rename over the file, an
    // in-place write, and a symbolic link put in its place.
    QTest::addColumn<bool>("exchange");
    QTest::addColumn<QString>("other");
    for (const bool exchange : {true, false}) {
        const QByteArray how = exchange ? "exchange" : "check before rename";
        for (const char* other : {"none", "replaces", "writes in place", "puts a link"})
            QTest::newRow((how + ", another program " + other).constData()) << exchange << QString::fromLatin1(other);
    }
}

void SaveFileTest::replaceChecksWhatItSwapsOut()
{
    QFETCH(bool, exchange);
    QFETCH(QString, other);
    QTemporaryDir dir;
    const QByteArray before = fixtures::patterned(4096);
    const QString path = fixtures::writeFile(dir, QStringLiteral("state.zst"), before);
    // Both contents are 4096 bytes, so an in-place write leaves the size unchanged. The old
    // timestamp makes that write still show as a new modification time.
    ageFile(path);
    const QByteArray theirs = QByteArray("another program's state").leftJustified(4096, '!');
    const QString elsewhere = fixtures::writeFile(dir, QStringLiteral("elsewhere"), theirs);
    const QStringList listing = entries(dir.path());
    savefile::testing::withoutExchange(!exchange);
    int hookRan = 0;
    // The hook runs between the save's last check and its replace. The count proves it ran exactly
    // once.
    savefile::testing::beforeReplace([&] {
        ++hookRan;
        if (other == u"replaces") {
            const QString fresh = fixtures::writeFile(dir, QStringLiteral("fresh"), theirs);
            // Renaming over the path puts a new file where the old one stood.
            QVERIFY(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) == 0);
        } else if (other == u"writes in place") {
            QFile f(path);
            // Opening ReadWrite does not truncate, and the write covers all 4096 bytes, so the
            // same file gets new content.
            QVERIFY(f.open(QIODevice::ReadWrite) && f.write(theirs) == theirs.size());
        } else if (other == u"puts a link") {
            QVERIFY(QFile::remove(path) && QFile::link(QStringLiteral("elsewhere"), path));
        }
    });

    savefile::RewriteOptions options;
    const savefile::RewriteResult r = savefile::rewriteChecked(path, patchTwo, options);
    // The hook is cleared before the checks so that their own file reads cannot trigger it.
    savefile::testing::beforeReplace({});
    QCOMPARE(hookRan, 1);
    if (other == u"none") {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(fixtures::readFile(path), patched(before));
    } else {
        QVERIFY(!r.ok());
        QVERIFY(r.changed);
        QVERIFY2(r.error.contains(path) && r.error.contains(QStringLiteral("has changed since it was read")), qPrintable(r.error));
        QCOMPARE(fixtures::readFile(path), theirs);
        // The path must be a link only in the row where the other program put one there. The file
        // it points to must also stay untouched.
        QCOMPARE(QFileInfo(path).isSymLink(), other == u"puts a link");
        QCOMPARE(fixtures::readFile(elsewhere), theirs);
    }
    QStringList now = entries(dir.path());
    // "fresh" is not in the starting listing, so it is removed before comparing in case it
    // remains.
    now.removeAll(QStringLiteral("fresh"));
    QCOMPARE(now, listing);
}

// A save keeps the file's extended attributes and its ACL ("rw-rw----+" with user:nobody:rw-
// and group::r-- stays exactly that, group bits included), and gives the new file no ACL the
// original lacked (a folder's default ACL would give it one).
void SaveFileTest::keepsAttributesAndAcl_data()
{
    QTest::addColumn<bool>("fileAcl");
    QTest::addColumn<bool>("folderDefaultAcl");
    QTest::newRow("xattr and ACL") << true << false;
    QTest::newRow("xattr and ACL, folder with a default ACL") << true << true;
    QTest::newRow("xattr, no ACL, folder with a default ACL") << false << true;
}

void SaveFileTest::keepsAttributesAndAcl()
{
    QFETCH(bool, fileAcl);
    QFETCH(bool, folderDefaultAcl);
    QTemporaryDir dir;
    const QByteArray before = fixtures::patterned(64);
    const QString path = fixtures::writeFile(dir, QStringLiteral("state.zst"), before);
    setMode(path, 0640);
    setAttribute(path, "user.origin", "made by a test");
    if (fileAcl)
        setAttribute(path, "system.posix_acl_access", aclNobodyMayWrite());
    if (folderDefaultAcl)
        setAttribute(dir.path(), "system.posix_acl_default", aclNobodyMayWrite());
    const QMap<QByteArray, QByteArray> kept = attributes(path);
    QCOMPARE(kept.contains("system.posix_acl_access"), fileAcl);
    const int mode = modeOf(path);
    // With the ACL, stat reports its mask, rw-, as the group bits, so 0640 reads back as 0660.
    QCOMPARE(mode, fileAcl ? 0660 : 0640);

    // The same checks run for a save without a backup and for one with a backup. Each changes byte
    // 0, so both actually write.
    for (const bool backup : {false, true}) {
        savefile::RewriteOptions options;
        options.backup = backup;
        const savefile::RewriteResult r = savefile::rewriteChecked(path, [](QByteArray& b) { b[0] = char(b[0] + 1); }, options);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.notKept, QStringList());
        QCOMPARE(attributes(path), kept);
        QCOMPARE(modeOf(path), mode);
    }
    // The backup left by the second pass carries the same attributes and ACL as the file.
    QCOMPARE(attributes(savefile::backupPath(path)), kept);
}

// Any name the system allows can be saved: the temporary file's name does not grow with it.
void SaveFileTest::longestNamesSave()
{
    QTemporaryDir dir;
    // The lengths include ".zst". 255 is the usual longest file name on Linux file systems.
    for (const int length : {250, 255}) {
        const QString name = QString(length - 4, u'n') + QStringLiteral(".zst");
        const QString path = fixtures::writeFile(dir, name, fixtures::patterned(32));
        // A backup is asked for only at 250, because 250 plus ".bak" is 254 characters, while 255
        // plus ".bak" would exceed the limit.
        QVERIFY2(savefile::rewrite(path, patchTwo, /*backup=*/length == 250).isEmpty(), qPrintable(QString::number(length)));
        QCOMPARE(fixtures::readFile(path), patched(fixtures::patterned(32)));
        QVERIFY(QFile::remove(path));
    }
}

// A rewrite waits for another process's lock on the file and, when it is held too long,
// writes nothing and says so; inside a Lock of its own process it does not wait.
void SaveFileTest::waitsForAnotherWritersLock()
{
    QTemporaryDir dir;
    const QByteArray before = fixtures::patterned(48);
    const QString path = fixtures::writeFile(dir, QStringLiteral("state.zst"), before);
    {
        // A rewrite inside this process's own Lock on the same file goes through without waiting.
        const savefile::Lock lock(path);
        QVERIFY2(lock.held(), qPrintable(lock.error()));
        QVERIFY(savefile::rewrite(path, patchTwo).isEmpty());
    }
    QCOMPARE(fixtures::readFile(path), patched(before));

    QProcess holder; // util-linux flock(1): another program holding the lock
    holder.start(QStringLiteral("flock"), {QStringLiteral("-x"), path, QStringLiteral("sleep"), QStringLiteral("30")});
    QVERIFY(holder.waitForStarted());
    const int probe = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    QVERIFY(probe >= 0);
    QDeadlineTimer deadline(10000);
    // Polls until a non-blocking exclusive lock fails, which means the other process now holds its
    // lock. Each successful attempt is unlocked at once, and the deadline bounds the loop to ten
    // seconds.
    while (::flock(probe, LOCK_EX | LOCK_NB) == 0) {
        ::flock(probe, LOCK_UN);
        QVERIFY(!deadline.hasExpired());
        QTest::qWait(10);
    }
    ::close(probe);
    // A short wait keeps the test from sitting out the default wait. The holder sleeps far longer
    // than this.
    savefile::testing::setLockWait(300);
    const QString error = savefile::rewrite(path, [](QByteArray& b) { b[0] = 'X'; });
    // The holder is stopped only after the rewrite has given up.
    holder.kill();
    holder.waitForFinished();
    QVERIFY2(error.contains(path) && error.contains(QStringLiteral("lock")), qPrintable(error));
    // The file still holds the first patch, so the timed-out rewrite wrote nothing.
    QCOMPARE(fixtures::readFile(path), patched(before));
    // A Lock on a path that does not exist is not held, and its error says the file does not
    // exist.
    const savefile::Lock unheld(dir.filePath(QStringLiteral("missing")));
    QVERIFY(!unheld.held());
    QVERIFY2(unheld.error().contains(QStringLiteral("does not exist")), qPrintable(unheld.error()));
}

QB_TEST_GUILESS(SaveFileTest)
#include "savefile_test.moc"
