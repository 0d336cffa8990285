#include "launcher/openwindow.h"

#include "cli/commandline.h"
#include "toolkit/editorwindow.h"
#include "toolkit/windows.h"

#include <QTextStream>
#include <QWidget>

namespace cli {

int open(const QStringList& arguments, QTextStream& err)
{
    int status = kOk;
    const std::optional<OpenRequest> r = openRequest(arguments, err, &status);
    if (!r)
        return status;
    QWidget* window = windows::open(r->window);
    if (!window) {
        err << "quillbyte: the window of " << r->id << " cannot be opened\n";
        return kUsage;
    }
    if (!r->file.isEmpty()) {
        auto* editor = qobject_cast<EditorWindow*>(window);
        if (!editor) {
            err << "quillbyte: " << r->game << " always edits its own file; FILE is not used\n";
            return kOk;
        }
        editor->openFile(r->file);
    }
    return kOk;
}

} // namespace cli
