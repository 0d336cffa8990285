// Numeric text fields: the key filter, the clamp to a maximum, and a NumericLineEdit
// driven with real key events.
#include "toolkit/numericfield.h"
#include "toolkit/numericlineedit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>
#include "support/testmain.h"
#include <memory>

namespace {

// A key click that carries the character text the windowing system reports with the key
// (X11 reports Delete with DEL, 127), which QTest's own key events leave out.
class ReportedKey : public QTestEvent {
public:
    ReportedKey(Qt::Key key, char text, Qt::KeyboardModifiers mods)
        : key_(key)
        , text_(text)
        , mods_(mods)
    {
    }
    // Sends one press and release carrying key_, text_ and mods_ together.
    void simulate(QWidget* w) override { QTest::sendKeyEvent(QTest::Click, w, key_, text_, mods_); }
    // QTestEventList copies its events through clone, so the helpers in typing_data, which take
    // and return lists by value, rely on this to copy the event.
    QTestEvent* clone() const override { return new ReportedKey(*this); }

private:
    Qt::Key key_;
    char text_;
    Qt::KeyboardModifiers mods_;
};

} // namespace

// Each test gets a new field with maximum 99 whose clamp is on while limitOn_ is true. The limit
// source reads limitOn_ at every change, so a test switches the clamp just by assigning that
// field.
class NumericFieldTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void numbersOnly_data();
    void numbersOnly();
    void clampToMax_data();
    void clampToMax();
    void limitTextBox_data();
    void limitTextBox();

    void typingOneTwoThree();
    void typing_data();
    void typing();
    void clipboardKeysDoNothing();
    void limitTurnedOnLater();
    void programTextIsNotClamped();
    void noMaximumIsNeverClamped();

private:
    std::unique_ptr<NumericLineEdit> edit_;
    bool limitOn_ = true;
};

// The field is shown, focused and exposed before any key event is sent to it.
void NumericFieldTest::init()
{
    limitOn_ = true;
    edit_ = std::make_unique<NumericLineEdit>();
    edit_->setMaximum(99);
    edit_->setLimitSource([this] { return limitOn_; });
    edit_->show();
    edit_->activateWindow();
    edit_->setFocus();
    QVERIFY(QTest::qWaitForWindowExposed(edit_.get()));
}

void NumericFieldTest::cleanup()
{
    edit_.reset();
}

// NumbersOnly takes the character code by reference and leaves it unchanged only for digits and
// backspace (8). Every other code becomes 0, including the control codes Ctrl+C (3), Ctrl+V (22)
// and Ctrl+X (24).
void NumericFieldTest::numbersOnly_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("expected");
    for (int digit = '0'; digit <= '9'; ++digit)
        QTest::addRow("digit %c", char(digit)) << digit << digit;
    QTest::newRow("backspace") << 8 << 8;
    QTest::newRow("enter") << 13 << 0;
    QTest::newRow("minus") << int('-') << 0;
    QTest::newRow("point") << int('.') << 0;
    QTest::newRow("space") << int(' ') << 0;
    QTest::newRow("letter") << int('a') << 0;
    QTest::newRow("plus") << int('+') << 0;
    // '/' and ':' sit on either side of the digit range, so together they check both ends of the
    // comparison.
    QTest::newRow("slash, just below 0") << int('/') << 0;
    QTest::newRow("colon, just above 9") << int(':') << 0;
    QTest::newRow("ctrl+c") << 3 << 0;
    QTest::newRow("ctrl+v") << 22 << 0;
    QTest::newRow("ctrl+x") << 24 << 0;
    QTest::newRow("tab") << 9 << 0;
    QTest::newRow("escape") << 27 << 0;
    QTest::newRow("accented letter") << 0xE9 << 0;
}

void NumericFieldTest::numbersOnly()
{
    QFETCH(int, code);
    QFETCH(int, expected);
    NumbersOnly(code);
    QCOMPARE(code, expected);
}

// ClampToMax compares values, not strings, strips leading zeros and keeps empty text empty. Any
// text that is not all digits, and any number too large even for 64 bits, becomes the maximum. For
// example, "000100" with maximum 99 is the value 100, which is above 99, so the result is "99".
void NumericFieldTest::clampToMax_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty stays empty") << "" << 99 << "";
    QTest::newRow("leading zeros vanish") << "007" << 99 << "7";
    QTest::newRow("all zeros") << "000" << 99 << "0";
    QTest::newRow("below") << "42" << 99 << "42";
    QTest::newRow("equal to max is kept") << "99" << 99 << "99";
    QTest::newRow("above") << "123" << 99 << "99";
    // Numbers, not texts, are compared: "100" < "99" and "9" > "10" as texts.
    QTest::newRow("more digits, text-smaller") << "100" << 99 << "99";
    QTest::newRow("fewer digits, text-greater") << "9" << 10 << "9";
    QTest::newRow("leading zeros above max") << "000100" << 99 << "99";
    // With maximum 0, any positive digit text clamps to "0".
    QTest::newRow("max 0") << "5" << 0 << "0";
    QTest::newRow("32-bit max kept") << "2147483647" << 2147483647 << "2147483647";
    QTest::newRow("just past 32 bits") << "2147483648" << 2147483647 << "2147483647";
    QTest::newRow("32-bit overflow, small max") << "4294967296" << 999 << "999";
    QTest::newRow("too long even for 64 bits") << "99999999999999999999999" << 65535 << "65535";
    QTest::newRow("letters") << "abc" << 255 << "255";
    QTest::newRow("digits then letter") << "12a" << 255 << "255";
    QTest::newRow("minus sign") << "-5" << 255 << "255";
    QTest::newRow("plus sign") << "+5" << 255 << "255";
    QTest::newRow("space") << " 5" << 255 << "255";
    QTest::newRow("point") << "1.5" << 255 << "255";
}

void NumericFieldTest::clampToMax()
{
    QFETCH(QString, text);
    QFETCH(int, maximum);
    QFETCH(QString, expected);
    QCOMPARE(ClampToMax(text, maximum), expected);
}

void NumericFieldTest::limitTextBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("within") << "42" << "42";
    QTest::newRow("leading zeros") << "007" << "7";
    QTest::newRow("above") << "150" << "99";
}

void NumericFieldTest::limitTextBox()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QLineEdit box;
    box.setText(text);
    box.setCursorPosition(0);
    // LimitTextBox also moves the caret to the end; the box starts with the caret at 0, so the
    // check below proves the move.
    LimitTextBox(box, 99);
    QCOMPARE(box.text(), expected);
    QCOMPARE(box.cursorPosition(), int(expected.size()));
}

// Typing "3" after "12" makes 123, which is above 99, so the text becomes "99" with the caret
// still at its end.
void NumericFieldTest::typingOneTwoThree()
{
    const char* const shown[] = {"1", "12", "99"};
    const char typed[] = {'1', '2', '3'};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(edit_.get(), typed[i]);
        QCOMPARE(edit_->text(), QString::fromLatin1(shown[i]));
        QCOMPARE(edit_->cursorPosition(), int(edit_->text().size()));
    }
}

void NumericFieldTest::typing_data()
{
    QTest::addColumn<bool>("limitOn");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("expected");

    // Each helper takes a list by value and returns it extended, so rows are built by nesting
    // calls; the copies are made through each event's clone.
    const auto typed = [](const QString& text) {
        QTestEventList keys;
        keys.addKeyClicks(text);
        return keys;
    };
    const auto then = [](QTestEventList keys, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        keys.addKeyClick(key, mods);
        return keys;
    };
    // A key press carrying the character text a platform reports with it.
    const auto reported = [](QTestEventList keys, Qt::Key key, char text,
                             Qt::KeyboardModifiers mods = Qt::NoModifier) {
        keys.append(new ReportedKey(key, text, mods));
        return keys;
    };

    // A leading zero is dropped once another digit follows it, but a lone 0 is kept.
    QTest::newRow("0 then 5") << true << typed("05") << "5";
    QTest::newRow("single 0 stays") << true << typed("0") << "0";
    QTest::newRow("equal to max") << true << typed("99") << "99";
    QTest::newRow("1 0 0") << true << typed("100") << "99";
    // Rejected keys vanish without disturbing the digits around them.
    QTest::newRow("letters") << true << typed("1a2Z") << "12";
    QTest::newRow("minus") << true << typed("-4") << "4";
    QTest::newRow("point") << true << typed("1.5") << "15";
    QTest::newRow("space") << true << typed(" 3 ") << "3";
    QTest::newRow("enter") << true << then(then(typed("4"), Qt::Key_Return), Qt::Key_Enter) << "4";
    QTest::newRow("backspace deletes") << true << then(typed("12"), Qt::Key_Backspace) << "1";
    QTest::newRow("deleting every digit leaves it empty")
        << true << then(then(typed("12"), Qt::Key_Backspace), Qt::Key_Backspace) << "";
    QTest::newRow("home then delete removes the first digit")
        << true << then(then(typed("12"), Qt::Key_Home), Qt::Key_Delete) << "2";
    QTest::newRow("left then backspace") << true << then(then(typed("12"), Qt::Key_Left), Qt::Key_Backspace)
                                         << "2";
    // Navigation keys pass through the filter and move the caret.
    QTest::newRow("home, right, end, then a digit")
        << true << then(then(then(then(typed("1"), Qt::Key_Home), Qt::Key_Right), Qt::Key_End), Qt::Key_5) << "15";
    // The digit goes where the caret is, so 7 typed after Home lands in front, giving 71.
    QTest::newRow("digit typed before the text") << true << then(then(typed("1"), Qt::Key_Home), Qt::Key_7) << "71";
    // Every change puts the caret back at the end, so each Delete follows a Home.
    QTest::newRow("delete every digit from the front")
        << true << then(then(then(then(typed("12"), Qt::Key_Home), Qt::Key_Delete), Qt::Key_Home), Qt::Key_Delete)
        << "";
    // X11 reports the Delete key with the text DEL (127); it is still Delete, not a character.
    QTest::newRow("delete with X11 text") << true << reported(then(typed("12"), Qt::Key_Home), Qt::Key_Delete, '\x7f')
                                          << "2";
    QTest::newRow("keypad delete with X11 text")
        << true << reported(then(typed("34"), Qt::Key_Home), Qt::Key_Delete, '\x7f', Qt::KeypadModifier) << "4";
    // Backspace and Enter carrying their control text act as those keys, not as characters:
    // Backspace still deletes and Enter adds nothing.
    QTest::newRow("backspace with X11 text") << true << reported(typed("12"), Qt::Key_Backspace, '\b') << "1";
    QTest::newRow("enter with X11 text") << true << reported(typed("12"), Qt::Key_Return, '\r') << "12";
    // With the limit off, nothing is clamped and zeros stay, yet non-digits are still filtered
    // out.
    QTest::newRow("limit off keeps 1234") << false << typed("1234") << "1234";
    QTest::newRow("limit off keeps leading zeros") << false << typed("007") << "007";
    QTest::newRow("limit off still filters") << false << typed("1-a.2") << "12";
}

void NumericFieldTest::typing()
{
    QFETCH(bool, limitOn);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, expected);
    limitOn_ = limitOn;
    keys.simulate(edit_.get());
    QCOMPARE(edit_->text(), expected);
    // The caret is checked only with the limit on, where the clamp puts it at the end.
    if (limitOn)
        QCOMPARE(edit_->cursorPosition(), int(expected.size()));
}

void NumericFieldTest::clipboardKeysDoNothing()
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("7x"));
    // Confirms the clipboard really holds the text; otherwise the paste checks below could pass
    // just because there is no clipboard.
    QCOMPARE(clipboard->text(), QStringLiteral("7x"));

    // The same keys on a field without the filter do paste: the check below can fail.
    edit_->setKeyFilter(false);
    QTest::keyClick(edit_.get(), Qt::Key_V, Qt::ControlModifier);
    // With the filter off, Ctrl+V did paste, and the result matches the letters row of clampToMax.
    QCOMPARE(edit_->text(), QStringLiteral("99")); // "7x" is no number, clamped
    edit_->clear();
    edit_->setKeyFilter(true);

    QTest::keyClicks(edit_.get(), QStringLiteral("12"));
    QTest::keyClick(edit_.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit_->text(), QStringLiteral("12"));
    edit_->selectAll();
    QTest::keyClick(edit_.get(), Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C left the clipboard unchanged, so nothing was copied.
    QCOMPARE(clipboard->text(), QStringLiteral("7x"));
    QTest::keyClick(edit_.get(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit_->text(), QStringLiteral("12"));
    // Ctrl+X neither removed the text nor changed the clipboard.
    QCOMPARE(clipboard->text(), QStringLiteral("7x"));
    QTest::keyClick(edit_.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit_->text(), QStringLiteral("12"));
    QTest::keyClick(edit_.get(), Qt::Key_Insert, Qt::ShiftModifier); // the other keyboard paste
    QCOMPARE(edit_->text(), QStringLiteral("12"));
}

void NumericFieldTest::limitTurnedOnLater()
{
    limitOn_ = false;
    QTest::keyClicks(edit_.get(), QStringLiteral("1234"));
    QCOMPARE(edit_->text(), QStringLiteral("1234"));
    limitOn_ = true;
    QCOMPARE(edit_->text(), QStringLiteral("1234")); // turning the clamp on revisits nothing
    QTest::keyClick(edit_.get(), Qt::Key_5);
    // The next key makes 12345, which is clamped to 99 with the caret at 2.
    QCOMPARE(edit_->text(), QStringLiteral("99"));
    QCOMPARE(edit_->cursorPosition(), 2);
}

void NumericFieldTest::programTextIsNotClamped()
{
    // Text set by the program stays at 65535, above the maximum of 99.
    edit_->setText(QStringLiteral("65535"));
    QCOMPARE(edit_->text(), QStringLiteral("65535"));
    // The next change the user makes is clamped.
    QTest::keyClick(edit_.get(), Qt::Key_Backspace);
    // Backspace leaves 6553, still above 99, so the text becomes 99.
    QCOMPARE(edit_->text(), QStringLiteral("99"));
}

void NumericFieldTest::noMaximumIsNeverClamped()
{
    // With no maximum there is no clamp, so an 11-digit value too large for 32 bits is kept, while
    // the key filter still drops the letters.
    edit_->setMaximum(std::nullopt);
    QTest::keyClicks(edit_.get(), QStringLiteral("a99999999999x"));
    QCOMPARE(edit_->text(), QStringLiteral("99999999999"));
}

QB_TEST(NumericFieldTest)
#include "numericfield_test.moc"
