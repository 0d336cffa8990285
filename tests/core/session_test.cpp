// The editing session without any window: what it shows, which fields it writes, and how
// it refuses or fails without touching the file.
#include "core/bytes.h"
#include "core/savefile.h"
#include "core/session.h"
#include "support/files.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include "support/testmain.h"
#include <cerrno>

namespace {

// Shared by every session built from table(), so the name list is made once. Codes 0, 1 and 5 have
// names. Any other code, such as the 31 that sample() stores at 0x22, is shown with the fallback
// text, as showsWhatTheFileHoldsAsStored checks.
std::shared_ptr<const NameTable> colours()
{
    static auto t = std::make_shared<const NameTable>(NameTable{{{0, "Red"}, {1, "Green"}, {5, "Blue"}}, QStringLiteral("???"), 1});
    return t;
}

// Gold (word, typing limit 999), Level at 0x20 and its copy 0x30, a colour list, a check
// box, and two boxes on the same byte (Flags and Bits at 0x24).
FieldTable table()
{
    FieldTable t;
    t.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Gold"), {0x10}, codec::unsignedWord(), 999},
        {QStringLiteral("Text2"), QStringLiteral("Level"), {0x20, 0x30}, codec::byte(), 99},
        {QStringLiteral("Combo1"), QStringLiteral("Colour"), {0x22}, codec::nameTable(colours())},
        {QStringLiteral("Check1"), QStringLiteral("Lamp"), {0x23}, codec::checkByte(0x80)},
        {QStringLiteral("Text3"), QStringLiteral("Flags"), {0x24}, codec::byte()},
        {QStringLiteral("Text4"), QStringLiteral("Bits"), {0x24}, codec::byte()},
    };
    // The one arming entry fills 0x40..0x43 with 0xAA on the image while it is armed. The end
    // bound counts as well, because fillsRunBeforeTheFieldsAndOnlyWhileArmed expects four 0xAA
    // bytes from mid(0x40, 4).
    t.arming = {{QStringLiteral("Command3"), QStringLiteral("Fill!"), [](QByteArray& image) { bytes::fill(image, 0x40, 0x43, 0xAA); }}};
    return t;
}

// Builds a 0x50-byte file in which most fields hold a value the session must carry through
// untouched. Each write below breaks one field's rule on purpose. The bytes no field covers keep
// the fixture's pattern, so any stray write shows in a whole-file compare.
QByteArray sample()
{
    QByteArray b = fixtures::patterned(0x50);
    bytes::writeWord(b, 0x10, 60000); // above the typing limit
    bytes::writeByte(b, 0x20, 42);
    bytes::writeByte(b, 0x30, 43); // a copy that differs from the first place
    bytes::writeByte(b, 0x22, 31); // no name for 31
    bytes::writeByte(b, 0x23, 0x7F); // neither the checked byte nor 0
    // Flags and Bits both read 9 from this one byte.
    bytes::writeByte(b, 0x24, 9);
    return b;
}

} // namespace

// init() gives each test a fresh temporary folder and a fresh copy of sample(), so a test that
// writes the file cannot affect the next one. cleanup() clears any injected fault, so a failing
// write set by one test does not reach later tests.
class SessionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    // Path of game.tst inside dir_. aShortFileHoldsWhatItHas points it at another file for its own
    // run.
    QString file_;

    // Builds a session on table() and loads file_. A failed load stops the whole run with qFatal,
    // because every test that uses this helper assumes the fields hold sample()'s values.
    EditSession opened()
    {
        EditSession s(table());
        s.setFileName(file_);
        const EditSession::LoadResult r = s.load();
        if (!r.ok())
            qFatal("load failed: %s", qPrintable(r.error));
        return s;
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        file_ = fixtures::writeFile(*dir_, QStringLiteral("game.tst"), sample());
    }
    void cleanup() { savefile::testing::injectFault(savefile::testing::Fault::None, 0); }

    // Text1 shows 60000 even though its typing limit is 999. Combo1 shows the fallback for the
    // unnamed code 31. Check1 shows 0 for 0x7F, which is neither the checked value 0x80 nor 0.
    // Loading alone marks nothing as changed.
    void showsWhatTheFileHoldsAsStored()
    {
        EditSession s = opened();
        QCOMPARE(s.text(QStringLiteral("Text1")), QStringLiteral("60000"));
        QCOMPARE(s.text(QStringLiteral("Text2")), QStringLiteral("42"));
        QCOMPARE(s.text(QStringLiteral("Combo1")), QStringLiteral("???"));
        QCOMPARE(s.text(QStringLiteral("Check1")), QStringLiteral("0"));
        QVERIFY(!s.anyChanged());
    }

    // Unknown codes, values above a typing limit, odd check bytes and differing copies all
    // survive a save that changes nothing, and the file stays byte-identical.
    void anUnchangedSaveIsByteIdentical()
    {
        EditSession s = opened();
        const EditSession::SaveResult r = s.save(false);
        QVERIFY2(r.ok(), qPrintable(r.message));
        // No field was edited, so fieldsWritten must be 0.
        QCOMPARE(r.fieldsWritten, 0);
        QCOMPARE(fixtures::readFile(file_), sample());
    }

    // Level's two places held different values, 42 and 43. Setting 7 writes 7 to both 0x20 and
    // 0x30 and leaves Gold's 60000 as it was. After the save the saved text becomes the loaded
    // text, so nothing counts as changed any more.
    void writesOnlyTheEditedFieldToEachOfItsPlaces()
    {
        EditSession s = opened();
        s.setText(QStringLiteral("Text2"), QStringLiteral("7"));
        QVERIFY(s.isChanged(QStringLiteral("Text2")));
        QVERIFY(!s.isChanged(QStringLiteral("Text1")));
        QVERIFY(s.save(false).ok());
        QByteArray expected = sample();
        bytes::writeByte(expected, 0x20, 7);
        bytes::writeByte(expected, 0x30, 7);
        QCOMPARE(fixtures::readFile(file_), expected);
        QVERIFY(!s.anyChanged());
        QCOMPARE(s.loadedText(QStringLiteral("Text2")), QStringLiteral("7"));
    }

    // Two boxes on one byte: the one written last must not undo the other's edit.
    void anEditSurvivesAnUntouchedFieldOnTheSameByte()
    {
        EditSession s = opened();
        s.setText(QStringLiteral("Text3"), QStringLiteral("200"));
        QVERIFY(s.save(false).ok());
        // Flags was set to 200, while Bits on the same byte still holds its loaded 9. The byte
        // must read 200, so the untouched Bits must not be written back over it.
        QCOMPARE(quint8(fixtures::readFile(file_)[0x24]), quint8(200));
    }

    // A file another program changed since the load is not written until the edits are
    // applied to it as it is now; then bytes it changed stay as it left them, fields included.
    void untouchedFieldsKeepWhatAnotherProgramWrote()
    {
        EditSession s = opened();
        QByteArray changed = sample();
        bytes::writeWord(changed, 0x10, 555);
        bytes::writeByte(changed, 0x05, 0x77);
        // Rewrites the file behind the session's back: Gold becomes 555, and 0x05, which no field
        // covers, becomes 0x77.
        fixtures::writeFile(*dir_, QStringLiteral("game.tst"), changed);
        s.setText(QStringLiteral("Text2"), QStringLiteral("1"));
        const EditSession::SaveResult asked = s.save(false);
        // The first save only asks. Its status is Changed, and the file stays exactly as the other
        // program left it.
        QCOMPARE(asked.status, EditSession::SaveResult::Status::Changed);
        QVERIFY2(asked.message.contains(QStringLiteral("has changed since it was read")), qPrintable(asked.message));
        QCOMPARE(fixtures::readFile(file_), changed);
        // With Apply, the edit goes onto the file as it is now. Gold keeps 555, 0x05 keeps 0x77,
        // and only Level's two places change to 1.
        QVERIFY(s.save(false, EditSession::IfFileChanged::Apply).ok());
        QByteArray expected = changed;
        bytes::writeByte(expected, 0x20, 1);
        bytes::writeByte(expected, 0x30, 1);
        QCOMPARE(fixtures::readFile(file_), expected);
    }

    // What the save finds on disk since the load: a change of size, time or the bytes read
    // asks first; a file now shorter than the edited field is refused even when told to
    // apply, and is not padded; the session's own saves never count as a change.
    void changesOnDiskSinceTheLoad_data()
    {
        // kind picks what happens to the file between the load and the save; the switch in the
        // test acts on it. asks says whether the first save stops with Changed. refusedWhenApplied
        // says whether the save that follows with Apply fails.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("refusedWhenApplied");
        QTest::newRow("nothing changed") << 0 << false << false;
        QTest::newRow("only the modification time") << 1 << true << false;
        QTest::newRow("a byte the session read") << 2 << true << false;
        QTest::newRow("grown") << 3 << true << false;
        QTest::newRow("shorter, edited field still inside") << 4 << true << false;
        QTest::newRow("shorter than the edited field") << 5 << true << true;
        QTest::newRow("after the session's own save") << 6 << false << false;
    }
    void changesOnDiskSinceTheLoad()
    {
        QFETCH(int, kind);
        QFETCH(bool, asks);
        QFETCH(bool, refusedWhenApplied);
        EditSession s = opened();
        // now is what the file must hold before the Gold edit lands. Kinds 0 and 1 leave the bytes
        // as sample().
        QByteArray now = sample();
        switch (kind) {
        case 1: {
            QFile f(file_);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Only the modification time moves, one hour back, while the bytes and the size stay
            // as loaded. setFileTime is called on a file opened ReadWrite, although nothing is
            // written to it.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
            break;
        }
        // 0x11 is Gold's high byte, one the session read at load.
        case 2: now[0x11] = char(0x01); break;
        case 3: now.append("tail"); break;
        case 4: now.truncate(0x20); break; // Gold (0x10..0x11) stays inside
        case 5: now.truncate(0x11); break; // Gold's high byte is gone
        case 6:
            // The session saves once itself, setting Flags to 5, and then reads back what it
            // wrote. The Gold save that follows must not treat that save as a change from outside.
            s.setText(QStringLiteral("Text3"), QStringLiteral("5"));
            QVERIFY(s.save(false).ok());
            now = fixtures::readFile(file_);
            break;
        }
        // Only kinds 2 to 5 rewrite the file. Kind 1 changed just the time, and kind 6's file was
        // written by the session.
        if (kind >= 2 && kind <= 5)
            fixtures::writeFile(*dir_, QStringLiteral("game.tst"), now);
        // Gold becomes 12, a word at 0x10. For kind 5 the file ends at 0x11, so the high byte has
        // no place to go.
        s.setText(QStringLiteral("Text1"), QStringLiteral("12"));
        const EditSession::SaveResult first = s.save(false);
        QCOMPARE(first.status == EditSession::SaveResult::Status::Changed, asks);
        // When the session asks, the file must still be now, without the 12.
        if (asks)
            QCOMPARE(fixtures::readFile(file_), now);
        // A first save that did not ask has already written, so its result stands as the applied
        // one.
        const EditSession::SaveResult applied = asks ? s.save(false, EditSession::IfFileChanged::Apply) : first;
        if (refusedWhenApplied) {
            QCOMPARE(applied.status, EditSession::SaveResult::Status::Failed);
            QVERIFY2(applied.message.contains(QStringLiteral("not padded")), qPrintable(applied.message));
            QCOMPARE(fixtures::readFile(file_), now);
            return;
        }
        QVERIFY2(applied.ok(), qPrintable(applied.message));
        // expected is now with only Gold replaced. For kind 3 the appended tail stays, and for
        // kind 4 the file stays 0x20 bytes long.
        QByteArray expected = now;
        bytes::writeWord(expected, 0x10, 12);
        QCOMPARE(fixtures::readFile(file_), expected);
    }

    // While armed, the save writes the fill. The file is then put back to sample(), which differs
    // from what was saved, so the second save needs Apply. Once disarmed, that save writes neither
    // the fill nor any field, and sample() comes back exactly.
    void fillsRunBeforeTheFieldsAndOnlyWhileArmed()
    {
        EditSession s = opened();
        s.setArmed(QStringLiteral("Command3"), true);
        QVERIFY(s.save(false).ok());
        QCOMPARE(fixtures::readFile(file_).mid(0x40, 4), QByteArray(4, char(0xAA)));
        fixtures::writeFile(*dir_, QStringLiteral("game.tst"), sample());
        s.setArmed(QStringLiteral("Command3"), false);
        QVERIFY(s.save(false, EditSession::IfFileChanged::Apply).ok());
        QCOMPARE(fixtures::readFile(file_), sample());
    }

    // Each row gives a control, a text it cannot store, and the caption the refusal must name.
    // Empty text is refused. 256 overflows Level's byte, 65536 overflows Gold's word, -1 is
    // negative for an unsigned word, 1a is not a number, and the check box takes only 1 or 0.
    void refusalsNameTheFieldAndWriteNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        QTest::newRow("empty") << "Text2" << "" << "Level";
        QTest::newRow("above a byte") << "Text2" << "256" << "Level";
        QTest::newRow("above a word") << "Text1" << "65536" << "Gold";
        QTest::newRow("negative unsigned") << "Text1" << "-1" << "Gold";
        QTest::newRow("letters") << "Text3" << "1a" << "Flags";
        QTest::newRow("check neither 1 nor 0") << "Check1" << "yes" << "Lamp";
    }
    void refusalsNameTheFieldAndWriteNothing()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, named);
        EditSession s = opened();
        // The fill is armed so that the refusal is also seen to hold back the fill.
        s.setArmed(QStringLiteral("Command3"), true);
        s.setText(control, text);
        // true is the argument that leaves a .bak beside the file in
        // aCommandPatchesTheFileAndKeepsPendingEdits. Here the refusal must stop before any .bak
        // appears.
        const EditSession::SaveResult r = s.save(true);
        QCOMPARE(r.status, EditSession::SaveResult::Status::Refused);
        QCOMPARE(r.control, control);
        QVERIFY2(r.message.contains(named) && r.message.contains(QStringLiteral("Nothing was written")), qPrintable(r.message));
        QCOMPARE(fixtures::readFile(file_), sample());
        QVERIFY(!QFile::exists(file_ + QStringLiteral(".bak")));
    }

    // A field's message name stands in for its caption in a refusal; fields without one
    // keep their caption.
    void aRefusalNamesTheFieldByItsMessageName()
    {
        FieldTable t = table();
        // fields[1] is Level on Text2. Gold has no message name, so it keeps its caption.
        t.fields[1].messageName = QStringLiteral("Hero 2 Level");
        EditSession s(t);
        s.setFileName(file_);
        QVERIFY(s.load().ok());
        QCOMPARE(s.fieldName(QStringLiteral("Text2")), QStringLiteral("Hero 2 Level"));
        QCOMPARE(s.fieldName(QStringLiteral("Text1")), QStringLiteral("Gold"));
        s.setText(QStringLiteral("Text2"), QStringLiteral("256"));
        const EditSession::SaveResult r = s.save(false);
        QCOMPARE(r.status, EditSession::SaveResult::Status::Refused);
        // The refusal starts with the quoted message name and then gives the reason.
        QVERIFY2(r.message.startsWith(QStringLiteral("\"Hero 2 Level\" cannot be saved: ")), qPrintable(r.message));
        QCOMPARE(fixtures::readFile(file_), sample());
    }

    void aFailedWriteIsAFailureAndKeepsTheEdit()
    {
        EditSession s = opened();
        s.setText(QStringLiteral("Text2"), QStringLiteral("3"));
        // The commit step fails with EIO. The status must be Failed, not Refused. The message
        // names the file, the file stays sample(), and the edit stays pending so it can be saved
        // again.
        savefile::testing::injectFault(savefile::testing::Fault::Commit, EIO);
        const EditSession::SaveResult r = s.save(false);
        QCOMPARE(r.status, EditSession::SaveResult::Status::Failed);
        QVERIFY2(r.message.contains(file_), qPrintable(r.message));
        QCOMPARE(fixtures::readFile(file_), sample());
        QVERIFY(s.isChanged(QStringLiteral("Text2")));
    }

    // A command writes its patch at once: no pending edit and no armed fill goes with it,
    // the fields it names show what it wrote, and the other edits stay pending.
    void aCommandPatchesTheFileAndKeepsPendingEdits()
    {
        EditSession s = opened();
        s.setText(QStringLiteral("Text1"), QStringLiteral("5"));
        s.setText(QStringLiteral("Text2"), QStringLiteral("7"));
        s.setArmed(QStringLiteral("Command3"), true);
        // The patch writes 99 only at Level's first place and names Text2 so that its text is
        // refreshed. Gold's pending 5, Level's pending 7 and the armed fill are not written. With
        // true, a .bak holds the file as it was before the patch.
        const EditSession::SaveResult r = s.apply([](QByteArray& image) { bytes::writeByte(image, 0x20, 99); },
                                                  {QStringLiteral("Text2")}, true);
        QVERIFY(r.ok());
        QByteArray expected = sample();
        bytes::writeByte(expected, 0x20, 99);
        QCOMPARE(fixtures::readFile(file_), expected);
        QCOMPARE(fixtures::readFile(file_ + QStringLiteral(".bak")), sample());
        // Text2 now shows 99 and counts as loaded, so the earlier 7 is no longer an edit.
        QCOMPARE(s.text(QStringLiteral("Text2")), QStringLiteral("99"));
        QVERIFY(!s.isChanged(QStringLiteral("Text2")));
        QVERIFY(s.isChanged(QStringLiteral("Text1")));
        // The value read before the command is an edit again.
        s.setText(QStringLiteral("Text2"), QStringLiteral("42"));
        // Disarmed, so no fill runs. The save writes Gold's still pending 5, and Level's 42 to
        // both of its places.
        s.setArmed(QStringLiteral("Command3"), false);
        QVERIFY(s.save(false).ok());
        bytes::writeWord(expected, 0x10, 5);
        bytes::writeByte(expected, 0x20, 42);
        bytes::writeByte(expected, 0x30, 42);
        QCOMPARE(fixtures::readFile(file_), expected);

        // A Write fault with ENOSPC makes the patch fail, and the file keeps what the last save
        // left.
        savefile::testing::injectFault(savefile::testing::Fault::Write, ENOSPC);
        QCOMPARE(s.apply([](QByteArray& image) { bytes::writeByte(image, 0x20, 1); }, {}, false).status,
                 EditSession::SaveResult::Status::Failed);
        QCOMPARE(fixtures::readFile(file_), expected);
    }

    // The session is first loaded on sample() and then pointed at a missing file. The failed load
    // clears every field's text and what it holds, and the load does not create the file.
    void aFailedLoadLeavesEveryFieldEmpty()
    {
        EditSession s = opened();
        s.setFileName(dir_->filePath(QStringLiteral("gone.tst")));
        const EditSession::LoadResult r = s.load();
        QVERIFY(!r.ok());
        QVERIFY(r.error.contains(QStringLiteral("gone.tst")));
        for (const FieldRow& f : s.table().fields) {
            QCOMPARE(s.text(f.control), QString());
            QVERIFY(!s.holds(f.control));
        }
        QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("gone.tst"))));
    }

    void aShortFileHoldsWhatItHas()
    {
        // sample() cut to 0x22 bytes. Level's first place, 0x20, fits, while Colour at 0x22 does
        // not. The load still succeeds, marks the file as short and reports 0x22 as its size. A
        // save with no edits neither pads the file nor changes it.
        file_ = fixtures::writeFile(*dir_, QStringLiteral("short.tst"), sample().left(0x22));
        EditSession s(table());
        s.setFileName(file_);
        const EditSession::LoadResult r = s.load();
        QVERIFY(r.ok());
        QVERIFY(r.shortFile);
        QCOMPARE(r.fileSize, 0x22);
        QVERIFY(s.shortFileMessage(r).contains(QStringLiteral("short.tst")));
        QVERIFY(s.holds(QStringLiteral("Text2")));
        QVERIFY(!s.holds(QStringLiteral("Combo1")));
        QVERIFY(s.save(false).ok());
        QCOMPARE(fixtures::readFile(file_), sample().left(0x22));
    }

    // differsFromFile turns true once a field's text differs from the file, and revert() brings
    // the text back so that it is false again.
    void differsFromFileComparesWithWhatTheFileHoldsNow()
    {
        EditSession s = opened();
        QVERIFY(!s.differsFromFile());
        s.setText(QStringLiteral("Text2"), QStringLiteral("5"));
        QVERIFY(s.differsFromFile());
        s.revert();
        QVERIFY(!s.differsFromFile());
    }

    void theFileAccessStepChoosesOffsets()
    {
        FieldTable t = table();
        // The step runs with the session before load and save touch the file. For a name ending in
        // .alt it moves Level to the one offset 0x21. So both the load, giving 17, and the save,
        // writing 18, use 0x21, and 0x20 and 0x30 keep 42 and 43.
        t.beforeFileAccess = [](EditSession& s) {
            if (s.fileName().endsWith(QStringLiteral(".alt")))
                s.setOffsets(QStringLiteral("Text2"), {0x21});
        };
        QByteArray b = sample();
        bytes::writeByte(b, 0x21, 17);
        const QString alt = fixtures::writeFile(*dir_, QStringLiteral("game.alt"), b);
        EditSession s(t);
        s.setFileName(alt);
        QVERIFY(s.load().ok());
        QCOMPARE(s.text(QStringLiteral("Text2")), QStringLiteral("17"));
        s.setText(QStringLiteral("Text2"), QStringLiteral("18"));
        QVERIFY(s.save(false).ok());
        bytes::writeByte(b, 0x21, 18);
        QCOMPARE(fixtures::readFile(alt), b);
    }
};

QB_TEST_GUILESS(SessionTest)
#include "session_test.moc"
