// Every row of the catalogue, with no line of its own here: its windows are registered
// and open, its launcher entry opens its first window, and the window on a sample file
// shows each field as the command line's show does.
#include "cli/commandline.h"
#include "editors/catalogue.h"
#include "launcher/launcherwindow.h"
#include "launcher/registry.h"
#include "toolkit/windowparts.h"
#include "support/clirun.h"
#include "support/editorfixture.h"
#include "support/samplefiles.h"
#include "toolkit/editorwindow.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include "support/testmain.h"

class CatalogueTest : public QObject {
    Q_OBJECT

    EditorFixture f_{QString()}; // no editor's settings file of its own

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void rows_data()
    {
        QTest::addColumn<int>("row");
        const QList<catalogue::Row>& rows = catalogue::rows();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].game)) << i;
    }

    // Each described window of an editor is registered under its designer name and builds
    // a window of that name, as does its main window; the launcher entry (if any) opens the
    // main window; an editor of a file is listed for the command line with that window.
    void everyWindowOpens_data() { rows_data(); }
    void everyWindowOpens()
    {
        QFETCH(int, row);
        const catalogue::Row& r = catalogue::rows()[row];
        const EditorSpec& e = catalogue::specs()[row];
        QVERIFY(!e.mainWindow.isEmpty());
        QStringList names = {e.mainWindow};
        for (const DescribedWindow& d : e.windows)
            names << d.name;
        for (const QString& name : names) {
            QVERIFY2(registry::has(name), qPrintable(name));
            std::unique_ptr<QWidget> w(registry::create(name));
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(w->objectName(), name);
        }
        if (r.menu) {
            const auto menu = launcherMenuRows();
            const auto item = std::find_if(menu.begin(), menu.end(),
                                           [&](const LauncherMenuRow& m) { return m.name == r.menu->name; });
            QVERIFY2(item != menu.end(), qPrintable(r.menu->name));
            QCOMPARE(item->caption, r.menu->caption);
            QCOMPARE(item->opens, e.mainWindow);
        }
        if (!r.id.isEmpty()) {
            const catalogue::FileEditor* f = catalogue::findFileEditor(r.id);
            QVERIFY2(f, qPrintable(r.id));
            QCOMPARE(f->window, e.mainWindow);
            QCOMPARE(f->game, r.game);
        }
    }

    // The windows games build themselves open under their names too.
    void everyOwnWindowOpens()
    {
        QVERIFY(!windowparts::windows().empty());
        for (const auto& [name, factory] : windowparts::windows()) {
            QVERIFY2(registry::has(name), qPrintable(name));
            std::unique_ptr<QWidget> w(registry::create(name));
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(w->objectName(), name);
        }
    }

    void fileEditors_data()
    {
        QTest::addColumn<QString>("id");
        for (const catalogue::FileEditor& e : catalogue::fileEditors()) {
            // Editors of a file at a fixed place (PaintBrawl's Player.dat) have tests of their own.
            std::unique_ptr<QWidget> w(registry::create(e.window));
            if (qobject_cast<EditorWindow*>(w.get()))
                QTest::newRow(qPrintable(e.id)) << e.id;
        }
    }

    // The editor's window opened on a sample file names it in the status bar, and every
    // field of that window shows what `quillbyte show` prints for it.
    void windowShowsWhatShowPrints_data() { fileEditors_data(); }
    void windowShowsWhatShowPrints()
    {
        QFETCH(QString, id);
        const catalogue::FileEditor* e = catalogue::findFileEditor(id);
        QVERIFY(e);
        const FieldTable table = e->fields();
        const QString file = f_.write(fixtures::sampleName(*e), fixtures::patterned(fixtures::bytesNeeded(table) + 16));

        const fixtures::CliResult shown = fixtures::runCli({QStringLiteral("show"), id, file, QStringLiteral("--json")});
        QVERIFY2(shown.status == cli::kOk, qPrintable(shown.err));
        const QJsonObject values =
            QJsonDocument::fromJson(shown.out.toUtf8()).object().value(QStringLiteral("fields")).toObject();
        QVERIFY(!values.isEmpty());

        std::unique_ptr<QWidget> widget(registry::create(e->window));
        auto* w = qobject_cast<EditorWindow*>(widget.get());
        QVERIFY(w);
        w->openFile(file);
        QVERIFY2(w->statusFileText().contains(file), qPrintable(w->statusFileText()));

        // The window's own fields keep their control names in the joined table (a main
        // window may have none: Final Fantasy V's are all in its character windows).
        for (const FieldRow& own : w->description().fields) {
            const auto joined = std::find_if(table.fields.begin(), table.fields.end(),
                                             [&](const FieldRow& f) { return f.control == own.control; });
            QVERIFY2(joined != table.fields.end(), qPrintable(own.control));
            QVERIFY2(values.contains(joined->id), qPrintable(joined->id));
            QCOMPARE(w->fieldText(own.control), fixtures::shownText(values.value(joined->id)));
        }
    }
};

QB_TEST(CatalogueTest)
#include "catalogue_test.moc"
