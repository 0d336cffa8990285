// Shining Force II: three part windows on one file, each writing only its own members'
// bytes, and the More menu switching between them without leaving a launcher or a
// hidden window behind.
#include "editors/genesis/shiningforce2.h"
#include "launcher/registry.h"
#include "support/editorfixture.h"
#include "support/fixtures.h"
#include "toolkit/windows.h"

#include <QApplication>
#include <QTabWidget>
#include <QtTest>
#include "support/testmain.h"

namespace {
// Settings file the fixture is built with; the switching test reads its first line back to learn
// which save the parts ended on.
const QString kSettings = QStringLiteral("Tamsk-ShiningForceIISaveGameEditor.cfg");
// Length of each savestate, 0x11400 bytes, enough for records 0 to 29, the last ending at 0x10C83
// + 0x38 * 30 = 0x11313.
constexpr qsizetype kSize = 0x11400;

// Registry names of the three part windows; kWindows[part - 1] is the window for part 1, 2 or 3,
// and these are also the object names liveWindows reports.
const QString kWindows[3] = {QStringLiteral("ShiningForceII"), QStringLiteral("ShiningForceIIPart2"),
                             QStringLiteral("ShiningForceIIPart3")};

// Each part's tabs with the record each shows.
const QList<QPair<QString, int>> kTabs[3] = {
    {{"Hero", 0}, {"Sarah", 1}, {"Chester", 2}, {"Jaha", 3}, {"Kazin", 4}, {"Slade", 5}, {"Turtle", 6}, {"Peter", 7},
     {"May", 8}, {"Gerhalt", 9}, {"Luke", 10}, {"Rick", 12}},
    {{"Elric", 13}, {"Eric", 14}, {"Karna", 15}, {"Randolf", 16}, {"Tyrin", 17}, {"Janet", 18}, {"Higins", 19},
     {"Rohde", 11}, {"Screech", 20}, {"Taya", 21}, {"Frayja", 22}, {"Jaro", 23}},
    {{"Gyan", 24}, {"Sheela", 25}, {"Zynk", 26}, {"Chaz", 27}, {"Lemon", 28}, {"Claude", 29}},
};

// Box n, n + 1, ... n + 8 of a tab: label and offset in the record.
const QPair<const char*, int> kRecord[9] = {{"Level", 0x00},  {"Hp", 0x04},      {"Max HP", 0x02},
                                            {"MP", 0x06},     {"Max MP", 0x05},  {"Attack", 0x07},
                                            {"Defense", 0x09}, {"Agility", 0x0B}, {"Movement", 0x0D}};

// The editor windows alive and not closing, by name, after pending deletions ran.
QStringList liveWindows()
{
    // Windows closed through deleteLater are destroyed only when deferred deletions run; flushing
    // first keeps a window already on its way out from being counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* editor = qobject_cast<EditorWindow*>(w);
        // The launcher, named form1, is counted though it is no editor window, so each comparison
        // also shows whether the launcher is back.
        if ((editor && !editor->isClosing()) || w->objectName() == u"form1")
            out << w->objectName() + (w->isVisible() ? QString() : QStringLiteral(" (hidden)"));
    }
    // Sorted, so comparisons do not depend on the order in which Qt lists top-level widgets.
    out.sort();
    return out;
}

EditorWindow* live(const QString& name)
{
    // Used after each switch to reach the part window that liveWindows has just shown to be open.
    return EditorWindow::findOpen(name);
}
} // namespace

// One EditorFixture serves every test; init also writes and remembers the save each window opens
// on.
class ShiningForceIITest : public QObject {
    Q_OBJECT

    EditorFixture f_{kSettings};

private slots:
    void init()
    {
        f_.init();
        // Every test starts with sf2.gs0 holding the pattern and remembered, so windows created
        // straight from the registry open on it and save back to f_.file.
        f_.file = f_.write(QStringLiteral("sf2.gs0"), fixtures::patterned(kSize));
        f_.remember(f_.file);
    }
    void cleanup()
    {
        // Windows opened through the launcher belong to no unique_ptr, so every main window still
        // alive is scheduled for deletion and the deletions run before the fixture is reset.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(w))
                w->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::setOpener({});
        f_.cleanup();
    }

    void launcherOpensItAndAnUnchangedSaveIsByteIdentical()
    {
        // Text108 is part 1's last box: 12 tabs of 9 boxes each.
        f_.expectLauncherOpensItUnchanged(QStringLiteral("ShiningForceII"), QStringLiteral("Shining Force II - Part I v1.02"),
                                          EditorFixture::shows(QStringLiteral("Text108")), f_.file,
                                          fixtures::patterned(kSize), QStringLiteral("Shining Force II"));
    }

    // Every box of a part gets its own value; the file changes at exactly those bytes, so
    // the other parts' members (Rohde's record between Luke's and Rick's included) keep
    // theirs.
    void everyBoxOfAPartLandsAtItsOffset_data()
    {
        QTest::addColumn<int>("part");
        QTest::newRow("part 1") << 1;
        QTest::newRow("part 2") << 2;
        QTest::newRow("part 3") << 3;
    }
    void everyBoxOfAPartLandsAtItsOffset()
    {
        QFETCH(int, part);
        // The window is made straight from the registry by name, bypassing the launcher; the
        // unique_ptr owns it for the test.
        std::unique_ptr<EditorWindow> w(qobject_cast<EditorWindow*>(registry::create(kWindows[part - 1])));
        QVERIFY(w);
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("TabStrip1"));
        QCOMPARE(tabs->count(), int(kTabs[part - 1].size()));
        QList<BoxAt> boxes;
        int n = 1;
        for (int t = 0; t < kTabs[part - 1].size(); ++t) {
            QCOMPARE(tabs->tabText(t), kTabs[part - 1][t].first);
            // Record r starts at 0x10C83 + 0x38 * r: Hero (record 0) at 0x10C83, Rohde (record 11)
            // at 0x10C83 + 0x268 = 0x10EEB, shown on part 2's eighth tab though its record lies
            // between Luke's and Rick's.
            const qint64 base = 0x10C83 + 0x38 * kTabs[part - 1][t].second;
            for (const auto& [label, offset] : kRecord) {
                // Boxes are numbered across tabs, nine per tab; the value (n * 11) % 256 fits a
                // byte, e.g. box 1 gets 11 and box 24 gets 264 % 256 = 8, and since 11 and 256
                // share no factor, boxes 1 to 108 all get different values.
                boxes.append({QStringLiteral("Text%1").arg(n), QLatin1String(label), t, base + offset, 1, (n * 11) % 256});
                ++n;
            }
        }
        // After the loop n is one past the last box, 109 for part 1; no control by that name shows
        // the table covers every box.
        QCOMPARE(w->control(QStringLiteral("Text%1").arg(n)), nullptr);
        f_.expectBoxesLandAtOffsets(*w, boxes, fixtures::patterned(kSize));
    }

    void heroAndRohde()
    {
        std::unique_ptr<EditorWindow> one(qobject_cast<EditorWindow*>(registry::create(kWindows[0])));
        one->setFieldText(QStringLiteral("Text3"), QStringLiteral("50")); // Hero Max HP
        one->setFieldText(QStringLiteral("Text2"), QStringLiteral("40")); // Hero Hp
        QVERIFY(one->save());
        std::unique_ptr<EditorWindow> two(qobject_cast<EditorWindow*>(registry::create(kWindows[1])));
        // Text64 is the first box of part 2's eighth tab: Rohde's Level at 0x10EEB, still holding
        // the pattern byte.
        QCOMPARE(two->fieldText(QStringLiteral("Text64")), QString::number(quint8(fixtures::patterned(kSize)[0x10EEB])));
        two->setFieldText(QStringLiteral("Text72"), QStringLiteral("7")); // Rohde Movement
        QVERIFY(two->save());
        // The part 2 window was created after part 1 saved, and the file holds both windows'
        // edits: Hero's Max HP at 0x10C83 + 0x02, his Hp at + 0x04, Rohde's Movement at 0x10EEB +
        // 0x0D = 0x10EF8.
        QByteArray expected = fixtures::patterned(kSize);
        bytes::writeByte(expected, 0x10C85, 50);
        bytes::writeByte(expected, 0x10C87, 40);
        bytes::writeByte(expected, 0x10EF8, 7);
        QCOMPARE(fixtures::readFile(f_.file), expected);
    }

    void aValueAByteCannotHoldIsRefused()
    {
        std::unique_ptr<EditorWindow> w(qobject_cast<EditorWindow*>(registry::create(kWindows[2])));
        // Text1, Gyan's Level, holds a valid 12, yet after the refusal the file is unchanged, so
        // one bad box stops every write.
        w->setFieldText(QStringLiteral("Text1"), QStringLiteral("12"));
        // Text20 is box 2 of the third tab (Zynk), its Hp box; "2x6" comes back as typed, so no
        // filter strips the letter.
        QCOMPARE(EditorFixture::typeInto(*w, QStringLiteral("Text20"), QStringLiteral("2x6")), QStringLiteral("2x6"));
        QVERIFY(!w->save());
        QCOMPARE(fixtures::readFile(f_.file), fixtures::patterned(kSize));
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("\"Hp\"")));
        // The refused box is brought into view.
        QCOMPARE(w->findChild<QTabWidget*>(QStringLiteral("TabStrip1"))->currentIndex(), 2);
    }

    void moreMenusListTheOtherParts()
    {
        // Each part's More menu holds only the other two parts, captioned Part &1 to Part &3, and
        // no window has the Limit entry.
        for (int part = 1; part <= 3; ++part) {
            std::unique_ptr<EditorWindow> w(qobject_cast<EditorWindow*>(registry::create(kWindows[part - 1])));
            QVERIFY(w->action(QStringLiteral("MenuMore")));
            QCOMPARE(w->action(QStringLiteral("MenuMore"))->text(), QStringLiteral("&More"));
            for (int other = 1; other <= 3; ++other) {
                QAction* item = w->action(QStringLiteral("MenuMorePart%1").arg(other));
                QCOMPARE(item != nullptr, other != part);
                if (item)
                    QCOMPARE(item->text(), QStringLiteral("Part &%1").arg(other));
            }
            QVERIFY(!w->action(QStringLiteral("MenuFileLimit")));
        }
    }

    // Through the launcher, every switch leaves exactly one window; each window reads the
    // file the shared settings file names; closing a part returns to part 1 and closing
    // part 1 to one launcher.
    void switchingPartsLeavesOneWindow()
    {
        // Registers the windows so the launcher's menu and windows::open can create them by name.
        registry::install();
        QVERIFY(windows::open(QStringLiteral("form1")));
        QCOMPARE(liveWindows(), QStringList{QStringLiteral("form1")});
        QWidget* launcher = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"form1")
                launcher = w;
        launcher->findChild<QAction*>(QStringLiteral("MenuEditorsGenesisShiningForceII"))->trigger();
        // QTRY_COMPARE keeps polling while events are processed, so the launcher's switch may
        // finish in the event loop; afterward only part 1 remains and the launcher is gone.
        QTRY_COMPARE(liveWindows(), QStringList{kWindows[0]});

        live(kWindows[0])->action(QStringLiteral("MenuMorePart2"))->trigger();
        // A More entry switch is checked with a plain QCOMPARE: the old part is already gone when
        // the trigger returns.
        QCOMPARE(liveWindows(), QStringList{kWindows[1]});
        // Part 2 loads another file; closing it returns to part 1, which opens on it.
        QByteArray other = fixtures::patterned(kSize);
        // Elric is record 13: 0x10C83 + 0x38 * 13 = 0x10F5B; Hero's level is record 0's first
        // byte.
        bytes::writeByte(other, 0x10F5B, 77); // Elric's level
        bytes::writeByte(other, 0x10C83, 66); // Hero's level
        const QString otherFile = f_.write(QStringLiteral("other.gs1"), other);
        // The next open-file dialog answers with the other file's path.
        f_.platform().openAnswers.enqueue(otherFile);
        live(kWindows[1])->action(QStringLiteral("MenuFileLoad"))->trigger();
        // Text1 of part 2 is Elric's level, so 77 shows the other file was loaded.
        QCOMPARE(live(kWindows[1])->fieldText(QStringLiteral("Text1")), QStringLiteral("77"));
        live(kWindows[1])->close();
        QCOMPARE(liveWindows(), QStringList{kWindows[0]});
        // Part 1 reopens on the file part 2 loaded, and Hero's level 66 comes from that file, not
        // from sf2.gs0.
        QCOMPARE(live(kWindows[0])->fileName(), otherFile);
        QCOMPARE(live(kWindows[0])->fieldText(QStringLiteral("Text1")), QStringLiteral("66"));

        live(kWindows[0])->action(QStringLiteral("MenuMorePart3"))->trigger();
        QCOMPARE(liveWindows(), QStringList{kWindows[2]});
        live(kWindows[2])->action(QStringLiteral("MenuMorePart2"))->trigger();
        QCOMPARE(liveWindows(), QStringList{kWindows[1]});
        // A switch through the More menu carries the file too: part 2, reached from part 3, still
        // names otherFile.
        QCOMPARE(live(kWindows[1])->fileName(), otherFile);
        live(kWindows[1])->action(QStringLiteral("MenuMorePart1"))->trigger();
        QCOMPARE(liveWindows(), QStringList{kWindows[0]});
        live(kWindows[0])->close();
        QCOMPARE(liveWindows(), QStringList{QStringLiteral("form1")});
        // The settings file's first line now holds otherFile, and returning to the launcher did
        // not end the program.
        QCOMPARE(settings::readLine(kSettings), std::optional<QString>(otherFile));
        QCOMPARE(f_.platform().endProgramCalls, 0);
    }

    void aboutBox()
    {
        std::unique_ptr<EditorWindow> w(qobject_cast<EditorWindow*>(registry::create(kWindows[2])));
        // The title is pinned as the part 3 window shows it.
        QCOMPARE(w->windowTitle(), QStringLiteral("Shining Force III - Part II v1.02"));
        w->showAbout();
        QCOMPARE(f_.platform().messages.last().caption, QStringLiteral("Shining Force II Hacker"));
        QCOMPARE(f_.platform().messages.last().icon, MessageIcon::Information);
        // The about text is checked in pieces: one inner fragment, and its ending with two CRLF
        // pairs.
        QVERIFY(f_.platform().lastMessage().contains(QStringLiteral("characters =\u00de.  I will add more")));
        QVERIFY(f_.platform().lastMessage().endsWith(QStringLiteral("Hope you enjoy!\r\n\r\n")));
    }
};

QB_TEST(ShiningForceIITest)
#include "shiningforce2_test.moc"
