// Desktop conveniences the editor window adds around its controls: the changed-field
// mark, range tooltips, tab switching from the keyboard, aligned label columns and the
// look of read-only boxes. Nothing here knows a game; the editor window applies them to
// whatever its description built.
#pragma once

#include "core/fieldtable.h"

#include <QList>
#include <QString>

class QTabWidget;
class QWidget;

namespace comforts {

// The range tooltip of a numeric box: its typing maximum where it has one, else what its
// bytes can hold ("From 0 to 999.").
QString rangeTip(const FieldRow& field);
// The tooltip of a box showing a stored value above its typing maximum.
QString aboveMaximumTip(const FieldRow& field, const QString& shown);

// Marks a field's control as differing from the file (or clears the mark): a bold,
// italic font and a base tinted towards the palette's highlight, so the mark follows the
// theme and does not rest on colour alone. The control's "changed" property tells tests.
void markChanged(QWidget* control, bool changed);

// Ctrl+Tab / Ctrl+PgDown and Ctrl+Shift+Tab / Ctrl+PgUp switch tabs from anywhere in window.
void addTabKeys(QWidget* window, QTabWidget* tabs);

// Gives column 0 of every page's grid the width of the widest, so boxes keep their place
// when the tab changes.
void alignLabelColumns(const QList<QWidget*>& pages);

// Read-only line edits below root take the window's background, like a label.
void lookReadOnly(QWidget* root);

// The first control of a page that takes the keyboard focus and can be edited, in grid
// order.
QWidget* firstField(QWidget* page);

// A window larger than its screen's available area (a tall editor on a small screen or at
// a large scale) is shrunk to fit, and body, the part of its layout that holds the pages,
// moves into a scroll area in its place, so the buttons and the status bar stay in view.
// A window that fits is left as it is.
void fitToScreen(QWidget& window, QWidget* body);

} // namespace comforts
