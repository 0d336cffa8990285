// Several Qt Test classes in one program. Each test source ends with QB_TEST(Class) in
// place of QTEST_MAIN, or QB_TEST_GUILESS(Class) in place of QTEST_GUILESS_MAIN;
// tests/support/testmain.cpp runs the class named on the command line (all of them without
// a name) through QTest::qExec with the remaining arguments, so "program SessionTest -v2
// savesOnlyChangedFields" works as a single class's program would.
#pragma once

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <memory>

namespace testmain {

using Factory = std::function<std::unique_ptr<QObject>()>;

// Registers a test class under its name; called during static initialisation. widgets:
// the class needs a QApplication (QTEST_MAIN) rather than a QCoreApplication.
bool add(const char* name, bool widgets, Factory make);

// The program's application object: with widgets a QApplication where the program links
// them (testmain_gui.cpp); a QCoreApplication otherwise (testmain_core.cpp for the core's
// program, which links QtCore alone).
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv, bool widgets);

} // namespace testmain

#define QB_TEST_REGISTER(TestObject, widgets)                                                      \
    namespace {                                                                                    \
    [[maybe_unused]] const bool qbRegistered##TestObject = ::testmain::add(                        \
        #TestObject, widgets, [] { return std::unique_ptr<QObject>(new TestObject); });            \
    }
#define QB_TEST(TestObject) QB_TEST_REGISTER(TestObject, true)
#define QB_TEST_GUILESS(TestObject) QB_TEST_REGISTER(TestObject, false)
