// A save from a window: when the file changed on disk since it was read, the user is asked
// whether the window's edits go onto the file as it is now (Yes) or nothing is written (No).
// And the question before edits would be lost.
#pragma once

#include "core/session.h"
#include "toolkit/platform.h"

#include <QString>
#include <functional>

class QWidget;

// The session's save, asking first when the file changed since it was read. A No leaves the
// Changed result, whose message says nothing was written.
EditSession::SaveResult saveAskingIfChanged(EditSession& session, bool backup, QWidget* owner, const QString& caption);

// "Save your changes to "NAME"?" with Save, Discard and Cancel, asked when a window with
// edits the file does not hold would close or the program would end. True when the window
// may go: Discard, or Save and save() succeeded (a failed save has said why itself).
bool askToSaveChanges(QWidget* owner, const QString& fileName, const QString& caption,
                      const std::function<bool()>& save);

// A window that may hold edits its file does not.
class HoldsEdits {
public:
    virtual ~HoldsEdits() = default;
    // Asks Save / Discard / Cancel while it holds such edits; false when the user chose to
    // stay (or a save failed).
    virtual bool settleUnsavedEdits() = 0;
    // Closing already (its question is behind it).
    virtual bool isClosing() const { return false; }
};

// Before the program ends: every open window that holds edits asks, first first; false as
// soon as one is to stay.
bool settleEveryWindow(HoldsEdits& first);
