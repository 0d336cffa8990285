// The application of the test programs that link widgets: a QApplication for classes that
// show them (QTEST_MAIN's choice), a QCoreApplication for the others (QTEST_GUILESS_MAIN's).
#include "support/testmain.h"

#include <QApplication>

std::unique_ptr<QCoreApplication> testmain::makeApplication(int& argc, char** argv, bool widgets)
{
    if (widgets)
        return std::make_unique<QApplication>(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}
