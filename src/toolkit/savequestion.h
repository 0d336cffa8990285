// A save from a window: when the file changed on disk since it was read, the user is asked
// whether the window's edits go onto the file as it is now (Yes) or nothing is written (No).
#pragma once

#include "core/session.h"

#include <QString>

class QWidget;

// The session's save, asking first when the file changed since it was read. A No leaves the
// Changed result, whose message says nothing was written.
EditSession::SaveResult saveAskingIfChanged(EditSession& session, bool backup, QWidget* owner, const QString& caption);
