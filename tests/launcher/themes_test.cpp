// Every window that paints a ramp behind its controls (Super Mario RPG and its character
// windows, Final Fantasy V, Secret of Mana II, Illusion of Gaia, Phantasy Star IV), in a
// light and a dark colour scheme: each text stands out from what lies behind it as the
// window is drawn. With QB_SCREENSHOT_DIR set, the windows
// are saved there as pictures to look at.
#include "launcher/registry.h"
#include "support/contrast.h"
#include "support/editorfixture.h"
#include "toolkit/editorwindow.h"
#include "toolkit/painters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>
#include "support/testmain.h"

namespace {

QPalette scheme(bool dark)
{
    // The light scheme is the style's standard palette. The dark one sets fixed colours only for
    // the roles below and keeps the defaults for the rest.
    if (!dark)
        return QApplication::style()->standardPalette();
    // Breeze Dark's window colours.
    QPalette p;
    const QColor window(0x20, 0x23, 0x26), text(0xfc, 0xfc, 0xfc), base(0x14, 0x16, 0x18);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x29, 0x2c, 0x30));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    p.setColor(QPalette::HighlightedText, text);
    // Disabled text is grey; this matters little, since disabled widgets are skipped in the check.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6e, 0x71, 0x73));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6e, 0x71, 0x73));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6e, 0x71, 0x73));
    return p;
}

// Returns an empty text for widgets other than labels and buttons; such widgets are then skipped
// by the check.
QString textOf(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return {};
}

} // namespace

class ThemesTest : public QObject {
    Q_OBJECT

    EditorFixture f_{QString()};
    QPalette original_;

private slots:
    // Saves the application palette so that cleanup can restore it, and a dark row does not colour
    // the next one.
    void initTestCase() { original_ = QApplication::palette(); }
    void init() { f_.init(); }
    void cleanup()
    {
        QApplication::setPalette(original_);
        f_.cleanup();
    }

    // Registered windows and the character windows their menus open.
    void textOnARampStandsOut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("child"); // index in the window's character windows, or -1
        QTest::addColumn<bool>("dark");
        int ramps = 0;
        // init does not run before a data function, so the fixture is set up and torn down here
        // around building the windows.
        f_.init();
        const auto add = [&](const QString& name, int child, const QWidget& w) {
            // Only windows that paint a ramp get rows, two each: light and dark.
            if (!paintsRamp(w))
                return;
            ++ramps;
            QTest::addRow("%s, light", qPrintable(w.objectName())) << name << child << false;
            QTest::addRow("%s, dark", qPrintable(w.objectName())) << name << child << true;
        };
        for (const QString& name : registry::names()) {
            std::unique_ptr<QWidget> w(registry::create(name));
            if (!w)
                continue;
            add(name, -1, *w);
            if (auto* editor = qobject_cast<EditorWindow*>(w.get()))
                for (int i = 0; i < editor->description().children.size(); ++i) {
                    // Builds each character window from its description with the editor as parent.
                    // The unique_ptr deletes it before the editor itself is deleted.
                    std::unique_ptr<QWidget> child(new EditorWindow(editor->description().children[i].describe(), editor));
                    add(name, i, *child);
                }
        }
        f_.cleanup();
        // At least ten ramp-painting windows must be found, so the test cannot pass by finding
        // none.
        QVERIFY(ramps >= 10);
    }
    void textOnARampStandsOut()
    {
        QFETCH(QString, name);
        QFETCH(int, child);
        QFETCH(bool, dark);
        QApplication::setPalette(scheme(dark));
        std::unique_ptr<QWidget> main(registry::create(name));
        QVERIFY(main);
        std::unique_ptr<QWidget> shown;
        if (child >= 0) {
            auto* editor = qobject_cast<EditorWindow*>(main.get());
            QVERIFY(editor);
            // Rebuilds the same character window as the data function did, using the row's index.
            shown.reset(new EditorWindow(editor->description().children[child].describe(), editor));
        }
        QWidget* w = child >= 0 ? shown.get() : main.get();
        // With delete-on-close off, the window cannot delete itself; the unique_ptr stays its only
        // owner.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        // grab renders the window as it is drawn. RGB32 gives every pixel the same format for the
        // contrast check.
        const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (const QString dir = qEnvironmentVariable("QB_SCREENSHOT_DIR"); !dir.isEmpty())
            shot.save(QStringLiteral("%1/%2-%3.png").arg(dir, w->objectName(), dark ? QStringLiteral("dark") : QStringLiteral("light")));

        int checked = 0;
        for (QWidget* t : w->findChildren<QWidget*>()) {
            // Only labels, check boxes and radio buttons are checked.
            if (!qobject_cast<QLabel*>(t) && !qobject_cast<QCheckBox*>(t) && !qobject_cast<QRadioButton*>(t))
                continue;
            // Hidden, disabled and empty texts are not checked.
            if (!t->isVisible() || !t->isEnabled() || textOf(t).isEmpty())
                continue;
            // standsOut returns an empty string when the text stands out, or otherwise a reason,
            // which goes into the failure message.
            const QString why = fixtures::standsOut(*t, *w, shot);
            QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("\"%1\": %2").arg(textOf(t), why)));
            ++checked;
        }
        // At least one text must have been checked, so a window with no checked text fails.
        QVERIFY(checked > 0);
    }
};

QB_TEST(ThemesTest)
#include "themes_test.moc"
