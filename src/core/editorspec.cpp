#include "core/editorspec.h"

EditorSpec describedEditor(EditorDescription (*describe)(), FieldTable (*fields)())
{
    const EditorDescription d = describe();
    EditorSpec e;
    e.mainWindow = d.windowName;
    e.windows.append({d.windowName, describe, {}});
    e.fileKinds = d.filter.pattern;
    if (fields)
        e.fields = fields;
    else
        e.fields = [describe] { return fieldTableOf(describe()); };
    return e;
}
