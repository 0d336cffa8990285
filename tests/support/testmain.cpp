// main() of every test program: one program per area (core, toolkit, cli, launcher, each
// console's editors) holds several test classes, so the tree builds a few programs instead
// of one per class.
//
//   program                      runs every class in turn
//   program Class [qtest args]   runs one class, as QTEST_MAIN(Class) would
//   program --classes            lists the classes
//
// CTest runs each class in its own process (tests/CMakeLists.txt), so no class sees what
// another left behind, and each gets the application its test macro asked for.
#include "support/testmain.h"

#include <QtTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

struct Registered {
    bool widgets;
    testmain::Factory make;
};

std::map<std::string, Registered>& classes()
{
    static std::map<std::string, Registered> registered;
    return registered;
}

int runClass(const Registered& entry, int argc, char** argv)
{
    std::unique_ptr<QObject> test = entry.make();
    return QTest::qExec(test.get(), argc, argv);
}

std::unique_ptr<QCoreApplication> application(int& argc, char** argv, bool widgets)
{
    std::unique_ptr<QCoreApplication> app = testmain::makeApplication(argc, argv, widgets);
    app->setAttribute(Qt::AA_Use96Dpi, true);
    return app;
}

} // namespace

bool testmain::add(const char* name, bool widgets, Factory make)
{
    return classes().emplace(name, Registered{widgets, std::move(make)}).second;
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--classes") == 0) {
        for (const auto& entry : classes())
            std::printf("%s\n", entry.first.c_str());
        return 0;
    }

    if (argc > 1 && argv[1][0] != '-') {
        const auto found = classes().find(argv[1]);
        if (found == classes().end()) {
            std::fprintf(stderr, "%s: no test class %s (--classes lists them)\n", argv[0], argv[1]);
            return 2;
        }
        // The class name stands in for the program name, so Qt Test reads the rest.
        int classArgc = argc - 1;
        char** classArgv = argv + 1;
        const auto app = application(classArgc, classArgv, found->second.widgets);
        return runClass(found->second, classArgc, classArgv);
    }

    bool widgets = false;
    for (const auto& entry : classes())
        widgets = widgets || entry.second.widgets;
    const auto app = application(argc, argv, widgets);
    int failed = 0;
    for (const auto& entry : classes())
        failed += runClass(entry.second, argc, argv);
    return failed;
}
