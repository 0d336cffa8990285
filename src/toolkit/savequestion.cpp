/*
 * Wraps EditSession saves and the closing of windows in questions asked through
 * platform().messageBox, so tests can script the answers. saveAskingIfChanged saves once, and only
 * on a Changed status does it ask and then save again with Apply. askToSaveChanges asks Save,
 * Discard or Cancel for one window. settleEveryWindow has each open HoldsEdits window settle in
 * turn.
 */
#include "toolkit/savequestion.h"

#include "toolkit/platform.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

EditSession::SaveResult saveAskingIfChanged(EditSession& session, bool backup, QWidget* owner, const QString& caption)
{
    // A first save with the session's default handling; only a Changed status leads to the
    // question.
    EditSession::SaveResult result = session.save(backup);
    if (result.status != EditSession::SaveResult::Status::Changed)
        return result;
    const MessageAnswer answer = platform().messageBox(
        owner, result.message + QStringLiteral("\n\nApply your changes to the file as it is now?"), caption,
        MessageIcon::Exclamation, MessageButtons::YesNo);
    // No, or any answer other than Yes, returns the first result unchanged.
    if (answer != MessageAnswer::Yes)
        return result;
    EditSession::SaveResult applied = session.save(backup, EditSession::IfFileChanged::Apply);
    // Changed again while this save ran: a failure to report, not the answer No.
    if (applied.status == EditSession::SaveResult::Status::Changed)
        applied.status = EditSession::SaveResult::Status::Failed;
    return applied;
}

bool askToSaveChanges(QWidget* owner, const QString& fileName, const QString& caption,
                      const std::function<bool()>& save)
{
    const MessageAnswer answer = platform().messageBox(
        owner,
        QStringLiteral("Save your changes to \"%1\"?\n\nIf you do not save them, they are lost.")
            .arg(QFileInfo(fileName).fileName()),
        caption, MessageIcon::Exclamation, MessageButtons::SaveDiscardCancel);
    if (answer == MessageAnswer::Cancel)
        return false;
    // Discard returns true without saving; Save returns whatever save() reports.
    return answer != MessageAnswer::Save || save();
}

bool settleEveryWindow(HoldsEdits& first)
{
    // first is asked before any other window whatever its place among the top-level widgets, and
    // it is left out of the scan so it is not asked twice.
    QList<HoldsEdits*> open = {&first};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* other = dynamic_cast<HoldsEdits*>(w); other && other != &first && !other->isClosing())
            open << other;
    for (HoldsEdits* w : open)
        if (!w->settleUnsavedEdits())
            return false;
    return true;
}
