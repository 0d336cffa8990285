// A Platform double: records every call and answers from scripts, so no test ever
// waits on a modal dialog.
#pragma once

#include "toolkit/platform.h"

#include <QList>
#include <QQueue>
#include <QString>

struct RecordedMessage {
    QString text;
    QString caption;
    MessageIcon icon;
    MessageButtons buttons;
};

struct RecordedOpen {
    QString title;
    QList<FileFilter> filters;
};

class ScriptedPlatform : public Platform {
public:
    ScriptedPlatform() { setPlatform(this); }
    ~ScriptedPlatform() override { setPlatform(nullptr); }

    MessageAnswer messageBox(QWidget*, const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons) override
    {
        messages.append({text, caption, icon, buttons});
        if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel)
            return yesNoAnswers.isEmpty() ? MessageAnswer::No : yesNoAnswers.dequeue();
        // Unsaved edits: unless a test says otherwise they are discarded, as a window that
        // did not ask would have done.
        if (buttons == MessageButtons::SaveDiscardCancel)
            return unsavedAnswers.isEmpty() ? MessageAnswer::Discard : unsavedAnswers.dequeue();
        return MessageAnswer::Ok;
    }
    std::optional<QString> openFileName(QWidget*, const QString& title, const QList<FileFilter>& filters) override
    {
        opens.append({title, filters});
        if (openAnswers.isEmpty())
            return std::nullopt;
        return openAnswers.dequeue();
    }
    std::optional<QString> openFileNameIn(QWidget* owner, const QString& title, const QList<FileFilter>& filters,
                                          const QString& folder) override
    {
        openFolders.append(folder);
        return openFileName(owner, title, filters);
    }
    std::optional<int> choose(QWidget*, const QString& prompt, const QString&, const QStringList& entries) override
    {
        choices.append({prompt, entries});
        if (chooseAnswers.isEmpty())
            return std::nullopt;
        return chooseAnswers.dequeue();
    }
    std::optional<QString> inputBox(QWidget*, const QString& prompt, const QString&, const QString&) override
    {
        inputPrompts.append(prompt);
        if (inputAnswers.isEmpty())
            return std::nullopt;
        return inputAnswers.dequeue();
    }
    void endProgram() override { ++endProgramCalls; }
    void processEvents() override { ++processEventsCalls; if (onProcessEvents) onProcessEvents(); }
    double secondsSinceMidnight() override { return clock.isEmpty() ? 0.0 : (clock.size() > 1 ? clock.dequeue() : clock.head()); }

    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().text; }

    // Answers, consumed in order. An empty openAnswers queue cancels the dialog; a
    // nullopt entry cancels too.
    QQueue<std::optional<QString>> openAnswers;
    QQueue<MessageAnswer> yesNoAnswers;
    QQueue<MessageAnswer> unsavedAnswers; // Save / Discard / Cancel questions
    QList<std::pair<QString, QStringList>> choices; // prompts and entries of choose()
    QQueue<int> chooseAnswers;
    QQueue<std::optional<QString>> inputAnswers;
    QQueue<double> clock;
    std::function<void()> onProcessEvents;

    QList<RecordedMessage> messages;
    QList<RecordedOpen> opens;
    QStringList openFolders; // where each Open dialog started, when the caller chose
    QStringList inputPrompts;
    int endProgramCalls = 0;
    int processEventsCalls = 0;
};
