#pragma once
// python's command line for qorhost, that of the interpreter it embeds
// (2.5 to 2.7). Python's own Py_Main reads and runs it; the host only has to
// start the interpreter first (to wire the library up before any user code),
// so the options the interpreter reads while it starts are applied here,
// before Py_Initialize, and handed back after.

#include <string>
#include <utility>
#include <vector>

namespace qorhost {

struct CommandLine {
    // False for -h, -V and a bad command line: Py_Main answers them alone,
    // before any interpreter exists.
    bool runsCode = true;
    // What Py_Main answers instead, when it runs no code.
    enum class Answer { Help, Version, Misuse } answer = Answer::Version;
    // sys.argv as Py_Main sets it (argv[0] "-c" for -c and -m, "" for the console).
    std::vector<char*> scriptArgv;
    // The module -m names, or empty.
    std::string module;
    // How often each counted option was given; Py_Main counts them again.
    std::vector<std::pair<int*, int>> counted;
};

// Reads the options without reporting anything and applies those that
// Py_Initialize and the site module read: flags, -W and PYTHONWARNINGS.
CommandLine PrepareCommandLine(int argc, char** argv);

// Py_Main's answer to -h, -V or a bad command line, with the host's own:
// its options and environment after python's help, its version after
// python's, and "Try `qorhost -h'" where python's usage says python.
int AnswerWithoutCode(const CommandLine& line, int argc, char** argv);

// After Py_Initialize: takes the counts back, so that Py_Main's own reading
// of the same options leaves every flag as python would have it.
void HandOverToPyMain(const CommandLine& line);

}  // namespace qorhost
