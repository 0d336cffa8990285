// Command-line names of fields: readable, unique, and stable when rows are added later.
#include "core/fieldids.h"

#include <QtTest>
#include "support/testmain.h"

namespace {

FieldRow row(const QString& control, const QString& label, int page = 0)
{
    return {control, label, {0}, codec::byte(), std::nullopt, page};
}

} // namespace

class FieldIdsTest : public QObject {
    Q_OBJECT
private slots:
    void slugs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("slug");
        QTest::newRow("words") << "Max HP" << "max-hp";
        QTest::newRow("accent") << "Pok\u00e9mon Gold" << "pokemon-gold";
        QTest::newRow("punctuation runs") << "All / Max out Items!" << "all-max-out-items";
        QTest::newRow("brackets") << "Time (middle)" << "time-middle";
        QTest::newRow("number sign") << "Skill #1" << "skill-1";
        QTest::newRow("nothing usable") << "!!" << "";
    }
    void slugs()
    {
        QFETCH(QString, text);
        QFETCH(QString, slug);
        QCOMPARE(fieldids::slug(text), slug);
    }

    void pagesPrefixTheirFieldsAndDuplicatesGetTheirControl()
    {
        FieldTable t;
        t.fields = {row("Text1", "Money"), row("Text2", "Chrono HP", 1), row("Text3", "HP", 2), row("Text4", "HP", 2),
                    row("Combo1", ""), row("Text5", "Money")};
        t.arming = {{"Command1", "Max out!"}, {"Command2", "Max out!"}};
        fieldids::assign(t, {"General", "Chrono", "Ayla"});
        QStringList ids;
        for (const FieldRow& f : t.fields)
            ids << f.id;
        QCOMPARE(ids, (QStringList{"money", "chrono.hp", "ayla.hp", "ayla.hp.text4", "combo1", "money.text5"}));
        QCOMPARE(t.arming[0].id, QStringLiteral("max-out"));
        QCOMPARE(t.arming[1].id, QStringLiteral("max-out.command2"));
        QCOMPARE(fieldids::findField(t, "ayla.hp")->control, QStringLiteral("Text3"));
        QVERIFY(!fieldids::findField(t, "nothing"));
        QCOMPARE(fieldids::findArming(t, "max-out.command2")->control, QStringLiteral("Command2"));
    }

    void aGivenIdIsKeptAndReserved()
    {
        FieldTable t;
        t.fields = {row("Text1", "Level"), row("Combo1", "")};
        t.fields[1].id = QStringLiteral("level");
        fieldids::assign(t, {});
        QCOMPARE(t.fields[0].id, QStringLiteral("level.text1"));
        QCOMPARE(t.fields[1].id, QStringLiteral("level"));
    }
};

QB_TEST_GUILESS(FieldIdsTest)
#include "fieldids_test.moc"
