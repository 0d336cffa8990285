#include "toolkit/editordescription.h"

#include "core/fieldids.h"

FieldTable fieldTableOf(const EditorDescription& description)
{
    FieldTable table = description;
    fieldids::assign(table, description.tabs);
    return table;
}

FileFilter otherEmulatorsFilter(stateformats::Machine machine)
{
    if (machine == stateformats::Machine::SuperNintendo)
        return {QStringLiteral("snes9x and RetroArch Savestates"),
                QStringLiteral("*.000;*.001;*.002;*.003;*.004;*.005;*.006;*.007;*.008;*.009;*.state*")};
    return {QStringLiteral("Genesis Plus GX and RetroArch Savestates"), QStringLiteral("*.state*")};
}
