// "quillbyte open GAME [FILE]": the editor's window, as the launcher would open it, loaded
// with FILE as Load would.
#include "cli/commandline.h"
#include "editors/catalogue.h"
#include "launcher/openwindow.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/scriptedplatform.h"
#include "core/settings.h"
#include "toolkit/editorwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextStream>
#include <QtTest>
#include "support/testmain.h"

class OpenTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    static int open(const QStringList& args, QString* err)
    {
        QTextStream e(err);
        return cli::open(QStringList{QStringLiteral("quillbyte"), QStringLiteral("open")} + args, e);
    }

    static void closeAll()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        settings::setFolderForTesting(dir_.path());
        registry::install();
    }
    void cleanup()
    {
        closeAll(); // an editor closing brings the launcher back
        closeAll();
    }

    void opensTheEditorOnTheFile()
    {
        ScriptedPlatform platform;
        QByteArray bytes = fixtures::patterned(0x10C70);
        bytes[0x10C65] = char(150);
        const QString file = fixtures::writeFile(dir_, QStringLiteral("ct.zst"), bytes);
        QString err;
        QCOMPARE(open({QStringLiteral("chrono-trigger"), file}, &err), cli::kOk);
        auto* w = qobject_cast<EditorWindow*>(QApplication::activeWindow());
        if (!w)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == u"CTrigger" && top->isVisible())
                    w = qobject_cast<EditorWindow*>(top);
        QVERIFY(w);
        QCOMPARE(w->fileName(), file);
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("150"));
        QVERIFY(platform.messages.isEmpty());
    }

    // The remembered file is not read first: no box about it, whether it is short or gone,
    // and the status bar names FILE.
    void opensOnTheFileWithoutReadingTheRememberedOne_data()
    {
        QTest::addColumn<bool>("rememberedExists");
        QTest::newRow("remembered file short") << true;
        QTest::newRow("remembered file gone") << false;
    }
    void opensOnTheFileWithoutReadingTheRememberedOne()
    {
        QFETCH(bool, rememberedExists);
        ScriptedPlatform platform;
        const QString remembered = dir_.filePath(QStringLiteral("old.zst"));
        QFile::remove(remembered);
        if (rememberedExists)
            fixtures::writeFile(dir_, QStringLiteral("old.zst"), QByteArray(16, '\x01'));
        settings::writeLine(QStringLiteral("Tamsk-ChronoTriggerSaveGameEditor.cfg"), remembered);
        const QString file = fixtures::writeFile(dir_, QStringLiteral("new.zst"), fixtures::patterned(0x10C70));
        QString err;
        QCOMPARE(open({QStringLiteral("chrono-trigger"), file}, &err), cli::kOk);
        EditorWindow* w = EditorWindow::findOpen(QStringLiteral("CTrigger"));
        QVERIFY(w);
        QVERIFY2(platform.messages.isEmpty(), qPrintable(platform.messages.value(0).text));
        QVERIFY2(w->statusFileText().contains(file), qPrintable(w->statusFileText()));
    }

    // PaintBrawl edits the file named too, not the game's own.
    void paintBrawlOpensTheFileNamed()
    {
        ScriptedPlatform platform;
        QByteArray bytes(0x300, '\0');
        bytes[0xB9 + 4] = char(7); // player 1, skill 1
        const QString file = fixtures::writeFile(dir_, QStringLiteral("Player.dat"), bytes);
        QString err;
        QCOMPARE(open({QStringLiteral("paintbrawl"), file}, &err), cli::kOk);
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"PaintBrawl" && top->isVisible())
                w = top;
        QVERIFY(w);
        auto* skill = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(skill);
        QCOMPARE(skill->text(), QStringLiteral("7"));
    }

    // Files named without a command (the desktop's "Open With"): the editors that open such
    // a file are offered in a short list, the one chosen opens on the file; a kind no editor
    // knows is said so, and the launcher shows.
    void filesOpenInTheEditorChosen()
    {
        ScriptedPlatform platform;
        QByteArray bytes = fixtures::patterned(0x10C70);
        bytes[0x10C65] = char(150);
        const QString file = fixtures::writeFile(dir_, QStringLiteral("ct.zst"), bytes);
        const QString odd = fixtures::writeFile(dir_, QStringLiteral("notes.xyz"), "hello");
        const QList<const catalogue::FileEditor*> fit = catalogue::editorsFor(file);
        const auto it = std::find_if(fit.begin(), fit.end(), [](const catalogue::FileEditor* e) { return e->id == u"chrono-trigger"; });
        QVERIFY(it != fit.end());
        const int chrono = int(it - fit.begin());
        QVERIFY(catalogue::editorsFor(file).size() > 1);
        platform.chooseAnswers.enqueue(chrono);
        QString err;
        QTextStream e(&err);
        QCOMPARE(cli::openFiles({QStringLiteral("quillbyte"), file, odd}, e), cli::kOk);
        QCOMPARE(platform.choices.size(), 1);
        QVERIFY(platform.choices.first().second.contains(QStringLiteral("Chrono Trigger (Super Nintendo)")));
        EditorWindow* w = EditorWindow::findOpen(QStringLiteral("CTrigger"));
        QVERIFY(w);
        QCOMPARE(w->fileName(), file);
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("150"));
        QCOMPARE(platform.messages.size(), 1);
        QVERIFY(platform.messages.first().text.contains(QStringLiteral("notes.xyz")));
        // A kind one editor opens needs no question: its window opens at once.
        QCOMPARE(catalogue::editorsFor(dir_.filePath(QStringLiteral("Player.dat"))).size(), 1);
    }

    void unknownGamesAndExtraArgumentsAreUsageErrors()
    {
        QString err;
        QCOMPARE(open({QStringLiteral("zelda-9")}, &err), cli::kUsage);
        QVERIFY(err.contains(QStringLiteral("zelda-9")));
        QCOMPARE(open({}, &err), cli::kUsage);
        QCOMPARE(open({QStringLiteral("pokemon"), QStringLiteral("a"), QStringLiteral("b")}, &err), cli::kUsage);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
    }
};

QB_TEST(OpenTest)
#include "open_test.moc"
