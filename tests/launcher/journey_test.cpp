// A user's path through the program, with real windows and key events: the launcher's
// menu opens an editor, which loads the remembered file; typing is clamped; an armed fill
// and Save write the file; Cancel restores; closing brings a fresh launcher back.
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/scriptedplatform.h"
#include "core/settings.h"
#include "toolkit/windows.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include "support/testmain.h"

namespace {

// Returns the first top-level widget with this object name that is also visible, or nullptr. The
// visibility check means a window that was closed but not yet deleted counts as gone.
QWidget* visibleTopLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void settle()
{
    // Handles pending events first, so closes and shows queued by a click have run before
    // deletions are delivered.
    QCoreApplication::processEvents();
    // processEvents alone does not deliver deleteLater requests outside a running event loop, so
    // deferred deletions are sent explicitly here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A second pass handles whatever the deletions and newly shown windows posted, such as a fresh
    // launcher appearing.
    QCoreApplication::processEvents();
}

} // namespace

class JourneyTest : public QObject {
    Q_OBJECT

private slots:
    // Registers the windows once for the whole case, before any row's launcher looks them up by
    // name.
    void initTestCase() { registry::install(); }

    void editorFromTheLauncherAndBack_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("settingsFile");
        QTest::addColumn<qint64>("fieldOffset"); // the byte field typed into
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("clamped");
        QTest::addColumn<QString>("arm");
        QTest::addColumn<qint64>("fillOffset"); // a byte the armed fill sets
        QTest::addColumn<int>("fillValue");
        QTest::addColumn<QString>("saveButton");
        QTest::addColumn<QString>("cancelButton");
        QTest::addColumn<QString>("savedCaption");
        // Chrono Trigger: the byte at 0x10C65 is typed into, and the Limit clamps "250" to "200".
        // Command4 arms a fill that sets the byte at 0x344A to 0xFF.
        QTest::newRow("Chrono Trigger")
            << "MenuEditorsSuperNintendoChronoTrigger" << "CTrigger" << "Tamsk-ChronoTriggerSaveGameEditor.cfg"
            << qint64(0x10C65) << "Text2" << "250" << "200" << "Command4" << qint64(0x344A) << 0xFF << "Command1"
            << "Command2" << "Chrono Trigger";
        // Pokémon: typing "150" is clamped to "99", and the armed fill sets the byte at 0x3416 to
        // 0xFF.
        QTest::newRow("Pokemon") << "MenuEditorsGameBoyPokemon" << "Pokemon" << "Tamsk-Pok\u00e9mon.cfg" << qint64(0x3112)
                                 << "Text1" << "150" << "99" << "Command4" << qint64(0x3416) << 0xFF << "Command2"
                                 << "Command3" << "Pok\u00e9mon";
    }
    void editorFromTheLauncherAndBack()
    {
        QFETCH(QString, menuItem);
        QFETCH(QString, window);
        QFETCH(QString, settingsFile);
        QFETCH(qint64, fieldOffset);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, clamped);
        QFETCH(QString, arm);
        QFETCH(qint64, fillOffset);
        QFETCH(int, fillValue);
        QFETCH(QString, saveButton);
        QFETCH(QString, cancelButton);
        QFETCH(QString, savedCaption);

        ScriptedPlatform platform;
        QTemporaryDir dir;
        // Settings files go to a temporary folder, so nothing outside the test is read or written.
        // The folder is unset again at the end of the row.
        settings::setFolderForTesting(dir.path());
        // 0x11000 bytes covers every offset in both rows, the highest being 0x10C65. The field
        // byte is set to 7 so that the start-up load can be seen in the box.
        QByteArray original = fixtures::patterned(0x11000);
        original[fieldOffset] = char(7);
        const QString file = fixtures::writeFile(dir, QStringLiteral("state.sav"), original);
        // The editor reads this settings file on opening and loads the file named there.
        settings::writeLine(settingsFile, file);

        QWidget* launcher = windows::showLauncher();
        QVERIFY(launcher);
        auto* entry = launcher->findChild<QAction*>(menuItem);
        QVERIFY(entry && entry->isEnabled());
        entry->trigger();
        settle();
        // Opening an editor from the menu must hide the launcher form1.
        QVERIFY(!visibleTopLevel(QStringLiteral("form1")));
        QWidget* editor = visibleTopLevel(window);
        QVERIFY(editor);

        // Start-up load from the settings file.
        auto* box = editor->findChild<QLineEdit*>(field);
        QCOMPARE(box->text(), QStringLiteral("7"));

        // Typing with Limit on.
        box->selectAll();
        // Clearing the selection first makes the typed digits replace the old "7" rather than
        // append to it.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);
        QCOMPARE(box->text(), clamped);

        // An armed fill and Save.
        editor->findChild<QPushButton*>(arm)->click();
        editor->findChild<QPushButton*>(saveButton)->click();
        QCOMPARE(platform.lastMessage(), QStringLiteral("Saved!"));
        QCOMPARE(platform.messages.last().caption, savedCaption);
        QByteArray saved = fixtures::readFile(file);
        // The saved byte equals the clamped number, so the clamp reached the file and not only the
        // box.
        QCOMPARE(quint8(saved[fieldOffset]), quint8(clamped.toInt()));
        QCOMPARE(int(quint8(saved[fillOffset])), fillValue);

        // Cancel throws away an unsaved edit.
        box->selectAll();
        // Typing over the selection replaces the saved value with an unsaved "3", which Cancel
        // must undo.
        QTest::keyClicks(box, QStringLiteral("3"));
        editor->findChild<QPushButton*>(cancelButton)->click();
        QCOMPARE(box->text(), clamped);

        // Closing writes the settings file and shows a fresh launcher.
        editor->close();
        settle();
        QVERIFY(!visibleTopLevel(window));
        QWidget* again = visibleTopLevel(QStringLiteral("form1"));
        QVERIFY(again);
        // After closing, the settings file still names the file that was opened.
        QCOMPARE(settings::readLine(settingsFile), std::optional<QString>(file));
        QCOMPARE(platform.endProgramCalls, 0);
        // Closes the fresh launcher so that no visible window is left over for the next row.
        again->close();
        settle();
        settings::setFolderForTesting({});
    }
};

QB_TEST(JourneyTest)
#include "journey_test.moc"
