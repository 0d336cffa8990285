// The platform services the editors use: message boxes, the Open dialog, the input box,
// ending the program, letting pending events run, and the time of day. Everything goes
// through one replaceable object so tests can script every answer and never block on a
// modal dialog.
#pragma once

#include "core/notices.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

enum class MessageButtons {
    Ok,
    YesNo,
    YesNoCancel,
    SaveDiscardCancel, // before edits would be lost: Save, Don't Save, Cancel
};
enum class MessageAnswer { Ok, Yes, No, Cancel, Save, Discard };

class Platform {
public:
    virtual ~Platform() = default;

    // caption empty: the program's title "Quillbyte!".
    virtual MessageAnswer messageBox(QWidget* owner, const QString& text, const QString& caption,
                                     MessageIcon icon, MessageButtons buttons) = 0;
    // Returns the chosen path, or nothing when the user cancels.
    virtual std::optional<QString> openFileName(QWidget* owner, const QString& title,
                                                const QList<FileFilter>& filters) = 0;
    // The Open dialog, starting in folder; implementations without a folder of their own
    // ask openFileName.
    virtual std::optional<QString> openFileNameIn(QWidget* owner, const QString& title,
                                                  const QList<FileFilter>& filters, const QString& folder)
    {
        (void)folder;
        return openFileName(owner, title, filters);
    }
    virtual std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                            const QString& initial) = 0;
    // A short list to pick one entry from; its index, or nothing when the user cancels.
    virtual std::optional<int> choose(QWidget* owner, const QString& prompt, const QString& title,
                                      const QStringList& entries) = 0;
    // Ends the program at once: no window is asked to close.
    virtual void endProgram() = 0;
    virtual void processEvents() = 0;
    virtual double secondsSinceMidnight() = 0;
};

// The services in force; the Qt implementation unless a test installed another.
Platform& platform();
// Installs p (not owned); nullptr restores the Qt implementation.
void setPlatform(Platform* p);


// A message box with the exclamation icon and one OK button.
void ShowWarning(const QString& title, const QString& message);

// The Qt implementation.
class QtPlatform : public Platform {
public:
    MessageAnswer messageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    std::optional<QString> openFileName(QWidget* owner, const QString& title,
                                        const QList<FileFilter>& filters) override;
    std::optional<QString> openFileNameIn(QWidget* owner, const QString& title, const QList<FileFilter>& filters,
                                          const QString& folder) override;
    std::optional<QString> inputBox(QWidget* owner, const QString& prompt, const QString& title,
                                    const QString& initial) override;
    std::optional<int> choose(QWidget* owner, const QString& prompt, const QString& title,
                              const QStringList& entries) override;
    void endProgram() override;
    void processEvents() override;
    double secondsSinceMidnight() override;
};
