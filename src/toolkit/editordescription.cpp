#include "toolkit/editordescription.h"

#include "core/fieldids.h"

#include <algorithm>

// Turns a description into the field table used for the command line. Assigning the description to
// a FieldTable keeps only its FieldTable part; each command button then joins the arming rows with
// its control, caption, patch, page and id, and an empty fifth member. fieldids::assign names the
// pages after the description's tabs.
FieldTable fieldTableOf(const EditorDescription& description)
{
    FieldTable table = description;
    // A command button's change is an arming command on the command line.
    for (const CommandRow& c : description.commands)
        table.arming.append({c.control, c.caption, c.patch, c.page, QString(), c.id});
    fieldids::assign(table, description.tabs);
    return table;
}

FieldTable familyFieldTable(const EditorDescription& main, const QList<NamedWindow>& others)
{
    // Joins a main window and its other windows into one table. Main commands stay on page 0; each
    // other window gets the next page number, in order.
    FieldTable table = main;
    for (const CommandRow& c : main.commands)
        table.arming.append({c.control, c.caption, c.patch, 0, QString(), c.id});
    QStringList pageNames = {QString()};
    for (const NamedWindow& other : others) {
        const int page = int(pageNames.size());
        pageNames << other.name;
        const QString prefix = other.description.windowName + u'.';
        for (FieldRow f : other.description.fields) {
            // A field whose offsets and width match one already in the table, from the main window
            // or an earlier other window, is left out.
            const bool shared = std::any_of(table.fields.begin(), table.fields.end(), [&](const FieldRow& earlier) {
                return earlier.offsets == f.offsets && earlier.codec.width == f.codec.width;
            });
            if (shared)
                continue;
            f.control = prefix + f.control;
            f.page = page;
            // Example: other window named "Hero" with field id "hp" becomes slug("Hero") + ".hp";
            // a command with no id takes the slugs of the window name and of its caption.
            if (!f.id.isEmpty())
                f.id = fieldids::slug(other.name) + u'.' + f.id;
            table.fields.append(f);
        }
        for (const CommandRow& c : other.description.commands)
            table.arming.append({prefix + c.control, c.caption, c.patch, page, QString(),
                                 c.id.isEmpty() ? fieldids::slug(other.name) + u'.' + fieldids::slug(c.caption) : c.id});
    }
    fieldids::assign(table, pageNames);
    return table;
}
