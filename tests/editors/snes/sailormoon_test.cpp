// Sailor Moon: Another Story: the file kind from the name, the two sets of offsets,
// every copy of a value written, the caption per kind, and boxes emptied before a read.
#include "editors/snes/sailormoon.h"
#include "launcher/registry.h"
#include "support/fixtures.h"
#include "support/editorfixture.h"
#include "core/bytes.h"
#include "toolkit/editorwindow.h"
#include "core/settings.h"

#include <QAction>
#include <QPushButton>
#include <QLineEdit>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file the fixture manages for this editor.
const QString kSettings = QStringLiteral("Tamsk-SailorMoonSaveGameEditor.cfg");
// The window caption tells which kind of file is open: one caption for a savestate, another for an
// SRAM save.
const QString kSavestateCaption = QStringLiteral("Sailor Moon: Another Story v1.06 - Savestate Editor");
const QString kSramCaption = QStringLiteral("Sailor Moon: Another Story v1.06 - Sram Editor");
// Savestate images must hold 0x4A83 + 0x0A (Pluto's... Saturn's Evade) and SRAM images 0x660 +
// 0x1000 + 0x0A, the highest offsets used.
constexpr qsizetype kSavestateSize = 0x5000;
constexpr qsizetype kSramSize = 0x2000;


// Tabs in order: the first of nine boxes, the LAP box, and the main (A) and statistics
// (B) records in a savestate and in an SRAM save.
const struct Tab {
    // Prefix of every label for this character, e.g. "Moon Level".
    const char* name;
    // Text number of the character's Level box; its nine boxes run from here, e.g. Moon has Text3
    // to Text11.
    int firstBox;
    int lapBox;
    // Base offsets of the main (A) and statistics (B) records in each kind of file; Jupiter's
    // savestate Max EP lands at 0x1774 + 0x0E = 0x1782, its copy at 0x1782 + 0x2B00 = 0x4282, and
    // the statistics copy at 0x4A23 + 2 = 0x4A25.
    qint64 savestateA, savestateB, sramA, sramB;
} kTabs[] = {
    {"Moon", 3, 93, 0x1714, 0x49F3, 0x411, 0x5D0},     {"Jupiter", 12, 94, 0x1774, 0x4A23, 0x471, 0x600},
    {"Mars", 21, 95, 0x1754, 0x4A13, 0x451, 0x5F0},    {"Mercury", 30, 96, 0x1734, 0x4A03, 0x431, 0x5E0},
    {"Neptune", 39, 97, 0x17F4, 0x4A63, 0x4F1, 0x640}, {"Saturn", 48, 98, 0x1834, 0x4A83, 0x531, 0x660},
    {"Uranus", 57, 99, 0x17D4, 0x4A53, 0x4D1, 0x630},  {"Venus", 66, 100, 0x1794, 0x4A33, 0x491, 0x610},
    {"ChibiMoon", 75, 101, 0x17B4, 0x4A43, 0x4B1, 0x620}, {"Pluto", 84, 102, 0x1814, 0x4A73, 0x511, 0x650},
};

struct Expected {
    // Control name of the box, e.g. "Text16".
    QString box;
    QString label;
    QList<qint64> offsets; // the first is the one read
    // Value width in bytes: 1, 2 or 4.
    int width;
};

// Every box of one kind of file with every place its value is kept.
QList<Expected> expectedFields(bool savestate)
{
    // Yen and Saves come first, then ten boxes per character, 102 in all; Text102 is the last.
    QList<Expected> out;
    out.append({QStringLiteral("Text1"), QStringLiteral("Yen"), savestate ? QList<qint64>{0x2B29} : QList<qint64>{0x26, 0x1026}, 4});
    out.append({QStringLiteral("Text2"), QStringLiteral("Saves"), savestate ? QList<qint64>{0x2B13} : QList<qint64>{0x10}, 1});
    for (const Tab& t : kTabs) {
        const qint64 a = savestate ? t.savestateA : t.sramA;
        const qint64 b = savestate ? t.savestateB : t.sramB;
        // In a savestate the main record has a second copy 0x2B00 further on and the statistics
        // record has none; in an SRAM save both have a copy 0x1000 further on.
        const qint64 copy = savestate ? 0x2B00 : 0x1000;
        const auto main = [&](qint64 d) { return QList<qint64>{a + d, a + copy + d}; };
        const auto stats = [&](qint64 d) { return savestate ? QList<qint64>{b + d} : QList<qint64>{b + d, b + 0x1000 + d}; };
        const QString name = QLatin1String(t.name) + u' ';
        const auto add = [&](int box, const char* label, QList<qint64> offsets, int width) {
            out.append({QStringLiteral("Text%1").arg(box), name + QLatin1String(label), offsets, width});
        };
        add(t.firstBox + 0, "Level", main(0x00), 1);
        add(t.firstBox + 1, "HP", main(0x10), 2);
        // Max HP and Max EP sit in both records, so SRAM keeps them in four places and a savestate
        // in three; Pluto's SRAM Max HP is 0x51D, 0x151D, 0x650 and 0x1650.
        add(t.firstBox + 2, "Max HP", main(0x0C) + stats(0x00), 2);
        add(t.firstBox + 3, "EP", main(0x12), 1);
        add(t.firstBox + 4, "Max EP", main(0x0E) + stats(0x02), 1);
        add(t.firstBox + 5, "Attack", stats(0x04), 1);
        add(t.firstBox + 6, "Defense", stats(0x06), 1);
        add(t.firstBox + 7, "Speed", stats(0x08), 1);
        add(t.firstBox + 8, "Evade", stats(0x0A), 1);
        // LAP lives in the main record, four bytes in, but its box numbers (93 to 102) follow all
        // the character boxes.
        add(t.lapBox, "LAP", main(0x04), 1);
    }
    return out;
}

// A patterned file whose duplicated copies agree with the copy each value is read from.
QByteArray consistentFile(bool savestate)
{
    // Copies the bytes at each field's first offset over its other copies, same width, so the size
    // never changes and a save that rewrites every copy from the read value leaves the file
    // unchanged.
    QByteArray b = fixtures::patterned(savestate ? kSavestateSize : kSramSize);
    for (const Expected& e : expectedFields(savestate))
        for (qint64 offset : e.offsets)
            b.replace(offset, e.width, b.mid(e.offsets.first(), e.width));
    return b;
}

void writeValue(QByteArray& image, qint64 offset, int width, qint64 value)
{
    // Width 1 is a byte, width 2 a word, and any other width is written as a long.
    if (width == 1)
        bytes::writeByte(image, offset, quint8(value));
    else if (width == 2)
        bytes::writeWord(image, offset, quint16(value));
    else
        bytes::writeLong(image, offset, quint32(value));
}
} // namespace

class SailorMoonTest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

    std::unique_ptr<EditorWindow> openOn(const QString& path)
    {
        // The path is remembered before creating the window, so the registry's editor opens on it.
        f_.remember(path);
        std::unique_ptr<QWidget> widget(registry::create(QStringLiteral("SailorMoon")));
        // Returns null when the registry does not give an EditorWindow, so callers check with
        // QVERIFY(w).
        if (!qobject_cast<EditorWindow*>(widget.get()))
            return nullptr;
        return std::unique_ptr<EditorWindow>(static_cast<EditorWindow*>(widget.release()));
    }

    // Kinds are chosen by the file's extension, which is how the editor tells them apart.
    void addKinds()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("savestate");
        QTest::newRow("savestate") << "moon.zst" << true;
        QTest::newRow("sram") << "moon.srm" << false;
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    void unchangedSaveIsByteIdentical_data() { addKinds(); }
    void unchangedSaveIsByteIdentical()
    {
        QFETCH(QString, name);
        QFETCH(bool, savestate);
        const QByteArray original = consistentFile(savestate);
        const QString path = fixtures::writeFile(f_.dir(), name, original);
        f_.remember(path);
        // The file is consistent, so an unchanged save must leave every byte as it was.
        f_.expectLauncherOpensItUnchanged(QStringLiteral("SailorMoon"), savestate ? kSavestateCaption : kSramCaption,
                                          EditorFixture::shows(QStringLiteral("Text102")), path, original,
                                          QStringLiteral("Sailor Moon: Another Story"));
    }

    // Every box gets a value of its own; the file must change at exactly every place
    // each value is kept, and the boxes read back what was written.
    void everyValueLandsInEveryCopy_data() { addKinds(); }
    void everyValueLandsInEveryCopy()
    {
        QFETCH(QString, name);
        QFETCH(bool, savestate);
        const QString path = fixtures::writeFile(f_.dir(), name, consistentFile(savestate));
        auto w = openOn(path);
        QVERIFY(w);

        const QList<Expected> fields = expectedFields(savestate);
        // The expected list must cover every box in the description, no more and no fewer.
        QCOMPARE(fields.size(), w->description().fields.size());
        QByteArray expected = consistentFile(savestate);
        QHash<QString, qint64> values;
        int i = 0;
        for (const Expected& e : fields) {
            const auto desc = std::find_if(w->description().fields.begin(), w->description().fields.end(),
                                           [&](const FieldRow& f) { return f.control == e.box; });
            QVERIFY2(desc != w->description().fields.end(), qPrintable(e.box));
            QCOMPARE(desc->label, e.label);
            QCOMPARE(desc->codec.width, e.width);
            ++i;
            // i counts boxes in list order, so Yen (i = 1) gets 123456789, Saves gets 2, Moon
            // Level 3 and Moon HP 304; byte values stop at 102, within a byte.
            const qint64 value = e.width == 1 ? i : e.width == 2 ? 300 + i : 123456789;
            values.insert(e.box, value);
            w->setFieldText(e.box, QString::number(value));
            for (qint64 offset : e.offsets)
                writeValue(expected, offset, e.width, value);
        }
        QVERIFY(w->save());
        const QByteArray after = fixtures::readFile(path);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));

        // Command2 rereads the file, so the boxes must show back exactly what was saved.
        w->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        for (const Expected& e : fields)
            QCOMPARE(w->fieldText(e.box), QString::number(values.value(e.box)));
    }

    // Single values and the only bytes they may change.
    void valuesGoToTheirCopies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<qint64>>("offsets");
        // SRAM copies sit 0x1000 apart, so Moon's level at 0x411 also lands at 0x1411.
        QTest::newRow("SRAM, Moon's level") << "m.srm" << "Text3" << qint64(50) << 1 << QList<qint64>{0x411, 0x1411};
        QTest::newRow("SRAM, Moon's LAP") << "m.srm" << "Text93" << qint64(7) << 1 << QList<qint64>{0x415, 0x1415};
        QTest::newRow("SRAM, saves") << "m.srm" << "Text2" << qint64(77) << 1 << QList<qint64>{0x10};
        QTest::newRow("SRAM, yen") << "m.srm" << "Text1" << qint64(0x12345678) << 4 << QList<qint64>{0x26, 0x1026};
        QTest::newRow("SRAM, Pluto's Max HP") << "m.srm" << "Text86" << qint64(999) << 2
                                              << QList<qint64>{0x51D, 0x151D, 0x650, 0x1650};
        QTest::newRow("savestate, Jupiter's Max EP") << "m.zst" << "Text16" << qint64(60) << 1
                                                     << QList<qint64>{0x1782, 0x4282, 0x4A25};
        QTest::newRow("savestate, Uranus's LAP") << "m.zst" << "Text99" << qint64(9) << 1 << QList<qint64>{0x17D8, 0x42D8};
        QTest::newRow("savestate, Venus's evade") << "m.zst" << "Text74" << qint64(200) << 1 << QList<qint64>{0x4A3D};
    }
    void valuesGoToTheirCopies()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        QFETCH(qint64, value);
        QFETCH(int, width);
        QFETCH(QList<qint64>, offsets);
        // Here the kind follows from the extension alone, since the table uses only ".zst" and
        // ".srm".
        const bool savestate = name.endsWith(QStringLiteral(".zst"));
        const QString path = fixtures::writeFile(f_.dir(), name, consistentFile(savestate));
        auto w = openOn(path);
        QVERIFY(w);
        w->setFieldText(box, QString::number(value));
        QVERIFY(w->save());
        QByteArray expected = consistentFile(savestate);
        for (qint64 offset : offsets)
            writeValue(expected, offset, width, value);
        const QByteArray after = fixtures::readFile(path);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
    }

    // The kind is decided from the name each time a file is read: "zs" as the third- and
    // second-last characters, case-sensitive. The window starts on a file of the other
    // kind, so the offsets must switch.
    void fileKindFollowsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("savestate");
        QTest::newRow(".zst") << "moon.zst" << true;
        QTest::newRow(".zs1") << "moon.zs1" << true;
        QTest::newRow(".srm") << "moon.srm" << false;
        QTest::newRow(".ZST") << "moon.ZST" << false;
        QTest::newRow(".Zst") << "moon.Zst" << false;
        QTest::newRow("zs elsewhere") << "zsnes.srm" << false;
    }
    void fileKindFollowsTheName()
    {
        QFETCH(QString, name);
        QFETCH(bool, savestate);
        // Moon's level: 11 where a savestate keeps it, 22 where an SRAM save does.
        QByteArray both = fixtures::patterned(kSavestateSize);
        bytes::writeByte(both, 0x1714, 11);
        bytes::writeByte(both, 0x411, 22);
        // The start file has the other kind's name, so reading the test file must switch captions
        // and offsets.
        const QString start = fixtures::writeFile(f_.dir(), savestate ? QStringLiteral("start.srm") : QStringLiteral("start.zst"), both);
        const QString path = fixtures::writeFile(f_.dir(), name, both);
        auto w = openOn(start);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), savestate ? kSramCaption : kSavestateCaption);
        QCOMPARE(w->fieldText(QStringLiteral("Text3")), savestate ? QStringLiteral("22") : QStringLiteral("11"));

        f_.platform().openAnswers.enqueue(path);
        w->action(QStringLiteral("MenuFileLoad"))->trigger();
        QCOMPARE(f_.platform().opens.size(), 1);
        // The open dialog's first filter takes both kinds.
        QCOMPARE(f_.platform().opens.last().filters.first().pattern, QStringLiteral("*.zs*;*.srm"));
        QCOMPARE(w->fileName(), path);
        QCOMPARE(w->windowTitle(), savestate ? kSavestateCaption : kSramCaption);
        QCOMPARE(w->fieldText(QStringLiteral("Text3")), savestate ? QStringLiteral("11") : QStringLiteral("22"));

        w->setFieldText(QStringLiteral("Text3"), QStringLiteral("33"));
        QVERIFY(w->save());
        QByteArray expected = both;
        if (savestate) {
            bytes::writeByte(expected, 0x1714, 33);
            bytes::writeByte(expected, 0x1714 + 0x2B00, 33);
        } else {
            bytes::writeByte(expected, 0x411, 33);
            bytes::writeByte(expected, 0x1411, 33);
        }
        // Only the edited field is written, to each of its copies; the untouched fields
        // leave their bytes (and copies that differ from the first) as they are.
        const QByteArray after = fixtures::readFile(path);
        QVERIFY2(after == expected, fixtures::firstDifference(after, expected));
        // The start file is never written.
        QCOMPARE(fixtures::readFile(start), both);
    }

    // Every box is emptied before a read, so a read that fails leaves nothing of the
    // previous file to be saved into this one.
    void aFailedReadLeavesNoStaleValues_data()
    {
        QTest::addColumn<bool>("viaLoad");
        QTest::newRow("Load names a missing file") << true;
        QTest::newRow("Cancel after the file is gone") << false;
    }
    void aFailedReadLeavesNoStaleValues()
    {
        QFETCH(bool, viaLoad);
        // A savestate is read first, so its values fill the boxes before the failed read.
        const QString start = fixtures::writeFile(f_.dir(), QStringLiteral("start.zst"), consistentFile(true));
        auto w = openOn(start);
        QVERIFY(w);
        QVERIFY(!w->fieldText(QStringLiteral("Text1")).isEmpty());
        const QString missing = f_.dir().filePath(QStringLiteral("missing.srm"));
        if (viaLoad) {
            f_.platform().openAnswers.enqueue(missing);
            w->action(QStringLiteral("MenuFileLoad"))->trigger();
        } else {
            // The file is removed first, so Command2's reread fails.
            QVERIFY(QFile::remove(start));
            w->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        }
        QCOMPARE(f_.platform().messages.size(), 1); // the read failure is reported
        for (const FieldRow& f : w->description().fields)
            QVERIFY2(w->fieldText(f.control).isEmpty(), qPrintable(f.control));

        // Every box is empty, so the save is refused and creates no file at the name now held.
        QVERIFY(!w->save());
        QVERIFY(!f_.platform().lastMessage().contains(QStringLiteral("Saved!")));
        QVERIFY(!QFile::exists(w->fileName()));
    }

    void cancelRestoresEveryBox()
    {
        const QByteArray original = consistentFile(false);
        const QString path = fixtures::writeFile(f_.dir(), QStringLiteral("moon.srm"), original);
        auto w = openOn(path);
        QVERIFY(w);
        QHash<QString, QString> shown;
        // Records every shown value, then overwrites each box with "1" before rereading.
        for (const FieldRow& f : w->description().fields) {
            shown.insert(f.control, w->fieldText(f.control));
            w->setFieldText(f.control, QStringLiteral("1"));
        }
        w->controlAs<QPushButton>(QStringLiteral("Command2"))->click();
        for (const FieldRow& f : w->description().fields)
            QCOMPARE(w->fieldText(f.control), shown.value(f.control));
        QCOMPARE(fixtures::readFile(path), original);
        // A plain reread reports nothing.
        QVERIFY(f_.platform().messages.isEmpty());
    }

    void typingIsClampedWhileLimitIsOn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Limits observed with the window as opened: 999 for HP, 99 for Level and EP, 255 for
        // Saves and LAP; Yen is not limited.
        QTest::newRow("Mars HP") << "Text22" << "1000" << "999";
        QTest::newRow("Pluto Level") << "Text84" << "100" << "99";
        QTest::newRow("Neptune EP") << "Text42" << "150" << "99";
        QTest::newRow("Saves") << "Text2" << "300" << "255";
        QTest::newRow("Venus LAP") << "Text100" << "256" << "255";
        QTest::newRow("yen is never clamped") << "Text1" << "99999999" << "99999999";
    }
    void typingIsClampedWhileLimitIsOn()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const QString path = fixtures::writeFile(f_.dir(), QStringLiteral("moon.zst"), consistentFile(true));
        auto w = openOn(path);
        QVERIFY(w);
        auto* edit = w->controlAs<QLineEdit>(box);
        QVERIFY(edit);
        // Typed key by key, so the limit applies during typing.
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
    }
};

QB_TEST(SailorMoonTest)
#include "sailormoon_test.moc"
