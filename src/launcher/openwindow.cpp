#include "launcher/openwindow.h"

#include "cli/commandline.h"
#include "launcher/registry.h"

#include <QTextStream>
#include <QWidget>

namespace cli {

int open(const QStringList& arguments, QTextStream& err)
{
    int status = kOk;
    const std::optional<OpenRequest> r = openRequest(arguments, err, &status);
    if (!r)
        return status;
    // The window opens on FILE itself: the file it remembers is not read first.
    QWidget* window = registry::create(r->window, r->file);
    if (!window) {
        err << "quillbyte: the window of " << r->id << " cannot be opened\n";
        return kUsage;
    }
    window->show();
    return kOk;
}

} // namespace cli
