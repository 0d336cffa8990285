// Measures opening each editor window (including its start-up load) and one load and
// save of a savestate, averaged over repeated runs. Not part of the test suite: run
//   QT_QPA_PLATFORM=offscreen ./build/bench/editors_bench
#include "editors/gameboy/pokemon.h"
#include "editors/snes/chronotrigger.h"
#include "editors/snes/ogrebattle.h"
#include "toolkit/editorwindow.h"
#include "toolkit/platform.h"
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
    setPlatform(nullptr);
    return 0;
}
