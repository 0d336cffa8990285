/*
 * Implements the two command-line ways of showing editor windows in the GUI program: open() for
 * one named game, and openFiles() for file arguments. Both create their windows through the
 * registry, passing the file so the editor starts on it, and show them the way windows::open()
 * does.
 */
#include "launcher/openwindow.h"

#include "cli/commandline.h"
#include "editors/catalogue.h"
#include "launcher/registry.h"
#include "toolkit/platform.h"
#include "toolkit/windows.h"

#include <QFileInfo>
#include <QTextStream>
#include <QWidget>

namespace cli {
namespace {

// As windows::open() shows the windows it creates: deleted when closed, in front.
void showOpened(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

int open(const QStringList& arguments, QTextStream& err)
{
    int status = kOk;
    // When no request comes back, whatever status openRequest left is returned; status starts as
    // kOk.
    const std::optional<OpenRequest> r = openRequest(arguments, err, &status);
    if (!r)
        return status;
    // The window opens on FILE itself: the file it remembers is not read first.
    QWidget* window = registry::create(r->window, r->file);
    // A game that is recognised but whose window name the registry cannot create yields kUsage.
    if (!window) {
        err << "quillbyte: the window of " << r->id << " cannot be opened\n";
        return kUsage;
    }
    showOpened(window);
    return kOk;
}

int openFiles(const QStringList& arguments, QTextStream& err)
{
    int shown = 0;
    // mid(1) skips arguments[0], the program itself.
    for (const QString& file : arguments.mid(1)) {
        if (file.startsWith(u'-'))
            continue; // Qt's own options (-platform, -style, ...)
        const QList<const catalogue::FileEditor*> fit = catalogue::editorsFor(file);
        const QString name = QFileInfo(file).fileName();
        // Exactly one fitting editor is used straight away. No fitting editor gets a message box,
        // and two or more go to the chooser.
        const catalogue::FileEditor* editor = fit.size() == 1 ? fit.first() : nullptr;
        if (fit.isEmpty()) {
            platform().messageBox(nullptr,
                                  QStringLiteral("No editor opens \"%1\": it is none of the kinds of file the editors "
                                                 "know. Choose an editor from the Editors menu and load it there.")
                                      .arg(name),
                                  QString(), MessageIcon::Exclamation, MessageButtons::Ok);
            continue;
        }
        if (!editor) {
            QStringList entries;
            for (const catalogue::FileEditor* e : fit)
                entries << QStringLiteral("%1 (%2)").arg(e->game, e->console);
            const std::optional<int> chosen =
                platform().choose(nullptr, QStringLiteral("Open \"%1\" with:").arg(name), QString(), entries);
            if (!chosen)
                continue;
            // The chosen index points into fit, in the same order the entries were listed.
            editor = fit.value(*chosen);
        }
        QWidget* window = registry::create(editor->window, file);
        // A failure is reported on err, and the remaining files are still processed.
        if (!window) {
            err << "quillbyte: the window of " << editor->id << " cannot be opened\n";
            continue;
        }
        showOpened(window);
        ++shown;
    }
    // When no file produced a window, whether skipped, cancelled or failed, the launcher is shown
    // so the program still has a window; kOk is returned either way.
    if (shown == 0)
        windows::showLauncher();
    return kOk;
}

} // namespace cli
