// What the editor window adds around the controls of any description: the status bar
// (file, notice, modified marker), changed-field marks through load, edit, save and
// Cancel, range tooltips, keyboard use, aligned label columns, command buttons and the
// Open dialog's starting folder.
#include "support/editorfixture.h"
#include "support/fixtures.h"
#include "core/bytes.h"
#include "toolkit/clickstep.h"
#include "toolkit/windowparts.h"
#include "toolkit/editorwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>
#include "support/testmain.h"

namespace {

// The fixture and every description here use this one settings file name, so a path the fixture
// remembers is the path a new window reads when it starts.
const QString kSettings = QStringLiteral("Tamsk-Comforts.cfg");

std::shared_ptr<const NameTable> colours()
{
    static auto t = std::make_shared<const NameTable>(NameTable{{{0, "Red"}, {1, "Green"}, {5, "Blue"}}, QStringLiteral("???"), 1});
    return t;
}

// Two tabs with captions of different widths; Gold is a word typed up to 999.
EditorDescription description(Layout layout = Layout::Menu)
{
    // Text1 (Gold) has no page number, so it stays on the General tab. The trailing 1 puts Text2,
    // Combo1 and Check1 on the Hero tab. The layout and tab tests rely on that split, and on the
    // caption widths of "Gold" and the long experience caption being different.
    EditorDescription s;
    s.windowName = QStringLiteral("Comforts");
    s.caption = QStringLiteral("Comforts v1");
    s.layout = layout;
    s.settingsFile = kSettings;
    s.filter = {QStringLiteral("Zsnes Savestates (*.zst)"), QStringLiteral("*.zs*")};
    // The native format is what makes a file without the expected header load with a status notice
    // instead of silently, as foreignAndShortFilesGetANoticeNotARefusal checks.
    s.nativeFormat = fileadapters::NativeFormat::ZsnesState;
    s.savedCaption = QStringLiteral("Comfort Game");
    s.tabs = {QStringLiteral("General"), QStringLiteral("Hero")};
    s.fields = {
        {QStringLiteral("Text1"), QStringLiteral("Gold"), {0x40}, codec::unsignedWord(), 999},
        {QStringLiteral("Text2"), QStringLiteral("Experience points of the hero"), {0x42}, codec::byte(), std::nullopt, 1},
        {QStringLiteral("Combo1"), QStringLiteral("Colour"), {0x43}, codec::nameTable(colours()), std::nullopt, 1},
        {QStringLiteral("Check1"), QStringLiteral("Lamp"), {0x44}, codec::checkByte(1), std::nullopt, 1},
    };
    // The one static row is a read-only text box on page 0. The layout test compares its colours
    // with those of an editable box.
    s.statics = {{StaticRow::Kind::TextBox, QStringLiteral("Text9"), QStringLiteral("read only"), 0, true,
                  QStringLiteral("Note")}};
    return s;
}

// The 26-character header plus two bytes is 28 (0x1C) bytes, padded with 0x34 zeros to 0x50. Gold
// 500 goes at 0x40, experience 7 at 0x42 and colour code 5 (Blue) at 0x43. The lamp byte at 0x44
// is left 0, so Check1 loads unchecked and checking it counts as a change.
QByteArray zsnesState()
{
    QByteArray b = QByteArray("ZSNES Save State File V143") + char(0x1A) + char(0x8F);
    b += QByteArray(0x50 - b.size(), '\0');
    bytes::writeWord(b, 0x40, 500);
    bytes::writeByte(b, 0x42, 7);
    bytes::writeByte(b, 0x43, 5);
    return b;
}

// The window keeps a "changed" dynamic property on each control. A control that never had it set
// reads false through toBool, so an unmarked control needs no special case.
bool marked(EditorWindow& w, const QString& control)
{
    return w.control(control)->property("changed").toBool();
}

} // namespace

// Each slot builds its own window from description() and checks one thing the editor window adds
// around the fields.
class ComfortsTest : public QObject {
    Q_OBJECT

private:
    // The fixture is initialised and cleaned before and after each test function through init()
    // and cleanup(), so each slot starts without the previous slot's files or recorded platform
    // calls.
    EditorFixture f_{kSettings};

    // Focus and keyboard shortcuts need an active window, so the tests that send keys or read the
    // focus widget call this first. QVERIFY inside the helper ends only the helper when it fails.
    static void activate(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    void init() { f_.init(); }
    void cleanup() { f_.cleanup(); }

    // With nothing remembered, the status text points at the load command, and the wording depends
    // on the layout: the File menu for Layout::Menu, the Load button for Layout::Button.
    void statusBarWithoutAFileNamesTheWindowsOwnCommand()
    {
        EditorWindow menu(description(Layout::Menu));
        QCOMPARE(menu.statusFileText(), QStringLiteral("No file open: use File > Load"));
        QVERIFY(menu.statusNotice().isEmpty());
        QVERIFY(!menu.showsModified());
        QVERIFY(menu.findChild<QStatusBar*>(QStringLiteral("StatusBar")));
        EditorWindow buttons(description(Layout::Button));
        QCOMPARE(buttons.statusFileText(), QStringLiteral("No file open: use the Load button"));
    }

    // A remembered path that is gone is reported in the status bar, with no message box; the empty
    // message list proves the box is not shown.
    void rememberedFileThatIsGoneIsNamedInTheStatusBar()
    {
        const QString gone = f_.dir().filePath(QStringLiteral("gone.zst"));
        f_.remember(gone);
        EditorWindow w(description());
        QCOMPARE(w.statusFileText(), gone);
        QCOMPARE(w.statusNotice(), QStringLiteral("The remembered file no longer exists"));
        QVERIFY(f_.platform().messages.isEmpty());
        // Loading a file that is there clears the notice.
        f_.platform().openAnswers.enqueue(f_.write(QStringLiteral("ct.zst"), zsnesState()));
        // pickFile takes the path queued in openAnswers as the dialog's answer.
        w.pickFile();
        QVERIFY(w.statusNotice().isEmpty());
    }

    void changedMarksFollowLoadEditSaveAndCancel()
    {
        // The fixture writes the bytes to ct.zst and opens a window on it. f_.file then holds that
        // path, as the status comparison below shows.
        auto w = f_.open(description(), zsnesState(), QStringLiteral("ct.zst"));
        QCOMPARE(w->statusFileText(), QFileInfo(f_.file).absoluteFilePath());
        QVERIFY(w->statusNotice().isEmpty());
        for (const char* c : {"Text1", "Text2", "Combo1", "Check1"})
            QVERIFY2(!marked(*w, QString::fromLatin1(c)), c);
        QVERIFY(!w->showsModified());

        // An edit marks its field only, and the window as modified.
        EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("612"));
        // Byte 0x44 was 0, so checking the box differs from what was read and marks Check1.
        w->controlAs<QCheckBox>(QStringLiteral("Check1"))->setChecked(true);
        QVERIFY(marked(*w, QStringLiteral("Text1")));
        QVERIFY(marked(*w, QStringLiteral("Check1")));
        QVERIFY(!marked(*w, QStringLiteral("Text2")));
        QVERIFY(w->showsModified());
        QVERIFY(w->control(QStringLiteral("Text1"))->font().bold());

        // Typing the value back takes the mark away.
        EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("500"));
        QVERIFY(!marked(*w, QStringLiteral("Text1")));
        QVERIFY(w->showsModified());

        // A save makes the shown values the file's: no marks.
        EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("612"));
        // After the save the word at 0x40 reads 612, and the values shown become the reference, so
        // every mark clears.
        QVERIFY(w->save());
        QCOMPARE(bytes::readWord(fixtures::readFile(f_.file), 0x40), 612);
        for (const char* c : {"Text1", "Check1"})
            QVERIFY2(!marked(*w, QString::fromLatin1(c)), c);
        QVERIFY(!w->showsModified());
        QVERIFY(!w->control(QStringLiteral("Text1"))->font().bold());

        // Cancel reads the file again and drops the marks with the edits.
        w->controlAs<QComboBox>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("Red"));
        EditorFixture::typeInto(*w, QStringLiteral("Text2"), QStringLiteral("9"));
        QVERIFY(marked(*w, QStringLiteral("Combo1")));
        QVERIFY(w->showsModified());
        w->cancel();
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("7"));
        QCOMPARE(w->fieldText(QStringLiteral("Combo1")), QStringLiteral("Blue"));
        QVERIFY(!marked(*w, QStringLiteral("Combo1")));
        QVERIFY(!marked(*w, QStringLiteral("Text2")));
        QVERIFY(!w->showsModified());
    }

    // A game's own control (a label or read-only box stepped by clicks) marks itself like
    // any box, and a click back to the value read takes the mark away.
    void aControlSteppedByClicksMarksItself_data()
    {
        // Qt Test data columns need a registered type, so the StepControl kind travels as an int
        // and is cast back in the test.
        QTest::addColumn<int>("kind");
        QTest::newRow("label") << int(StepControl::Label);
        QTest::newRow("text box") << int(StepControl::TextBox);
    }
    // cycleUpTo(8, ...) steps 7 to 8 and then wraps. Seven more clicks go 8→1, 1→2, … 6→7, which
    // puts the read value back and clears the mark.
    void aControlSteppedByClicksMarksItself()
    {
        QFETCH(int, kind);
        // Renaming the window matters because the quirks are registered for this window name only;
        // the other tests' windows keep their plain boxes.
        EditorDescription desc = description();
        desc.windowName = QStringLiteral("SteppedByClicks");
        // For this window the quirk returns a click stepper for Text2 and nullptr for every other
        // field, so those fields keep their default controls.
        const windowparts::Quirks quirks({desc.windowName}, [kind](const QString&) {
            WindowQuirks q;
            q.makeControl = [kind](const FieldRow& f) -> QWidget* {
                return f.control == u"Text2"
                    ? makeClickStepper(StepControl(kind), [](const QString& t) { return cycleUpTo(8, t); })
                    : nullptr;
            };
            return q;
        });
        auto w = f_.open(desc, zsnesState(), QStringLiteral("ct.zst"));
        // The window is shown so mouse clicks reach the stepper.
        w->show();
        QWidget* stepper = w->control(QStringLiteral("Text2"));
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("7"));
        QTest::mouseClick(stepper, Qt::LeftButton);
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("8"));
        QVERIFY(marked(*w, QStringLiteral("Text2")));
        QVERIFY(w->showsModified());
        for (int i = 0; i < 7; ++i) // 1, 2, ... back to 7
            QTest::mouseClick(stepper, Qt::LeftButton);
        QCOMPARE(w->fieldText(QStringLiteral("Text2")), QStringLiteral("7"));
        QVERIFY(!marked(*w, QStringLiteral("Text2")));
        QVERIFY(!w->showsModified());
        // One more click makes it 8 again, so the save writes 8 at 0x42 and the mark clears
        // afterwards.
        QTest::mouseClick(stepper, Qt::LeftButton);
        QVERIFY(w->save());
        QCOMPARE(quint8(fixtures::readFile(f_.file)[0x42]), quint8(8));
        QVERIFY(!marked(*w, QStringLiteral("Text2")));
    }

    // A mismatched header and a file too short for the header are both loaded, not refused. Only
    // the short file also gets a message box, and a good header afterwards clears the notice.
    void foreignAndShortFilesGetANoticeNotARefusal()
    {
        // A file without the ZSNES header loads as any file does, with a notice.
        QByteArray foreign = zsnesState();
        // Replacing the first five bytes breaks the header but leaves the fields at their offsets,
        // so Gold still reads 500.
        foreign.replace(0, 5, "GST\x40\xE0");
        auto w = f_.open(description(), foreign, QStringLiteral("ps4.zst"));
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("500"));
        QCOMPARE(w->statusNotice(), QStringLiteral("does not look like a ZSNES savestate"));
        QVERIFY(f_.platform().messages.isEmpty());

        // A short file keeps its message box; the status bar adds the notice.
        f_.platform().openAnswers.enqueue(f_.write(QStringLiteral("short.zst"), QByteArray("ZSNES Save")));
        w->pickFile();
        QCOMPARE(f_.platform().messages.size(), 1);
        QCOMPARE(w->statusNotice(), QStringLiteral("does not look like a ZSNES savestate"));

        // The expected header clears it.
        f_.platform().openAnswers.enqueue(f_.write(QStringLiteral("ct.zst"), zsnesState()));
        w->pickFile();
        QVERIFY(w->statusNotice().isEmpty());
    }

    // A stored value above the box's maximum is shown as it is, not clamped. The tooltip names the
    // value and the allowed range until the text is typed back within range.
    void numericBoxesCarryTheirRange()
    {
        QByteArray above = zsnesState();
        // 65535 is the largest word and well above Text1's maximum of 999.
        bytes::writeWord(above, 0x40, 65535);
        auto w = f_.open(description(), above, QStringLiteral("ct.zst"));
        // Shown as stored, and the tooltip says why it is above the box's range.
        QCOMPARE(w->fieldText(QStringLiteral("Text1")), QStringLiteral("65535"));
        const QString tip = w->control(QStringLiteral("Text1"))->toolTip();
        QVERIFY2(tip.contains(QStringLiteral("65535")) && tip.contains(QStringLiteral("0 to 999")), qPrintable(tip));
        // Text2 has no maximum of its own, so its range is that of a byte codec, 0 to 255.
        QCOMPARE(w->control(QStringLiteral("Text2"))->toolTip(), QStringLiteral("From 0 to 255."));
        // Typed within range, the tooltip is the range again.
        EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("12"));
        QCOMPARE(w->control(QStringLiteral("Text1"))->toolTip(), QStringLiteral("From 0 to 999."));
    }

    void keyboard_data()
    {
        // Each row's keys are split on "|". Each step is either one of the three shortcuts or
        // plain text typed key by key.
        QTest::addColumn<QString>("keys"); // steps: "text", "^A" Ctrl+A, "^Z" Ctrl+Z, "^+Z" Ctrl+Shift+Z
        QTest::addColumn<QString>("shown");
        QTest::newRow("select all, then type over") << "^A|42" << "42";
        // Undo goes back to 500, the value loaded into the box.
        QTest::newRow("undo the typing") << "^A|42|^Z" << "500";
        QTest::newRow("redo it") << "^A|42|^Z|^+Z" << "42";
        // The letter is refused, so only 4 and 2 reach the box.
        QTest::newRow("digits only still") << "^A|4x2" << "42";
        // Text1's maximum is 999, so typing 4242 ends clamped at 999.
        QTest::newRow("clamp still") << "^A|4242" << "999";
    }
    void keyboard()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        auto w = f_.open(description(), zsnesState(), QStringLiteral("ct.zst"));
        auto* box = w->controlAs<QLineEdit>(QStringLiteral("Text1"));
        for (const QString& step : keys.split(u'|')) {
            if (step == u"^A")
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            else if (step == u"^Z")
                QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            else if (step == u"^+Z")
                QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                QTest::keyClicks(box, step);
        }
        QCOMPARE(box->text(), shown);
    }

    // Ctrl+Tab, Ctrl+Shift+Backtab and Ctrl+PageUp/PageDown switch tabs even when a number box has
    // focus, without typing into it; after activation the first field holds the focus.
    void tabsSwitchFromANumberBoxAndTheFirstFieldHasTheFocus()
    {
        auto w = f_.open(description(), zsnesState(), QStringLiteral("ct.zst"));
        activate(*w);
        auto* box = w->controlAs<QLineEdit>(QStringLiteral("Text1"));
        QCOMPARE(QApplication::focusWidget(), box);
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("TabStrip1"));
        // Each step gives a key, its modifiers and the tab index expected afterwards. With two
        // tabs, Ctrl+Tab from index 1 wraps to 0.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int index;
        } steps[] = {
            {Qt::Key_Tab, Qt::ControlModifier, 1},
            {Qt::Key_Tab, Qt::ControlModifier, 0}, // wraps round
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
            {Qt::Key_PageUp, Qt::ControlModifier, 0},
            {Qt::Key_PageDown, Qt::ControlModifier, 1},
        };
        for (const auto& s : steps) {
            // Each key goes to whatever widget holds the focus at that moment, since a tab switch
            // can move the focus.
            QWidget* from = QApplication::focusWidget();
            QVERIFY(from);
            QTest::keyClick(from, s.key, s.modifiers);
            QCOMPARE(tabs->currentIndex(), s.index);
        }
        QCOMPARE(box->text(), QStringLiteral("500")); // nothing typed on the way
    }

    // Both layouts must answer Ctrl+O and Ctrl+S while a number box holds the focus. The Open
    // dialog must start in the current file's folder, and the save must go to the newly loaded
    // file.
    void ctrlOLoadsAndCtrlSSaves()
    {
        for (const Layout layout : {Layout::Menu, Layout::Button}) {
            // Messages are cleared at the start of each layout's pass, so each pass starts with an
            // empty list.
            f_.platform().messages.clear();
            auto w = f_.open(description(layout), zsnesState(), QStringLiteral("ct.zst"));
            activate(*w);
            auto* box = w->controlAs<QLineEdit>(QStringLiteral("Text1"));
            box->setFocus();
            const QString other = f_.write(QStringLiteral("other.zst"), zsnesState());
            f_.platform().openAnswers.enqueue(other);
            // The count is taken before the key, so one Ctrl+O must add exactly one dialog.
            const int opensBefore = int(f_.platform().opens.size());
            QTest::keyClick(box, Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(int(f_.platform().opens.size()), opensBefore + 1);
            // The dialog started in the open file's folder.
            QCOMPARE(f_.platform().openFolders.last(), QFileInfo(f_.file).absolutePath());
            QCOMPARE(w->fileName(), other);
            // other.zst holds the same bytes as ct.zst, so the box still shows 500 after the load.
            QCOMPARE(box->text(), QStringLiteral("500"));

            EditorFixture::typeInto(*w, QStringLiteral("Text1"), QStringLiteral("321"));
            QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
            // The word is read from other.zst, the file Ctrl+O loaded, not from f_.file.
            QCOMPARE(bytes::readWord(fixtures::readFile(other), 0x40), 321);
            QVERIFY(!w->showsModified());
            w->hide();
        }
    }

    // value(0) yields an empty string when no dialog was recorded, so a missing dialog fails the
    // comparison instead of indexing past the end.
    void openDialogStartsAtHomeWithoutAFile()
    {
        EditorWindow w(description());
        w.pickFile();
        QCOMPARE(f_.platform().openFolders.value(0), QDir::homePath());
    }

    // Boxes on different tabs share one left edge, even though their captions differ in width. The
    // command buttons sit at their natural width near the right edge, and a read-only box is
    // painted with the window colour.
    void layoutKeepsBoxesInPlaceAndButtonsAtTheRight()
    {
        auto w = f_.open(description(), zsnesState(), QStringLiteral("ct.zst"));
        activate(*w);
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("TabStrip1"));
        QWidget* gold = w->control(QStringLiteral("Text1"));
        // Gold's x is taken in window coordinates, so the experience box on the Hero tab can be
        // compared with it once that tab is current.
        const int goldX = gold->mapTo(w.get(), QPoint()).x();
        tabs->setCurrentIndex(1);
        QWidget* experience = w->control(QStringLiteral("Text2"));
        QCOMPARE(experience->mapTo(w.get(), QPoint()).x(), goldX);

        auto* save = w->controlAs<QPushButton>(QStringLiteral("Command1"));
        auto* cancel = w->controlAs<QPushButton>(QStringLiteral("Command2"));
        // A button at its size hint has not been stretched by the layout.
        QCOMPARE(save->width(), save->sizeHint().width());
        QVERIFY(save->geometry().right() < cancel->geometry().left());
        // The right edge of Cancel is mapped into the central widget and subtracted from its
        // width, giving the margin left at the right. Anything under 24 pixels counts as placed at
        // the right.
        const int rightGap = w->centralWidget()->width() - cancel->mapTo(w->centralWidget(), QPoint(cancel->width(), 0)).x();
        QVERIFY2(rightGap < 24, qPrintable(QString::number(rightGap)));

        auto* readOnly = w->controlAs<QLineEdit>(QStringLiteral("Text9"));
        // The read-only box takes the window colour as its base. The editable Gold box keeps a
        // different base, so the two are told apart.
        QCOMPARE(readOnly->palette().color(QPalette::Base), readOnly->palette().color(QPalette::Window));
        QVERIFY(gold->palette().color(QPalette::Base) != gold->palette().color(QPalette::Window));
    }
};

// QB_TEST registers the class with widgets set, so it runs under a QApplication, which the
// activation and focus checks need.
QB_TEST(ComfortsTest)
#include "comforts_test.moc"
