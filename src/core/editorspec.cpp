#include "core/editorspec.h"

#include <memory>

EditorSpec describedEditor(EditorDescription (*describe)(), FieldTable (*fields)())
{
    // Described once: the command line asks for the spec and then its fields.
    auto d = std::make_shared<const EditorDescription>(describe());
    EditorSpec e;
    e.mainWindow = d->windowName;
    e.windows.append({d->windowName, describe, {}});
    e.fileKinds = d->filter.pattern;
    if (fields)
        e.fields = fields;
    else
        e.fields = [d] { return fieldTableOf(*d); };
    return e;
}
