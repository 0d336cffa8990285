// The scaffolding every editor test shares: a scripted platform, a temporary folder that
// also holds the settings files, opening a window on a savestate written there, and the
// check that the launcher opens an editor whose unchanged save is byte-identical.
#pragma once

#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/scriptedplatform.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"
#include "core/settings.h"

#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

// One box of a whole-file offset check: the value typed and where its bytes must land.
struct BoxAt {
    QString control;
    QString label; // the caption beside the box; not checked when empty
    int page;      // the tab the box stands on; not checked when negative
    qint64 offset;
    int width;     // 1, 2 or 4 bytes, low byte first
    qint64 value;
};

class EditorFixture {
public:
    // settingsFile is the name the editor remembers its savestate under.
    explicit EditorFixture(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}

    // Call from the test's init() and cleanup().
    void init()
    {
        platform_ = std::make_unique<ScriptedPlatform>();
        dir_ = std::make_unique<QTemporaryDir>();
        settings::setFolderForTesting(dir_->path());
    }
    void cleanup()
    {
        settings::setFolderForTesting({});
        platform_.reset();
    }

    ScriptedPlatform& platform() { return *platform_; }
    QTemporaryDir& dir() { return *dir_; }
    // The savestate the last open() wrote (or the one set by the test).
    QString file;

    // Writes the savestate into the temporary folder, points the editor's settings file at
    // it and builds the window, which loads it on start-up.
    std::unique_ptr<EditorWindow> open(const EditorDescription& description, const QByteArray& bytes, const QString& fileName)
    {
        file = write(fileName, bytes);
        return openExisting(description);
    }

    // Points the editor's settings file at the current file and builds the window.
    std::unique_ptr<EditorWindow> openExisting(const EditorDescription& description)
    {
        remember(file);
        return std::make_unique<EditorWindow>(description);
    }

    // Points the editor's settings file at path, for the window built next.
    void remember(const QString& path) { settings::writeLine(settingsFile_, path); }

    QString write(const QString& fileName, const QByteArray& bytes) { return fixtures::writeFile(*dir_, fileName, bytes); }

    // The launcher builds the window registered as registryName; it carries that name and
    // title, shows the savestate (probe checks a box or two), and saving it unchanged
    // leaves path byte-identical with a single "Saved!" under savedCaption.
    void expectLauncherOpensItUnchanged(const QString& registryName, const QString& title, const std::function<void(EditorWindow&)>& probe,
                                        const QString& path, const QByteArray& expected, const QString& savedCaption)
    {
        std::unique_ptr<QWidget> widget(registry::create(registryName));
        auto* editor = qobject_cast<EditorWindow*>(widget.get());
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), registryName);
        QCOMPARE(editor->windowTitle(), title);
        probe(*editor);
        if (QTest::currentTestFailed())
            return;
        expectUnchangedSave(*editor, path, expected, savedCaption);
    }

    // Saving without a change leaves path byte-identical and says "Saved!" once.
    void expectUnchangedSave(EditorWindow& editor, const QString& path, const QByteArray& expected, const QString& savedCaption)
    {
        QVERIFY(editor.save());
        QCOMPARE(fixtures::readFile(path), expected);
        QCOMPARE(platform_->messages.size(), 1);
        QCOMPARE(platform_->lastMessage(), QStringLiteral("Saved!"));
        QCOMPARE(platform_->messages.last().caption, savedCaption);
    }

    // Checks each box's caption and tab, gives it its value, and saves once: the file must
    // be expected with exactly those bytes changed. Cancel then shows every value again.
    void expectBoxesLandAtOffsets(EditorWindow& w, const QList<BoxAt>& boxes, QByteArray expected)
    {
        const auto labels = w.findChildren<QLabel*>();
        for (const BoxAt& b : boxes) {
            QWidget* box = w.control(b.control);
            QVERIFY2(box, qPrintable(b.control));
            if (b.page >= 0)
                QVERIFY2(w.page(b.page)->isAncestorOf(box), qPrintable(b.control));
            if (!b.label.isEmpty()) {
                const auto row = std::find_if(w.description().fields.begin(), w.description().fields.end(),
                                              [&](const FieldRow& f) { return f.control == b.control; });
                QVERIFY2(row != w.description().fields.end() && row->label == b.label, qPrintable(b.label));
                QVERIFY2(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == box && l->text() == b.label; }),
                         qPrintable(b.label));
            }
            w.setFieldText(b.control, QString::number(b.value));
            if (b.width == 1)
                bytes::writeByte(expected, b.offset, quint8(b.value));
            else if (b.width == 2)
                bytes::writeWord(expected, b.offset, quint16(b.value));
            else
                bytes::writeLong(expected, b.offset, quint32(b.value));
        }
        QVERIFY(w.save());
        const QByteArray after = fixtures::readFile(file);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        w.cancel();
        for (const BoxAt& b : boxes)
            QCOMPARE(w.fieldText(b.control), QString::number(b.value));
    }

    // Clears the box, types text into it key by key, and returns what the box then shows.
    static QString typeInto(EditorWindow& w, const QString& box, const QString& text)
    {
        auto* edit = w.controlAs<QLineEdit>(box);
        if (!edit)
            return QStringLiteral("<no box %1>").arg(box);
        edit->clear();
        QTest::keyClicks(edit, text);
        return edit->text();
    }

    // A probe for the launcher check: the box shows something.
    static std::function<void(EditorWindow&)> shows(const QString& box)
    {
        return [box](EditorWindow& w) { QVERIFY2(!w.fieldText(box).isEmpty(), qPrintable(box)); };
    }

private:
    QString settingsFile_;
    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<QTemporaryDir> dir_;
};
