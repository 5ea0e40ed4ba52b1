#include <Python.h>

#include <pygetopt.h>

#include "HostCommandLine.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace qorhost {

namespace {

// Python 2.7's own option string (Modules/main.c), read by its own getopt.
char kProgramOpts[] = "3bBc:dEhiJm:OQ:RsStuUvVW:xX?";

// Options Py_Main adds up rather than sets.
struct Counted {
    int option;
    int* flag;
};
const Counted kCounted[] = {
    {'3', &Py_Py3kWarningFlag},
    {'b', &Py_BytesWarningFlag},
    {'B', &Py_DontWriteBytecodeFlag},
    {'d', &Py_DebugFlag},
    {'E', &Py_IgnoreEnvironmentFlag},
    {'i', &Py_InspectFlag},
    {'i', &Py_InteractiveFlag},
    {'O', &Py_OptimizeFlag},
    {'R', &Py_HashRandomizationFlag},
    {'s', &Py_NoUserSiteDirectory},
    {'S', &Py_NoSiteFlag},
    {'t', &Py_TabcheckFlag},
    {'U', &Py_UnicodeFlag},
    {'v', &Py_VerboseFlag},
};

void Count(CommandLine& line, int option) {
    for (const Counted& c : kCounted) {
        if (c.option != option) continue;
        ++*c.flag;
        bool known = false;
        for (auto& seen : line.counted) {
            if (seen.first == c.flag) {
                ++seen.second;
                known = true;
            }
        }
        if (!known) line.counted.emplace_back(c.flag, 1);
    }
}

// -Q sets, it does not count; anything but its four words is a usage error.
bool ApplyDivision(const char* arg) {
    if (std::strcmp(arg, "old") == 0) {
        Py_DivisionWarningFlag = 0;
    } else if (std::strcmp(arg, "warn") == 0) {
        Py_DivisionWarningFlag = 1;
    } else if (std::strcmp(arg, "warnall") == 0) {
        Py_DivisionWarningFlag = 2;
    } else if (std::strcmp(arg, "new") == 0) {
        _Py_QnewFlag = 1;
    } else {
        return false;
    }
    return true;
}

const char* Env(const char* name) {
    const char* value = Py_IgnoreEnvironmentFlag ? nullptr : std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

CommandLine PrepareCommandLine(int argc, char** argv) {
    CommandLine line;
    std::vector<std::string> warnings;
    bool program = false;  // -c or -m: the options end there
    _PyOS_ResetGetOpt();
    _PyOS_opterr = 0;  // Py_Main reports errors when it reads them itself
    int c;
    while (!program && (c = _PyOS_GetOpt(argc, argv, kProgramOpts)) != EOF) {
        switch (c) {
            case 'c':
            case 'm':
                program = true;
                break;
            case '3':
                Count(line, c);
                if (!Py_DivisionWarningFlag) Py_DivisionWarningFlag = 1;
                break;
            case 'Q':
                if (!ApplyDivision(_PyOS_optarg)) line.runsCode = false;
                break;
            case 'W':
                warnings.emplace_back(_PyOS_optarg);
                break;
            case 'u':
            case 'x':
                break;  // Py_Main's own business
            case 'h':
            case 'V':
            case '?':
            case 'J':
            case 'X':
            case '_':
                line.runsCode = false;
                break;
            default:
                Count(line, c);
                break;
        }
    }
    const int first = _PyOS_optind;
    _PyOS_ResetGetOpt();
    if (!line.runsCode) return line;

    if (Py_Py3kWarningFlag && !Py_TabcheckFlag) Py_TabcheckFlag = 1;  // -3 warns of tabs too
    if (Env("PYTHONINSPECT") && !Py_InspectFlag) Py_InspectFlag = 1;
    if (Env("PYTHONNOUSERSITE")) Py_NoUserSiteDirectory = 1;
    // -W first, then PYTHONWARNINGS, as python lists them in sys.warnoptions.
    if (const char* env = Env("PYTHONWARNINGS")) {
        std::string all(env);
        size_t start = 0;
        while (start <= all.size()) {
            size_t end = all.find(',', start);
            if (end == std::string::npos) end = all.size();
            if (end > start) warnings.push_back(all.substr(start, end - start));
            start = end + 1;
        }
    }
    // Strings are hashed from here on: the hash secret first, as Py_Main does.
    if (!Py_HashRandomizationFlag && Env("PYTHONHASHSEED")) Py_HashRandomizationFlag = 1;
    _PyRandom_Init();
    for (std::string& w : warnings) PySys_AddWarnOption(&w[0]);

    if (program) {
        line.scriptArgv.push_back(const_cast<char*>("-c"));
    } else if (first >= argc) {
        line.scriptArgv.push_back(const_cast<char*>(""));
    }
    for (int i = first; i < argc; ++i) line.scriptArgv.push_back(argv[i]);
    return line;
}

void HandOverToPyMain(const CommandLine& line) {
    for (const auto& seen : line.counted) *seen.first -= seen.second;
}

}  // namespace qorhost
