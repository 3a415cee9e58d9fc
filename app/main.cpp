// The program reads no command line and no environment variable of its own; Qt's own options
// (such as -platform) still work.

#include "windows/run_program.h"

int main(int argc, char* argv[]) {
    return lindenmere::RunProgram(argc, argv);
}
