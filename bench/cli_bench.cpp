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
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 100;
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("bench.zst")));
    QFile f(QString::fromLocal8Bit(file));
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QByteArray(0x45000, '\x11')); // large enough for every editor shown
    f.close();

    const QByteArray self = QFile::encodeName(QFile::decodeName(argv[0]));
    const QByteArray program = QByteArray(QUILLBYTE_BINARY);
    // The programs take turns, run after run, so that a slower stretch of the machine
    // weighs on all of them alike; the kernel counts processor time in ticks, so only the
    // sum over many runs means much.
    const std::vector<const char*> games = {"chrono-trigger", "ogre-battle", "super-mario-rpg"};
    std::vector<std::vector<QByteArray>> commands = {{self, "--floor", file}};
    for (const char* game : games)
        commands.push_back({program, "show", game, file});
    std::vector<double> total(commands.size(), 0.0);
    for (int i = 0; i < runs; ++i) {
        for (size_t c = 0; c < commands.size(); ++c) {
            const double ms = cpuMs(commands[c]);
            if (ms < 0) {
                std::printf("%s failed\n", commands[c][c == 0 ? 1 : 2].constData());
                return 1;
            }
            total[c] += ms;
        }
    }
    const double floor = total[0] / runs;
    std::printf("%-44s %8.2f ms processor time (%d runs each)\n", "floor: QtCore program reading the file", floor, runs);
    if (floor <= 0)
        return 1;
    for (size_t g = 0; g < games.size(); ++g) {
        const double show = total[g + 1] / runs;
        std::printf("quillbyte show %-29s %8.2f ms  %.2fx the floor\n", games[g], show, show / floor);
    }
    return 0;
}
