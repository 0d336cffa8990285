// Phantasy Star IV's windows: the character windows' four byte boxes take any key (the
// word boxes digits only), and the about window opens by name over the main window.
#include "editors/genesis/phantasystar4.h"
#include "toolkit/editorwindow.h"
#include "toolkit/numericlineedit.h"
#include "toolkit/windowparts.h"

namespace {

const windowparts::Quirks characters(phantasystar4::characterWindows(), [](const QString&) {
    WindowQuirks q;
    q.afterBuild = [](WindowContext& w) {
        for (int n = 5; n <= 8; ++n)
            if (auto* box = w.controlAs<NumericLineEdit>(QStringLiteral("Text%1").arg(n)))
                box->setKeyFilter(false);
    };
    return q;
});

const windowparts::Window about(QStringLiteral("PS4about"), [] {
    return createAboutWindow(QStringLiteral("PS4about"), phantasyStarIVDescription().aboutText,
                             EditorWindow::findOpen(QStringLiteral("PS4")));
});

} // namespace
