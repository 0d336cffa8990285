// Editors on other emulators' savestates, through the command line as a user would drive
// them: show names the format, set edits a field, and the file, decompressed again, is the
// state it was with only that field's work-RAM bytes changed.
#include "launcher/registry.h"
#include "support/clirun.h"
#include "support/emulatorstates.h"
#include "support/files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include "support/testmain.h"

using namespace emulatorstates;

namespace {

const FieldRow* fieldById(const FieldTable& t, const QString& id)
{
    for (const FieldRow& f : t.fields)
        if (f.id == id)
            return &f;
    return nullptr;
}

} // namespace

class OtherEmulatorsTest : public QObject {
    Q_OBJECT
private slots:
    void setThroughEditor_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("ramInInner");
        QTest::addColumn<bool>("swapped");
        const QByteArray raw = snes9x(workRam(0x20000));
        const qint64 s9xRam = raw.indexOf("RAM:131072:") + 11;
        const QByteArray wrapped = rastate(raw);
        QTest::newRow("Chrono Trigger, snes9x gzip")
            << "chrono-trigger" << "chrono.hp" << "777" << gzip(raw) << "snes9x state (gzip)" << s9xRam << false;
        QTest::newRow("Chrono Trigger, snes9x raw")
            << "chrono-trigger" << "chrono.hp" << "777" << raw << "snes9x state" << s9xRam << false;
        QTest::newRow("Secret of Mana, RetroArch RZIP")
            << "secret-of-mana" << QString() << QString() << rzip(wrapped, 0x20000)
            << "RetroArch state (compressed, snes9x core)" << qint64(wrapped.indexOf("RAM:131072:") + 11) << false;
        QTest::newRow("Shadowrun, Genesis Plus GX") << "shadowrun" << QString() << QString() << genplus(workRam(0x10000))
                                                    << "Genesis Plus GX state" << qint64(16) << true;
        QTest::newRow("Phantasy Star IV, RetroArch around Genesis Plus GX")
            << "phantasy-star-4" << QString() << QString() << rastate(genplus(workRam(0x10000)))
            << "RetroArch state (Genesis Plus GX core)"
            << qint64(rastate(genplus(workRam(0x10000))).indexOf("GENPLUS-GX") + 16) << true;
    }

    void setThroughEditor()
    {
        QFETCH(QString, editor);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QByteArray, file);
        QFETCH(QString, format);
        QFETCH(qint64, ramInInner);
        QFETCH(bool, swapped);
        const registry::FileEditor* e = registry::findFileEditor(editor);
        QVERIFY(e);
        const FieldTable table = e->fields();
        QVERIFY(table.machine);
        const qint64 ramStart = nativeWorkRam(*table.machine).offset;
        // Without a named field, the editor's first number field, set to 1 more than shown.
        const FieldRow* f = field.isEmpty() ? nullptr : fieldById(table, field);
        for (qsizetype i = 0; !f && i < table.fields.size(); ++i)
            if (table.fields[i].codec.control == ControlKind::Number)
                f = &table.fields[i];
        QVERIFY(f);

        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir, QStringLiteral("save.state"), file);
        const fixtures::CliResult shown = fixtures::runCli({QStringLiteral("show"), editor, path, QStringLiteral("--json")});
        QCOMPARE(shown.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(shown.out.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("format")).toString(), format);
        if (value.isEmpty()) {
            const QJsonValue number = o.value(QStringLiteral("fields")).toObject().value(f->id);
            QVERIFY2(number.isDouble(), qPrintable(f->id));
            value = QString::number((number.toInt() + 1) % 100);
        }

        const fixtures::CliResult set = fixtures::runCli({QStringLiteral("set"), editor, path, f->id + u'=' + value});
        QVERIFY2(set.status == 0, qPrintable(set.err));

        QString why;
        const QByteArray stored = *f->codec.store(value, &why);
        QByteArray expected = unwrapAll(file);
        for (qint64 offset : f->offsets)
            for (qsizetype i = 0; i < stored.size(); ++i) {
                const qint64 a = offset - ramStart + i;
                expected[ramInInner + (swapped ? (a ^ 1) : a)] = stored[i];
            }
        const QByteArray written = fixtures::readFile(path);
        QCOMPARE(written.left(4), file.left(4));
        const QByteArray got = unwrapAll(written);
        QVERIFY2(got == expected, fixtures::firstDifference(got, expected).constData());
    }
};

QB_TEST_GUILESS(OtherEmulatorsTest)
#include "otheremulators_test.moc"
