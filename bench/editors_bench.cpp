// Measures opening each editor window (including its start-up load) and one load and
// save of a savestate, averaged over repeated runs; then the same for generated editors
// of 100, 1,000 and 10,000 number fields, to show how the cost grows with the field
// count (ten times the fields should cost about ten times the time, not a hundred).
// Not part of the test suite: run
//   QT_QPA_PLATFORM=offscreen ./build/bench/editors_bench [scaling [N [RUNS]]]
#include "editors/gameboy/pokemon.h"
#include "editors/snes/chronotrigger.h"
#include "editors/snes/ogrebattle.h"
#include "toolkit/editorwindow.h"
#include "toolkit/platform.h"
#include "core/codecs.h"
#include "core/settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Answers every message box without showing it.
class SilentPlatform : public QtPlatform {
public:
    MessageAnswer messageBox(QWidget*, const QString&, const QString&, MessageIcon, MessageButtons) override
    {
        return MessageAnswer::Ok;
    }
};

void measure(const char* name, const std::function<EditorDescription()>& desc, const QString& settingsFile, const QString& file)
{
    constexpr int kRuns = 50;
    settings::writeLine(settingsFile, file);
    QElapsedTimer timer;
    qint64 openNs = 0, loadNs = 0, saveNs = 0;
    for (int i = 0; i < kRuns; ++i) {
        timer.start();
        auto* w = new EditorWindow(desc());
        openNs += timer.nsecsElapsed();
        timer.start();
        w->cancel(); // reads every field again
        loadNs += timer.nsecsElapsed();
        timer.start();
        w->save();
        saveNs += timer.nsecsElapsed();
        delete w;
    }
    std::printf("%-16s open %7.2f ms   load %6.2f ms   save %6.2f ms   (mean of %d)\n", name, openNs / 1e6 / kRuns,
                loadNs / 1e6 / kRuns, saveNs / 1e6 / kRuns, kRuns);
}

struct Times {
    double open = 0, load = 0, save = 0; // ms
};

// An editor of n word fields, one after the other from offset 0, in one page.
EditorDescription generated(int n)
{
    EditorDescription s;
    s.windowName = QStringLiteral("Generated");
    s.settingsFile = QStringLiteral("Tamsk-Generated.cfg");
    s.savedCaption = QStringLiteral("Generated");
    for (int i = 0; i < n; ++i)
        s.fields.append({QStringLiteral("Text(%1)").arg(i), QStringLiteral("Field %1").arg(i), {2 * qint64(i)}, codec::word(), 30000});
    return s;
}

// Open, load (a read of every field) and a save that writes every field, each timed.
Times measureGenerated(int n, int runs, const QString& file)
{
    settings::writeLine(QStringLiteral("Tamsk-Generated.cfg"), file);
    QElapsedTimer timer;
    Times t;
    for (int r = 0; r < runs; ++r) {
        // Untimed between the steps: the events a step posted are delivered, as the event
        // loop would, so no step pays for the queue an earlier one left.
        timer.start();
        auto* w = new EditorWindow(generated(n));
        t.open += timer.nsecsElapsed() / 1e6;
        QCoreApplication::sendPostedEvents();
        timer.start();
        w->cancel();
        t.load += timer.nsecsElapsed() / 1e6;
        for (int i = 0; i < n; ++i) // every field edited
            w->setFieldText(QStringLiteral("Text(%1)").arg(i), QString::number((i + r + 1) % 30000));
        QCoreApplication::sendPostedEvents();
        timer.start();
        w->save();
        t.save += timer.nsecsElapsed() / 1e6;
        delete w;
        QCoreApplication::sendPostedEvents();
    }
    t.open /= runs;
    t.load /= runs;
    t.save /= runs;
    return t;
}

void scalingSeries(const QString& file, int onlyN, int onlyRuns)
{
    std::printf("\nGenerated editors of N number fields (every field edited before the save):\n");
    QList<std::pair<int, int>> sizes = {{100, 20}, {1000, 6}, {10000, 3}}; // N, runs
    if (onlyN > 0)
        sizes = {{onlyN, qMax(1, onlyRuns)}};
    Times previous;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const auto [n, runs] = sizes[i];
        const Times t = measureGenerated(n, runs, file);
        std::printf("N = %5d   open %9.2f ms   load %8.2f ms   save %8.2f ms", n, t.open, t.load, t.save);
        if (i > 0)
            std::printf("   per 10x: open %5.1fx  load %5.1fx  save %5.1fx", t.open / previous.open, t.load / previous.load,
                        t.save / previous.save);
        std::printf("\n");
        previous = t;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SilentPlatform silent;
    setPlatform(&silent);
    QTemporaryDir dir;
    settings::setFolderForTesting(dir.path());
    const QString file = dir.filePath(QStringLiteral("bench.zst"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QByteArray(0x43000, '\x11')); // the size of a typical ZSNES savestate
    f.close();
    // "scaling": the generated series alone; "scaling N [RUNS]": N fields only, one run or
    // RUNS (for a profiler).
    const bool scalingOnly = argc > 1 && QByteArray(argv[1]) == "scaling";
    const int onlyN = scalingOnly && argc > 2 ? QByteArray(argv[2]).toInt() : 0;
    const int onlyRuns = scalingOnly && argc > 3 ? QByteArray(argv[3]).toInt() : 1;
    if (!scalingOnly) {
        measure("Chrono Trigger", chronoTriggerDescription, QStringLiteral("Tamsk-ChronoTriggerSaveGameEditor.cfg"), file);
        measure("Pokemon", pokemonDescription, QStringLiteral("Tamsk-Pok\u00e9mon.cfg"), file);
        // The largest window: 49 unit panels of nine fields each.
        measure("Ogre Battle", ogreBattleDescription, QStringLiteral("Tamsk-OgreBattleSaveGameEditor.cfg"), file);
        // The frame alone: menus, buttons and the start-up load, no fields.
        measure("Empty window", [] {
            EditorDescription s;
            s.windowName = QStringLiteral("Empty");
            s.settingsFile = QStringLiteral("Tamsk-Empty.cfg");
            s.savedCaption = QStringLiteral("Empty");
            return s;
        }, QStringLiteral("Tamsk-Empty.cfg"), file);
    }
    scalingSeries(file, onlyN, onlyRuns);
    setPlatform(nullptr);
    return 0;
}
