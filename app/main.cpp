// lindenmere [FILE]: FILE, a saved comparison (a path or a file:// URI), is opened at start-up,
// or handed to the copy already running. Qt's own options (such as -platform) work as well.

#include "app/run_program.h"

int main(int argc, char* argv[]) {
    return lindenmere::RunProgram(argc, argv);
}
