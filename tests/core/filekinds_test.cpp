// Recognising the savestate an editor expects from the file's first bytes and name.
#include "core/filekinds.h"

#include <QtTest>
#include "support/testmain.h"

class FileKindsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row names a filter by its description and its semicolon-separated patterns, and gives
    // the kind name kindOfFilter is expected to pick. An empty name means the filter maps to no
    // kind with a known signature.
    void kindOfFilter_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QString>("kind");
        QTest::newRow("zsnes") << "Zsnes Savestates (*.zst)" << "*.zs*" << "ZSNES savestate";
        // The description carries no bracketed pattern list here, yet the expected kind is the
        // same, so the patterns column alone is enough.
        QTest::newRow("zsnes without patterns in its text") << "Zsnes Savestates" << "*.zs*" << "ZSNES savestate";
        // A filter that mixes savestates with battery saves still expects the savestate kind, not
        // an empty one.
        QTest::newRow("zsnes and sram") << "Zsnes Savestates & Sram Saves(*.zst, *.srm)" << "*.zs*;*.srm" << "ZSNES savestate";
        QTest::newRow("genecyst") << "Genecyst Savestates (*.gs0)" << "*.gs*" << "Genecyst savestate";
        // The bracketed pattern in the description disagrees with the patterns column, and the
        // expected kind is still the one the other rows give.
        QTest::newRow("genecyst, odd description") << "Genecyst Savestates (*.zs0)" << "*.gs*" << "Genecyst savestate";
        // This filter shares its pattern with a row above, but it expects no kind, so a pattern
        // match alone does not decide.
        QTest::newRow("hellogb: no known signature") << "HelloGB Savestates (*.gs*)" << "*.gs*" << "";
        QTest::newRow("battery save only") << "Snes Sram (*.srm)" << "*.srm" << "";
    }
    void kindOfFilter()
    {
        QFETCH(QString, description);
        QFETCH(QString, patterns);
        QFETCH(QString, kind);
        // Only the name of the returned kind is compared. This is how the empty name of an unknown
        // filter is checked.
        QCOMPARE(filekinds::kindOfFilter(description, patterns).name, kind);
    }

    // The notice column holds the text recognise should return. An empty notice means the file is
    // accepted as the kind the filter expects.
    void recognise_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("notice");
        const QString zsnes = QStringLiteral("Zsnes Savestates (*.zst)");
        const QString genecyst = QStringLiteral("Genecyst Savestates (*.gs0)");
        // Each header is a text signature followed by two bytes and four zero bytes. The two
        // differ only in the version text and the byte after 0x1A.
        const QByteArray zst143 = QByteArray("ZSNES Save State File V143") + char(0x1A) + char(0x8F) + QByteArray(4, '\0');
        const QByteArray zst06 = QByteArray("ZSNES Save State File V0.6") + char(0x1A) + char(0x3C) + QByteArray(4, '\0');
        // The explicit length keeps exactly five signature bytes. The 27 zeros that follow bring
        // the head to 32 bytes.
        const QByteArray gst = QByteArray("GST\x40\xE0", 5) + QByteArray(27, '\0');
        const QString notZsnes = QStringLiteral("does not look like a ZSNES savestate");
        QTest::newRow("zsnes v143 header") << zsnes << "*.zs*" << "/s/ct.zst" << zst143 << "";
        QTest::newRow("zsnes v0.6 header") << zsnes << "*.zs*" << "/s/ct.zs1" << zst06 << "";
        QTest::newRow("genecyst header") << genecyst << "*.gs*" << "/s/ps4.gs0" << gst << "";
        QTest::newRow("genecyst state in a zsnes editor") << zsnes << "*.zs*" << "/s/ct.zst" << gst << notZsnes;
        QTest::newRow("zsnes state in a genecyst editor") << genecyst << "*.gs*" << "/s/ps4.gs0" << zst143
                                                           << "does not look like a Genecyst savestate";
        QTest::newRow("foreign file picked through All Files") << zsnes << "*.zs*" << "/s/notes.txt"
                                                                << QByteArray("Shopping list\n") << notZsnes;
        // Heads shorter than any signature, down to no bytes at all, still give the notice rather
        // than an acceptance.
        QTest::newRow("short file") << zsnes << "*.zs*" << "/s/ct.zst" << QByteArray("ZSNES") << notZsnes;
        QTest::newRow("empty file") << zsnes << "*.zs*" << "/s/ct.zst" << QByteArray() << notZsnes;
        // The upper-case .SRM name is accepted under the lower-case *.srm pattern, whatever its
        // bytes are.
        QTest::newRow("battery save beside the savestates") << "Zsnes Savestates & Sram Saves(*.zst, *.srm)"
                                                             << "*.zs*;*.srm" << "/s/SAILOR.SRM" << QByteArray(32, 'x') << "";
        // Under the same mixed filter, a savestate name is still checked against the signature, so
        // bytes of 'x' give the notice.
        QTest::newRow("savestate beside the battery saves") << "Zsnes Savestates & Sram Saves(*.zst, *.srm)"
                                                             << "*.zs*;*.srm" << "/s/sailor.zst" << QByteArray(32, 'x') << notZsnes;
        // A filter with no known kind accepts any bytes, because there is nothing to check them
        // against.
        QTest::newRow("no known kind") << "HelloGB Savestates (*.gs*)" << "*.gs*" << "/s/poke.gs1" << QByteArray(32, 'x') << "";
    }
    void recognise()
    {
        QFETCH(QString, description);
        QFETCH(QString, patterns);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, head);
        QFETCH(QString, notice);
        // The kind is rebuilt from the row's filter each time, so every row exercises kindOfFilter
        // and recognise together.
        QCOMPARE(filekinds::recognise(filekinds::kindOfFilter(description, patterns), patterns, fileName, head), notice);
    }
};

QB_TEST_GUILESS(FileKindsTest)
#include "filekinds_test.moc"
