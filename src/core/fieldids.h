// Command-line names of fields and arming commands. They are derived once from the field
// table (labels, captions, the page a field stands on), so they read like the window:
// "money", "chrono.max-hp", "all-max-out-items". A row may set its own id instead.
#pragma once

#include "core/fieldtable.h"

#include <QString>
#include <QStringList>

namespace fieldids {

// Lower case letters and digits, other runs as "-": "Max HP" gives "max-hp", "Pokémon"
// gives "pokemon".
QString slug(const QString& text);

// Fills every empty id. A field on a page other than the first is named
// "<page>.<label>", with the page's name dropped from the label's start ("Chrono HP" on
// the page "Chrono" gives "chrono.hp"). A name already taken by an earlier row gets
// ".<control>" appended, so rows added later never rename earlier ones.
void assign(FieldTable& table, const QStringList& pageNames);

const FieldRow* findField(const FieldTable& table, const QString& id);
const ArmingRow* findArming(const FieldTable& table, const QString& id);

} // namespace fieldids
