#pragma once

#include "core/codecs.h"
#include "core/editordescription.h"

#include <QString>
#include <memory>

// Ogre Battle, ZSNES savestates: the unit roster, split over two windows of 49 units
// each (OgreBattle: units shown as 1 to 48; OgreBattle2: 49 to 96), one unit in view at
// a time.
EditorDescription ogreBattleDescription();
EditorDescription ogreBattle2Description();

namespace ogrebattle {

// The 97 named class codes, in code order.
std::shared_ptr<const NameTable> classes();
// The class name of a code, or the code's decimal number when it has none.
QString GetClass(int code);
// The code of a class name, or the number the text holds; nothing for any other text.
std::optional<int> SaveClass(const QString& text);

// A unit page's control: "<base>(<page>)".
QString element(const char* base, int page);

// The Other Stuff item of a window that switches to its other window.
struct Switch {
    QString item;
    QString caption;
    QString otherWindow;
};
Switch switchOf(const QString& window);

} // namespace ogrebattle
