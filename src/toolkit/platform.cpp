/*
 * Holds the process-wide services object and the Qt implementation of each service. platform()
 * returns the object a test installed with setPlatform, or else a QtPlatform built on first use,
 * so every caller, ShowWarning included, reaches dialogs, the event loop and the clock through one
 * swap point. Each QtPlatform method wraps one modal Qt dialog or one QCoreApplication or QTime
 * call. It turns the dialog's outcome into a MessageAnswer, or into an empty optional when the
 * user cancels.
 */
#include "toolkit/platform.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTime>

namespace {
// Read again on every platform() call, so an install or removal through setPlatform takes effect
// at the very next call.
Platform* g_override = nullptr;
} // namespace

Platform& platform()
{
    // A function-local static: it is built on the first call and kept even while an override is
    // installed, so setPlatform(nullptr) returns to this same object.
    static QtPlatform qtPlatform;
    return g_override ? *g_override : qtPlatform;
}

void setPlatform(Platform* p)
{
    // Only the pointer is stored: the caller keeps p alive while it is installed and removes it
    // before destroying it.
    g_override = p;
}


void ShowWarning(const QString& title, const QString& message)
{
    // No owner widget, so the box has no parent window; an empty title still gets the program
    // title inside messageBox.
    platform().messageBox(nullptr, message, title, MessageIcon::Exclamation, MessageButtons::Ok);
}

MessageAnswer QtPlatform::messageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon,
                                     MessageButtons buttons)
{
    // A local box run with exec(), so the call blocks until the user answers and the box is
    // destroyed on return.
    QMessageBox box(owner);
    box.setWindowTitle(caption.isEmpty() ? programTitle() : caption);
    // Message texts of the editors end lines with CR, LF or CR LF.
    QString shown = text;
    // CR LF pairs must be replaced first, or each would become two line breaks; for example
    // "a\r\nb\rc" becomes "a\nb\nc".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    box.setText(shown);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    // Ok falls out of this switch into the one-button code after it; every other case returns
    // inside the switch.
    case MessageButtons::Ok: break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Any result other than Yes is reported as No.
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Esc answers Cancel.
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        // Any other outcome of the box counts as Cancel.
        default: return MessageAnswer::Cancel;
        }
    case MessageButtons::SaveDiscardCancel:
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Enter picks Save, the choice that keeps the edits.
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Save: return MessageAnswer::Save;
        case QMessageBox::Discard: return MessageAnswer::Discard;
        default: return MessageAnswer::Cancel;
        }
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

std::optional<QString> QtPlatform::openFileName(QWidget* owner, const QString& title,
                                                const QList<FileFilter>& filters)
{
    // The dialog starts in the user's home folder.
    return openFileNameIn(owner, title, filters, QDir::homePath());
}

std::optional<QString> QtPlatform::openFileNameIn(QWidget* owner, const QString& title,
                                                  const QList<FileFilter>& filters, const QString& folder)
{
    QStringList filterTexts;
    for (const FileFilter& f : filters) {
        // Qt takes the patterns from the last parentheses of an entry, so they are appended
        // after the description; "*.*" becomes "*" to match names without a dot too.
        QString patterns = f.pattern;
        // Qt separates the patterns of one filter with spaces, so "*.zst;*.zs1" becomes "*.zst
        // *.zs1".
        patterns.replace(u';', u' ');
        if (patterns == QStringLiteral("*.*"))
            patterns = QStringLiteral("*");
        // For example a description "All Files" with pattern "*.*" gives "All Files (*)".
        filterTexts << QStringLiteral("%1 (%2)").arg(f.description, patterns);
    }
    QFileDialog dialog(owner, title, folder);
    // The descriptions already name their patterns ("Zsnes Savestates (*.zst)"); the
    // patterns Qt filters by stay out of sight.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Only an existing file can be accepted, so a typed name of a missing file is never returned.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filterTexts);
    // A cancelled dialog, or an accepted one with no file selected, yields nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<int> QtPlatform::choose(QWidget* owner, const QString& prompt, const QString& title,
                                      const QStringList& entries)
{
    bool ok = false;
    // A non-editable list that starts at entry 0, so an accepted answer is one of the entries; ok
    // stays false when the user cancels.
    const QString chosen = QInputDialog::getItem(owner, title.isEmpty() ? programTitle() : title, prompt, entries, 0,
                                                 false, &ok);
    if (!ok)
        return std::nullopt;
    // The index is found by searching for the chosen text, so with duplicate entries the first
    // one's index is returned; a text that is not found yields nothing.
    const qsizetype index = entries.indexOf(chosen);
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

std::optional<QString> QtPlatform::inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                            const QString& initial)
{
    bool ok = false;
    // The box starts filled with initial; cancelling yields nothing, while an accepted empty box
    // yields an empty string.
    const QString text = QInputDialog::getText(owner, title.isEmpty() ? programTitle() : title, prompt,
                                               QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

// The call itself returns to its caller; the event loop stops with status 0 once control gets back
// to it.
void QtPlatform::endProgram()
{
    // exit() leaves the event loop without sending close events, so no window writes
    // its settings file.
    QCoreApplication::exit(0);
}

void QtPlatform::processEvents()
{
    // Runs the events already pending once and does not wait for new ones; Pause calls it on each
    // turn of its loop.
    QCoreApplication::processEvents();
}

double QtPlatform::secondsSinceMidnight()
{
    // For example 13:00:00.250 gives 46800.25; the value falls back to 0 after midnight.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}
