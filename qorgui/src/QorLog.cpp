// The log of QorCommon: one "[<level>] <message>" line per call, to standard
// error or to a file, and optionally kept in memory for tests.

#include "QorCommon/QorLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace QorCommon {

namespace {

// Lines kept in memory; a test clears them long before.
constexpr size_t kCapturedLimit = size_t(1) << 17;

struct Sink {
    std::FILE* file = nullptr;  // null: standard error
    bool fileChosen = false;    // QorLogSetFile was called, so QORLOG_FILE is not read
    bool echo = true;
    unsigned char echoLevel = 0;  // the least level echoed to standard error
    bool capture = false;
    std::vector<LogLine> captured;  // at most kCapturedLimit
    LogOrigin origin = nullptr;
    LogListener listener = nullptr;
};

// Never destroyed: windows and hosts may still log from static destructors.
Sink& TheSink() {
    static Sink* sink = new Sink;
    return *sink;
}

void CloseFile(Sink& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

// A file that cannot be opened leaves the log on standard error rather
// than losing lines.
void OpenFile(Sink& s, const char* path) {
    CloseFile(s);
    if (path && *path) s.file = std::fopen(path, "ab");
}

std::FILE* Out(Sink& s) {
    if (!s.fileChosen) {
        s.fileChosen = true;
        OpenFile(s, std::getenv("QORLOG_FILE"));
    }
    return s.file ? s.file : stderr;
}

std::string Format(const char* format, va_list args) {
    if (!format) return std::string();
    char small[512];
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    std::string out;
    if (n < 0) {
        // The C library could not format it: keep the line, without the message.
    } else if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), format, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

}  // namespace

unsigned int QorLog(unsigned char level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = Format(format, args);
    va_end(args);

    Sink& s = TheSink();
    LogLine entry{level, message, s.origin ? s.origin() : std::string()};
    if (s.listener) s.listener(entry);
    std::FILE* out = s.echo ? Out(s) : nullptr;
    if (out && (out != stderr || level >= s.echoLevel)) {
        // One write per line and a flush: the process may stop right after.
        std::string line = "[" + std::to_string(level) + "] ";
        if (!entry.origin.empty()) line += entry.origin + ": ";
        line += message;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out);
        std::fflush(out);
    }
    if (s.capture) {
        // A long run that never clears its lines keeps the newest ones only:
        // the older half goes once the limit is passed.
        if (s.captured.size() >= kCapturedLimit)
            s.captured.erase(s.captured.begin(), s.captured.begin() + kCapturedLimit / 2);
        s.captured.push_back(std::move(entry));
    }
    return static_cast<unsigned int>(message.size());
}

void QorLogSetFile(const char* path) {
    Sink& s = TheSink();
    s.fileChosen = true;
    OpenFile(s, path);
}

void QorLogSetEcho(bool on) {
    TheSink().echo = on;
}

void QorLogSetEchoLevel(unsigned char least) {
    TheSink().echoLevel = least;
}

void QorLogSetCapture(bool on) {
    TheSink().capture = on;
}

const std::vector<LogLine>& QorLogCaptured() {
    return TheSink().captured;
}

void QorLogClearCaptured() {
    TheSink().captured.clear();
}

void QorLogSetOrigin(LogOrigin origin) {
    TheSink().origin = origin;
}

void QorLogSetListener(LogListener listener) {
    TheSink().listener = listener;
}

bool QorLogEchoing() {
    return TheSink().echo;
}

}  // namespace QorCommon
