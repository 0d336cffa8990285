#include "toolkit/editorentry.h"

#include "toolkit/editorwindow.h"

// describe runs once here for the window name and the file patterns, and again each time the
// factory makes a window, so every window starts from a fresh description. With no fields
// function, the field table comes from fieldTableOf of a fresh description.
EditorEntry describedEditor(EditorDescription (*describe)(), FieldTable (*fields)())
{
    const EditorDescription d = describe();
    EditorEntry e;
    e.windows.append({d.windowName, [describe] { return new EditorWindow(describe()); }});
    e.fileKinds = d.filter.pattern;
    if (fields)
        e.fields = fields;
    else
        e.fields = [describe] { return fieldTableOf(describe()); };
    return e;
}

EditorEntry describedEditor(EditorDescription (*describe)())
{
    return describedEditor(describe, nullptr);
}
