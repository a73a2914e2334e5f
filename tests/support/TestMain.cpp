/*
 * Passes the command line to the shared runner and returns its result as the exit code.
 */
#include "tests/support/TestRunner.h"

int main (int argc, char** argv)
{
    return testenv::runAllTests (argc, argv);
}
