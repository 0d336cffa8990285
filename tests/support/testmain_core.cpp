// The application of the core's test program, which links QtCore alone: its classes run
// without widgets (QTEST_GUILESS_MAIN's choice).
#include "support/testmain.h"

std::unique_ptr<QCoreApplication> testmain::makeApplication(int& argc, char** argv, bool)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}
