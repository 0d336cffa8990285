// Processor time of "quillbyte show" against a floor measured in the same run: a minimal
// QtCore program that starts, reads the same file and prints its size. Both run as child
// processes; their user and system time comes from wait4(). Not part of the test suite:
//   ./build/bench/cli_bench [runs]
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Processor time of one run of argv, in milliseconds; negative when it failed.
double cpuMs(const std::vector<QByteArray>& args)
{
    std::vector<char*> argv;
    for (const QByteArray& a : args)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double average(const std::vector<QByteArray>& args, int runs)
{
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        const double ms = cpuMs(args);
        if (ms < 0)
            return -1;
        total += ms;
    }
    return total / runs;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--floor") {
        QCoreApplication app(argc, argv);
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        std::printf("%lld\n", static_cast<long long>(f.readAll().size()));
        return 0;
    }
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 40;
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("bench.zst")));
    QFile f(QString::fromLocal8Bit(file));
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QByteArray(0x45000, '\x11')); // large enough for every editor shown
    f.close();

    const QByteArray self = QFile::encodeName(QFile::decodeName(argv[0]));
    const QByteArray program = QByteArray(QUILLBYTE_BINARY);
    const double floor = average({self, "--floor", file}, runs);
    std::printf("%-44s %8.2f ms processor time\n", "floor: QtCore program reading the file", floor);
    for (const char* game : {"chrono-trigger", "ogre-battle", "super-mario-rpg"}) {
        const double show = average({program, "show", game, file}, runs);
        if (show < 0 || floor <= 0) {
            std::printf("quillbyte show %s failed\n", game);
            return 1;
        }
        std::printf("quillbyte show %-29s %8.2f ms  %.2fx the floor\n", game, show, show / floor);
    }
    return 0;
}
