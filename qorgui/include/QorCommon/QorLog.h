#pragma once
// QorCommon log interface: one printf-style line per call.

#if defined(_WIN32)
#if defined(QORCOMMON_BUILD)
#define QORCOMMON_API __declspec(dllexport)
#else
#define QORCOMMON_API __declspec(dllimport)
#endif
#else
#define QORCOMMON_API __attribute__((visibility("default")))
#endif

#include <string>
#include <utility>
#include <vector>

namespace QorCommon {

QORCOMMON_API unsigned int QorLog(unsigned char level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Sink control for hosts and tests. By default every line goes to standard
// error; QORLOG_FILE names a file instead. Captured lines are kept in memory
// (the newest 131,072 at most: the older half goes when more come).
struct LogLine {
    unsigned char level;
    std::string message;
    std::string origin;  // where the call came from, when the host says; never in the message
};
QORCOMMON_API void QorLogSetFile(const char* path);  // null: standard error
QORCOMMON_API void QorLogSetEcho(bool on);           // write lines to the sink
// Echoed lines below this level stay off standard error (the default, 0,
// lets all through); a file takes every line.
QORCOMMON_API void QorLogSetEchoLevel(unsigned char least);
QORCOMMON_API void QorLogSetCapture(bool on);
QORCOMMON_API const std::vector<LogLine>& QorLogCaptured();
QORCOMMON_API void QorLogClearCaptured();

// Hooks for a host. The origin function names where a line comes from (a
// script's "file:line", say): an echoed line then reads
// "[<level>] <origin>: <message>". The listener sees every line as it is
// logged, echo or capture aside. Null takes a hook away.
using LogOrigin = std::string (*)();
using LogListener = void (*)(const LogLine& line);
QORCOMMON_API void QorLogSetOrigin(LogOrigin origin);
QORCOMMON_API void QorLogSetListener(LogListener listener);
QORCOMMON_API bool QorLogEchoing();

}  // namespace QorCommon
