#include <Python.h>

#include "HostCommandLine.h"
#include "HostPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qorhost {

namespace {

[[maybe_unused]] const char* Env(const char* name) {
    const char* value = Py_IgnoreEnvironmentFlag ? nullptr : std::getenv(name);
    return value && *value ? value : nullptr;
}

// ---- the interpreter's own command line, as its Modules/main.c reads it ----
// 2.6 added -3, -b, -B, -s with PYTHONNOUSERSITE, and Py_InspectFlag (2.5's
// -i and PYTHONINSPECT are Py_Main's own business); -R, PYTHONHASHSEED and
// getopt's reset came with the hash secret (2.6.8, 2.7.3); PYTHONWARNINGS
// with 2.7. The rest of this file reads the same for 2.5 to 2.7.
#define QOR_PY26_OPTIONS (PY_VERSION_HEX >= 0x02060000)
#define QOR_PY_HASH_SECRET \
    (PY_VERSION_HEX >= 0x02070300 || (PY_VERSION_HEX >= 0x02060800 && PY_VERSION_HEX < 0x02070000))
#define QOR_PY_WARNINGS_ENV (PY_VERSION_HEX >= 0x02070000)

// Python's own option string, read by its own getopt.
#if QOR_PY_HASH_SECRET
const char kProgramOpts[] = "3bBc:dEhiJm:OQ:RsStuUvVW:xX?";
#elif QOR_PY26_OPTIONS
const char kProgramOpts[] = "3bBc:dEhiJm:OQ:sStuUvVW:xX?";
#else
const char kProgramOpts[] = "c:dEhim:OQ:StuUvVW:xX?";
#endif

// Options Py_Main adds up rather than sets.
struct Counted {
    int option;
    int* flag;
};
const Counted kCounted[] = {
#if QOR_PY26_OPTIONS
    {'3', &Py_Py3kWarningFlag},
    {'b', &Py_BytesWarningFlag},
    {'B', &Py_DontWriteBytecodeFlag},
    {'i', &Py_InspectFlag},
    {'s', &Py_NoUserSiteDirectory},
#endif
#if QOR_PY_HASH_SECRET
    {'R', &Py_HashRandomizationFlag},
#endif
    {'d', &Py_DebugFlag},
    {'E', &Py_IgnoreEnvironmentFlag},
    {'i', &Py_InteractiveFlag},
    {'O', &Py_OptimizeFlag},
    {'S', &Py_NoSiteFlag},
    {'t', &Py_TabcheckFlag},
    {'U', &Py_UnicodeFlag},
    {'v', &Py_VerboseFlag},
};

// Python's options read as its getopt (Python/getopt.c) reads them: one
// letter at a time, an argument in the same word or the next, "--" ending
// them, "--help" and "--version" as -h and -V (and "/?" as -h on Windows).
// The host reads them itself: Windows' python25.dll does not export its
// getopt, and Py_Main reads them again afterwards from a getopt left as new.
class OptionReader {
public:
    OptionReader(int argc, char** argv) : argc_(argc), argv_(argv) {}
    int index() const { return index_; }
    const char* argument() const { return argument_; }

    // The next option's letter, '_' for one Python does not know (or one
    // missing its argument), or -1 at the end of the options.
    int Next(const char* known) {
        if (*word_ == '\0') {
            if (index_ >= argc_) return -1;
            const char* arg = argv_[index_];
#if defined(_WIN32)
            if (std::strcmp(arg, "/?") == 0) {
                ++index_;
                return 'h';
            }
#endif
            if (arg[0] != '-' || arg[1] == '\0') return -1;
            if (std::strcmp(arg, "--") == 0) {
                ++index_;
                return -1;
            }
            if (std::strcmp(arg, "--help") == 0) {
                ++index_;
                return 'h';
            }
            if (std::strcmp(arg, "--version") == 0) {
                ++index_;
                return 'V';
            }
            word_ = argv_[index_++] + 1;
        }
        const int option = *word_++;
        if (option == '\0') return -1;
        const char* at = std::strchr(known, option);
        if (!at) return '_';
        if (at[1] == ':') {
            if (*word_ != '\0') {
                argument_ = word_;
                word_ = "";
            } else if (index_ >= argc_) {
                return '_';
            } else {
                argument_ = argv_[index_++];
            }
        }
        return option;
    }

private:
    int argc_;
    char** argv_;
    int index_ = 1;
    const char* word_ = "";
    const char* argument_ = nullptr;
};

// What Py_Main takes from the options and the environment that the
// interpreter's start or the site module read already.
void ApplyBeforeStart(std::vector<std::string>& warnings) {
#if QOR_PY26_OPTIONS
    if (Py_Py3kWarningFlag && !Py_TabcheckFlag) Py_TabcheckFlag = 1;  // -3 warns of tabs too
    if (Env("PYTHONINSPECT") && !Py_InspectFlag) Py_InspectFlag = 1;
    if (Env("PYTHONNOUSERSITE")) Py_NoUserSiteDirectory = 1;
#endif
#if QOR_PY_WARNINGS_ENV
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
#else
    (void)warnings;
#endif
#if QOR_PY_HASH_SECRET
    // Strings are hashed from here on: the hash secret first, as Py_Main does.
    if (!Py_HashRandomizationFlag && Env("PYTHONHASHSEED")) Py_HashRandomizationFlag = 1;
    _PyRandom_Init();
#endif
}

// ---- the same for every version ----

// After python's own help: what the host reads besides (qorhost.cpp,
// HostEnv.cpp, the GUI's QorSim.cpp, the log's QorLog.cpp).
const char kHostHelp[] =
    "\n"
    "qorhost, the stand-in game client of QorGUIPyProxy " QOR_VERSION
    ", takes three options\n"
    "of its own, before python's:\n"
    "usage: qorhost --window [--watch] [--record test.py] [option] ... file [arg] ...\n"
    "--window: run the script file, then show its windows on the desktop and\n"
    "          take the mouse and the keys, until the window is closed; F12 there\n"
    "          inspects: it names the control under the pointer for a test\n"
    "--watch : with --window: run the script again whenever it, a module of its\n"
    "          folder or a layout file the GUI read is saved\n"
    "--record test.py: with --window: when the window closes, write what the\n"
    "          person did there as a qortest test that does it again\n"
    "\n"
    "qorhost's environment variables:\n"
    "QORHOST_SCRIPT_ROOT: the folder of script/gameclient/gui and samples/layouts\n"
    "               (default: ../share/QorGUIPyProxy beside bin/, else the source\n"
    "               tree qorhost was built from).\n"
    "QORGUI_LAYOUT_DIR: the folder of the layout files scripts name\n"
    "               (default: samples/layouts of the script root).\n"
    "QORLOG_FILE  : a file that takes every line of the library's log, in place\n"
    "               of standard error.\n"
    "QORHOST_LOG_LEVEL: the least level of the log lines standard error shows\n"
    "               (default: 3, the failures; 2 adds the warnings).\n";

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

}  // namespace

CommandLine PrepareCommandLine(int argc, char** argv) {
    CommandLine line;
    std::vector<std::string> warnings;
    bool program = false;              // -c or -m: the options end there
    OptionReader options(argc, argv);  // Py_Main reports errors when it reads them itself
    int c;
    while (!program && (c = options.Next(kProgramOpts)) != -1) {
        switch (c) {
            case 'm':
                line.module = options.argument();
                program = true;
                break;
            case 'c':
                program = true;
                break;
            case '3':  // an option only where the interpreter has it
                Count(line, c);
                if (!Py_DivisionWarningFlag) Py_DivisionWarningFlag = 1;
                break;
            case 'Q':
                if (!ApplyDivision(options.argument())) {
                    line.answer = CommandLine::Answer::Misuse;
                    line.runsCode = false;
                }
                break;
            case 'W':
                warnings.emplace_back(options.argument());
                break;
            case 'u':
            case 'x':
                break;  // Py_Main's own business
            case 'h':
                if (line.runsCode || line.answer == CommandLine::Answer::Version)
                    line.answer = CommandLine::Answer::Help;
                line.runsCode = false;
                break;
            case 'V':
                if (line.runsCode) line.answer = CommandLine::Answer::Version;
                line.runsCode = false;
                break;
            case '?':
            case 'J':
            case 'X':
            case '_':
                line.answer = CommandLine::Answer::Misuse;
                line.runsCode = false;
                break;
            default:
                Count(line, c);
                break;
        }
    }
    const int first = options.index();
    if (!line.runsCode) return line;

    ApplyBeforeStart(warnings);
    for (std::string& w : warnings) PySys_AddWarnOption(&w[0]);

    if (program) {
        line.scriptArgv.push_back(const_cast<char*>("-c"));
    } else if (first >= argc) {
        line.scriptArgv.push_back(const_cast<char*>(""));
    }
    for (int i = first; i < argc; ++i) line.scriptArgv.push_back(argv[i]);
    return line;
}

int AnswerWithoutCode(const CommandLine& line, int argc, char** argv) {
    std::fflush(stdout);
    std::fflush(stderr);
    if (line.answer != CommandLine::Answer::Misuse) {
        const int status = Py_Main(argc, argv);
        std::fflush(stderr);
        if (line.answer == CommandLine::Answer::Help)
            std::fputs(kHostHelp, stdout);
        else
            std::fputs("qorhost, the stand-in game client of QorGUIPyProxy " QOR_VERSION "\n",
                       stderr);
        return status;
    }
    // Python's usage text is held back to name this program in its hint.
    std::FILE* held = std::tmpfile();
    int saved = -1;
    if (!held || !platform::RedirectStderr(held, saved)) {
        if (held) std::fclose(held);
        return Py_Main(argc, argv);
    }
    const int status = Py_Main(argc, argv);
    std::fflush(stderr);
    platform::RestoreStderr(saved);
    std::string text;
    std::rewind(held);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, held)) > 0;) text.append(buf, n);
    std::fclose(held);
    const std::string python = "Try `python -h'", host = "Try `qorhost -h'";
    for (size_t at; (at = text.find(python)) != std::string::npos;)
        text.replace(at, python.size(), host);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return status;
}

void HandOverToPyMain(const CommandLine& line) {
    for (const auto& seen : line.counted) *seen.first -= seen.second;
}

}  // namespace qorhost
