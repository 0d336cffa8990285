// "quillbyte open GAME [FILE]": the editor's window, as the launcher would open it, loaded
// with FILE as Load would.
#include "cli/commandline.h"
#include "launcher/openwindow.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/scriptedplatform.h"
#include "core/settings.h"
#include "toolkit/editorwindow.h"

#include <QApplication>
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
