/*
 * Derives command-line ids from labels, page names and captions: slug makes the text form, unique
 * settles clashes within one set of names, and assign fills each empty id in row order for
 * findField and findArming to look up by exact match. Fields and arming commands keep separate
 * name sets, so one id may name both.
 */
#include "core/fieldids.h"

#include <QSet>

#include <algorithm>

namespace fieldids {

QString slug(const QString& text)
{
    // Accents go with the decomposition: "é" is "e" and a combining mark.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    // A run of dropped characters becomes one hyphen, written only before a later kept character,
    // so " Max HP! " gives "max-hp" with no leading or trailing "-".
    QString out;
    bool gap = false;
    for (QChar c : decomposed) {
        if (c.isMark())
            continue;
        if (c.isLetterOrNumber() && c.unicode() < 0x80) {
            if (gap && !out.isEmpty())
                out += u'-';
            out += c.toLower();
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

namespace {

// With base "hp" taken and control "Text3", this tries "hp.text3", then "hp.text3-2" and upward
// until free; an empty wanted uses the control's slug as base.
QString unique(const QString& wanted, const QString& control, QSet<QString>& taken)
{
    const QString base = wanted.isEmpty() ? slug(control) : wanted;
    QString id = base;
    if (taken.contains(id))
        id = base + u'.' + slug(control);
    for (int n = 2; taken.contains(id); ++n)
        id = base + u'.' + slug(control) + u'-' + QString::number(n);
    taken.insert(id);
    return id;
}

} // namespace

void assign(FieldTable& table, const QStringList& pageNames)
{
    const bool unnamed = std::any_of(table.fields.cbegin(), table.fields.cend(),
                                     [](const FieldRow& f) { return f.id.isEmpty(); });
    // Explicit ids are taken before any is derived, so no derived id takes one set on a later row.
    QSet<QString> taken;
    for (qsizetype i = 0; unnamed && i < table.fields.size(); ++i)
        if (!table.fields.at(i).id.isEmpty())
            taken.insert(table.fields.at(i).id);
    // Rows that all have their ids keep sharing the description's list.
    for (qsizetype i = 0; unnamed && i < table.fields.size(); ++i) {
        if (!table.fields.at(i).id.isEmpty())
            continue;
        FieldRow& f = table.fields[i];
        QString label = f.label;
        QString prefix;
        const QString page = f.page > 0 ? pageNames.value(f.page) : QString();
        if (!page.isEmpty()) {
            prefix = slug(page) + u'.';
            if (label.startsWith(page + u' '))
                label = label.mid(page.size() + 1);
        }
        // A label with no slug falls back on the control's name.
        const QString base = slug(label);
        f.id = unique(base.isEmpty() ? QString() : prefix + base, f.control, taken);
    }
    QSet<QString> commands;
    for (ArmingRow& a : table.arming) {
        if (a.id.isEmpty())
            a.id = unique(slug(a.caption), a.control, commands);
        else
            commands.insert(a.id);
    }
}

// The pointer lies in table's list and holds only while that list is unchanged; nullptr when no
// row has id.
const FieldRow* findField(const FieldTable& table, const QString& id)
{
    for (const FieldRow& f : table.fields)
        if (f.id == id)
            return &f;
    return nullptr;
}

const ArmingRow* findArming(const FieldTable& table, const QString& id)
{
    for (const ArmingRow& a : table.arming)
        if (a.id == id)
            return &a;
    return nullptr;
}

} // namespace fieldids
