#include "core/editordescription.h"

#include "core/fieldids.h"

#include <QSet>

FieldTable fieldTableOf(const EditorDescription& description)
{
    FieldTable table = description;
    // A command button's change is an arming command on the command line.
    for (const CommandRow& c : description.commands)
        table.arming.append({c.control, c.caption, c.patch, c.page, QString(), c.id});
    fieldids::assign(table, description.tabs);
    return table;
}

FileFilter otherEmulatorsFilter(fileadapters::Machine machine)
{
    if (machine == fileadapters::Machine::SuperNintendo)
        return {QStringLiteral("snes9x and RetroArch Savestates"),
                QStringLiteral("*.000;*.001;*.002;*.003;*.004;*.005;*.006;*.007;*.008;*.009;*.state*")};
    switch (machine) {
    case fileadapters::Machine::GameBoy:
        return {QStringLiteral("Gambatte, mGBA and RetroArch Savestates, Battery Saves"),
                QStringLiteral("*.state*;*.ss0;*.ss1;*.ss2;*.ss3;*.ss4;*.ss5;*.ss6;*.ss7;*.ss8;*.ss9;*.sav;*.srm")};
    case fileadapters::Machine::Nes:
        return {QStringLiteral("Nestopia, FCEUX and RetroArch Savestates"),
                QStringLiteral("*.state*;*.nst;*.fc0;*.fc1;*.fc2;*.fc3;*.fc4;*.fc5;*.fc6;*.fc7;*.fc8;*.fc9")};
    default:
        break;
    }
    return {QStringLiteral("Genesis Plus GX, BlastEm and RetroArch Savestates"), QStringLiteral("*.state*")};
}

FieldTable joinedFieldTable(const QList<EditorDescription>& windows)
{
    FieldTable joined;
    if (windows.isEmpty())
        return joined;
    joined.beforeFileAccess = windows.first().beforeFileAccess;
    joined.afterFields = windows.first().afterFields;
    joined.machine = windows.first().machine;
    joined.nativeFormat = windows.first().nativeFormat;
    joined.afterFieldsOffsets = windows.first().afterFieldsOffsets;
    QSet<QString> fieldIds;
    QSet<QString> commandIds;
    const auto uniqueId = [](const QString& id, const QString& window, QSet<QString>& taken) {
        const QString out = taken.contains(id) ? fieldids::slug(window) + u'.' + id : id;
        taken.insert(out);
        return out;
    };
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const EditorDescription& w = windows[i];
        const QString prefix = i == 0 ? QString() : w.windowName + u'.';
        const FieldTable t = fieldTableOf(w);
        for (FieldRow f : t.fields) {
            f.control.prepend(prefix);
            f.id = uniqueId(f.id, w.windowName, fieldIds);
            joined.fields.append(f);
        }
        for (ArmingRow a : t.arming) {
            a.control.prepend(prefix);
            a.id = uniqueId(a.id, w.windowName, commandIds);
            joined.arming.append(a);
        }
    }
    return joined;
}

void nameUnder(EditorDescription& window, const QString& name)
{
    const QString prefix = fieldids::slug(name) + u'.';
    for (FieldRow& f : window.fields) {
        QString label = f.label;
        if (label.startsWith(name + u' '))
            label = label.mid(name.size() + 1);
        const QString own = !f.id.isEmpty() ? f.id : fieldids::slug(label.isEmpty() ? f.control : label);
        f.id = prefix + own;
    }
    for (CommandRow& c : window.commands)
        c.id = prefix + (c.id.isEmpty() ? fieldids::slug(c.caption) : c.id);
}
