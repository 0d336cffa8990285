#include "toolkit/editordescription.h"

#include "core/fieldids.h"

FieldTable fieldTableOf(const EditorDescription& description)
{
    FieldTable table = description;
    fieldids::assign(table, description.tabs);
    return table;
}
