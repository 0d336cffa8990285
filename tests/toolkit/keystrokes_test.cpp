/*
 * Checks the key-notation parser and the key-script runner against recording senders and a
 * scripted clock. Notation tests run keys::parse and compare the keys::describe output, so each
 * key is judged by its rendered name, such as "Alt+F5". Script tests install a sender with
 * keys::setSender and reset it to nullptr afterwards, so no test leaves behind a pointer to a
 * destroyed local sender. DISPLAY is saved once and restored before each test because the X11 test
 * removes it.
 */
#include "support/scriptedplatform.h"
#include "toolkit/keystrokes.h"
#include "toolkit/pause.h"

#include <QtTest>
#include "support/testmain.h"

using keys::KeyPress;

namespace {

// Returns n copies of key, which is what a repeat count such as "{left 10}" should expand to; an n
// of zero or less gives an empty list.
QStringList times(const QString& key, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << key;
    return out;
}

// Every character of text as a plain key press.
QStringList characters(const QString& text)
{
    QStringList out;
    // toUcs4 walks code points, so a surrogate pair such as U+1F600 becomes one entry, matching
    // the single key the parser yields for it.
    for (char32_t c : text.toUcs4())
        out << QString::fromUcs4(&c, 1);
    return out;
}

// A sender whose first key press tries to start a second script, as a click arriving while
// keys are being sent would.
class ReentrantSender : public keys::RecordingKeySender {
public:
    // The nested run is attempted before the key is recorded, so it happens while the outer script
    // is mid-send, and the log still holds only the outer script's keys.
    QString type(const KeyPress& key) override
    {
        if (nestedResult.isNull()) {
            nestedResult = keys::KeyScript(QStringLiteral("Other")).send(QStringLiteral("x")).run();
        }
        return RecordingKeySender::type(key);
    }
    QString nestedResult;
};

} // namespace

class KeystrokesTest : public QObject {
    Q_OBJECT
private slots:
    // Restores DISPLAY before every test, since x11SenderWithoutDisplaySaysSo removes it and later
    // tests would otherwise find it gone.
    void init() { qputenv("DISPLAY", savedDisplay); }
    void initTestCase() { savedDisplay = qgetenv("DISPLAY"); }

    void parsesNotation_data()
    {
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("characters") << "ff" << QStringList{"f", "f"};
        QTest::newRow("alt with function key") << "%{f5}" << QStringList{"Alt+F5"};
        QTest::newRow("alt with character") << "%f" << QStringList{"Alt+f"};
        // Modifiers typed in any order render in the fixed order Ctrl, Alt, Shift, so "^+%x" is a
        // single key carrying all three.
        QTest::newRow("modifiers combine") << "^+%x" << QStringList{"Ctrl+Alt+Shift+x"};
        QTest::newRow("modifier holds only the next key") << "+ab" << QStringList{"Shift+a", "b"};
        QTest::newRow("group holds modifier") << "+(ab)c" << QStringList{"Shift+a", "Shift+b", "c"};
        QTest::newRow("repeat count") << "{left 10}" << times("Left", 10);
        QTest::newRow("names ignore case") << "{RIGHT 12}{Down}" << times("Right", 12) + QStringList{"Down"};
        QTest::newRow("enter three ways") << "{enter}~{ENTER}" << times("Enter", 3);
        QTest::newRow("tab and digits") << "{tab}0{tab}" << QStringList{"Tab", "0", "Tab"};
        // Each special character is typed by wrapping it in braces; "{{}" and "{}}" show that the
        // character right after "{" is read as the name even when it is a brace.
        QTest::newRow("braced specials")
            << "{+}{^}{%}{~}{(}{)}{{}{}}{[}{]}" << QStringList{"+", "^", "%", "~", "(", ")", "{", "}", "[", "]"};
        QTest::newRow("closing brace repeated") << "{} 3}" << times("}", 3);
        QTest::newRow("character repeated") << "{x 3}y" << QStringList{"x", "x", "x", "y"};
        QTest::newRow("zero count") << "{a 0}b" << QStringList{"b"};
        QTest::newRow("braced space") << "{ }" << QStringList{" "};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("non-ASCII and surrogate pair")
            << QStringLiteral("Zo\u00eb \U0001F600") << QStringList{"Z", "o", QStringLiteral("\u00eb"), " ",
                                                                   QStringLiteral("\U0001F600")};
    }
    void parsesNotation()
    {
        QFETCH(QString, notation);
        QFETCH(QStringList, expected);
        const keys::Parsed parsed = keys::parse(notation);
        QVERIFY2(parsed.ok(), qPrintable(parsed.error));
        QCOMPARE(keys::describe(parsed.keys), expected);
    }

    void rejectsMalformedNotation_data()
    {
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QString>("cause");
        QTest::newRow("unclosed brace") << "ab{left" << "\"{\" without \"}\"";
        // The "}" right after "{" is read as the key name, so "{}" finds no closing brace, as with
        // "ab{left".
        QTest::newRow("empty braces") << "{}" << "\"{\" without \"}\"";
        QTest::newRow("stray closing brace") << "a}" << "\"}\" without \"{\"";
        QTest::newRow("unknown name") << "{nope}" << "unknown key name \"nope\"";
        QTest::newRow("bad count") << "{left x}" << "the count \"x\" is not a whole number";
        QTest::newRow("negative count") << "{left -1}" << "the count \"-1\" is not a whole number";
        // An eleven-digit count is reported against the limit of 1000 instead of as not a whole
        // number.
        QTest::newRow("huge count") << "{left 99999999999}" << "is above 1000";
        QTest::newRow("modifier at end") << "abc%" << "a modifier without a key";
        QTest::newRow("modifier before group end") << "(a+)" << "a modifier without a key";
        QTest::newRow("unclosed group") << "+(ab" << "\"(\" without \")\"";
        QTest::newRow("stray group end") << "ab)" << "\")\" without \"(\"";
        QTest::newRow("nested group") << "+(a(b))" << "a group inside a group";
        // Placeholders in the notation itself stay as typed in the message.
        QTest::newRow("percent-one in the notation") << "%1{nope}" << "unknown key name \"nope\" at position 3.";
        // Positions count from 1: the "{" in "%1{nope}" is the third character, and the "}" in
        // "a%2%3}" is the sixth.
        QTest::newRow("percent-two in the notation") << "a%2%3}" << "\"}\" without \"{\" at position 6.";
    }
    void rejectsMalformedNotation()
    {
        QFETCH(QString, notation);
        QFETCH(QString, cause);
        const keys::Parsed parsed = keys::parse(notation);
        QVERIFY(!parsed.ok());
        QVERIFY(parsed.keys.isEmpty());
        QVERIFY2(parsed.error.contains(cause), qPrintable(parsed.error));
        QVERIFY2(parsed.error.contains(u'"' + notation + u'"'), qPrintable(parsed.error));
    }

    void escapedTextTypesLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plus and parentheses") << "A+B (x)";
        QTest::newRow("percent caret tilde") << "100% ~^";
        QTest::newRow("looks like notation") << "{left 10}%{f5}";
        QTest::newRow("brackets and braces") << "[x]{}}{";
        QTest::newRow("non-ASCII") << QStringLiteral("Zo\u00eb \U0001F600");
        QTest::newRow("empty") << "";
    }
    void escapedTextTypesLiterally()
    {
        QFETCH(QString, text);
        // Escape followed by parse must round-trip: each character comes back as one key with no
        // modifiers, whatever notation characters the text contains.
        const keys::Parsed parsed = keys::parse(keys::escape(text));
        QVERIFY2(parsed.ok(), qPrintable(parsed.error));
        QCOMPARE(keys::describe(parsed.keys), characters(text));
        for (const KeyPress& k : parsed.keys)
            QCOMPARE(k.modifiers, Qt::KeyboardModifiers{});
    }

    // The clock column lists the readings the pause takes, starting with its start reading. In
    // "plain", the pause starts at 100.0; 100.1, 100.3 and 100.49 fall short of 0.5 seconds, and
    // each is followed by one round of events; 100.5 ends the wait, giving three rounds.
    void pauseWaitsItsLength_data()
    {
        QTest::addColumn<QList<double>>("clock");
        QTest::addColumn<float>("seconds");
        QTest::addColumn<int>("eventRounds");
        // The last reading is one the pause must never reach.
        QTest::newRow("plain") << QList<double>{100.0, 100.1, 100.3, 100.49, 100.5, 9999.0} << 0.5f << 3;
        // Readings wrap at midnight: from 86399.8, the reading 0.1 counts as 0.3 seconds elapsed,
        // 0.25 as 0.45, and 0.31 as 0.51, which ends the wait after three rounds.
        QTest::newRow("across midnight")
            << QList<double>{86399.8, 86399.9, 0.1, 0.25, 0.31, 9999.0} << 0.5f << 3;
        // From 86399.99, the reading 0.0 is 0.01 seconds on and 0.2 is 0.21, giving two rounds;
        // 0.5 is 0.51 and ends the wait.
        QTest::newRow("starts at the last tick of the day")
            << QList<double>{86399.99, 0.0, 0.2, 0.5, 9999.0} << 0.5f << 2;
        // A zero-length pause still takes its start reading and one more; that second reading
        // already meets the length, so no events run.
        QTest::newRow("zero length") << QList<double>{5.0, 5.0, 9999.0} << 0.0f << 0;
    }
    void pauseWaitsItsLength()
    {
        QFETCH(QList<double>, clock);
        QFETCH(float, seconds);
        QFETCH(int, eventRounds);
        ScriptedPlatform p;
        for (double t : clock)
            p.clock.enqueue(t);
        // A wait that never ends is cut short here, so the comparison below reports it.
        p.onProcessEvents = [&p] {
            if (p.processEventsCalls > 100) {
                p.clock.clear();
                p.clock.enqueue(1e9);
            }
        };
        Pause(seconds);
        QCOMPARE(p.processEventsCalls, eventRounds);
        // Only the never-reached 9999.0 may remain, which proves the pause consumed exactly the
        // readings listed before it and then stopped.
        QCOMPARE(static_cast<const QList<double>&>(p.clock), QList<double>{9999.0});
    }

    void scriptRunsStepsInOrder()
    {
        ScriptedPlatform p;
        // Readings for the 0.25-second pause: it starts at 0.0, then 0.1 falls short and runs one
        // round of events, then 0.3 ends it, so "<events>" appears exactly once, between "a" and
        // "+".
        for (double t : {0.0, 0.1, 0.3})
            p.clock.enqueue(t);
        keys::RecordingKeySender rec;
        keys::setSender(&rec);
        p.onProcessEvents = [&rec] { rec.log << QStringLiteral("<events>"); };
        const QString err = keys::KeyScript(QStringLiteral("Win"))
                                .send(QStringLiteral("a"))
                                .pause(0.25f)
                                .typeLiteral(QStringLiteral("+%"))
                                .send(QStringLiteral("{tab}"), 2)
                                .run();
        keys::setSender(nullptr);
        QCOMPARE(err, QString());
        QCOMPARE(rec.log, (QStringList{"activate: Win", "a", "<events>", "+", "%", "Tab", "Tab"}));
    }

    void scriptSendsNothingWhenActivationFails()
    {
        keys::RecordingKeySender rec;
        rec.activationError = QStringLiteral("No window titled \"Win\".");
        keys::setSender(&rec);
        const QString err = keys::KeyScript(QStringLiteral("Win")).send(QStringLiteral("abc")).run();
        keys::setSender(nullptr);
        QCOMPARE(err, rec.activationError);
        QCOMPARE(rec.log, QStringList{"activate: Win"});
    }

    void scriptSendsNothingWhenANotationIsBad()
    {
        keys::RecordingKeySender rec;
        keys::setSender(&rec);
        // Every notation is parsed before the window is activated, so the bad second notation
        // stops the script before "ok" is typed and even before activation.
        const QString err =
            keys::KeyScript(QStringLiteral("Win")).send(QStringLiteral("ok")).send(QStringLiteral("{bogus}")).run();
        keys::setSender(nullptr);
        QVERIFY2(err.contains(QStringLiteral("unknown key name \"bogus\"")), qPrintable(err));
        QCOMPARE(rec.log, QStringList{});
    }

    void secondScriptIsRefusedWhileOneRuns()
    {
        ReentrantSender rec;
        keys::setSender(&rec);
        const QString err = keys::KeyScript(QStringLiteral("Win")).send(QStringLiteral("ab")).run();
        keys::setSender(nullptr);
        QCOMPARE(err, QString());
        // The nested script is refused with a message while the outer one is sending; the outer
        // run still succeeds and logs only its own keys.
        QVERIFY2(rec.nestedResult.contains(QStringLiteral("still being sent")), qPrintable(rec.nestedResult));
        QCOMPARE(rec.log, (QStringList{"activate: Win", "a", "b"}));
        // Once finished, the next script runs.
        keys::RecordingKeySender after;
        keys::setSender(&after);
        QCOMPARE(keys::KeyScript(QStringLiteral("Win")).send(QStringLiteral("c")).run(), QString());
        keys::setSender(nullptr);
        QCOMPARE(after.log, (QStringList{"activate: Win", "c"}));
    }

    void x11SenderWithoutDisplaySaysSo()
    {
        // Without DISPLAY, activation fails with a message saying no keys were sent; init puts the
        // variable back for the next test.
        qunsetenv("DISPLAY");
        keys::X11KeySender x11;
        const QString err = x11.activate(QStringLiteral("Hex Workshop - "));
        QVERIFY2(err.contains(QStringLiteral("No X display")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("no keys were sent")), qPrintable(err));
        QVERIFY(!x11.type(KeyPress::character(QStringLiteral("f"))).isEmpty());
    }

private:
    QByteArray savedDisplay;
};

QB_TEST(KeystrokesTest)
#include "keystrokes_test.moc"
