/*
 * Implements the platform functions twice, once over the Windows API and once over POSIX calls and
 * iconv, with _WIN32 choosing the set that is compiled. BuiltPath and DirName, after the #endif,
 * serve both sets and lean on the chosen IsSeparator; ProgramDir in turn hands DirName the
 * system's path of the executable. Failures come back as return values, often an empty string, and
 * nothing here prints. What changes belongs to the whole process: the environment, and descriptor
 * 2, where a successful RedirectStderr has to come before RestoreStderr.
 */
#include "HostPlatform.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <io.h>
#else
#include <cerrno>
#include <iconv.h>
#include <unistd.h>
#endif

namespace qorhost::platform {

#if defined(_WIN32)

const char kPathListSeparator = ';';
const char kSeparator = '\\';

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::string ProgramDir() {
    char buf[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
    // A path too long for the buffer is cut and reported as n equal to its size, so that case
    // counts as a failure too.
    if (n == 0 || n >= sizeof buf) return std::string();
    return DirName(std::string(buf, n));
}

std::string AbsPath(const std::string& path) {
    // ntpath.abspath is GetFullPathName on Windows.
    const std::string in = path.empty() ? "." : path;
    char buf[MAX_PATH * 4];
    const DWORD n = GetFullPathNameA(in.c_str(), sizeof buf, buf, nullptr);
    // When the buffer is too small the call answers the size it needs, so n may exceed it; the
    // path is then given back as it came, not normalised.
    if (n == 0 || n >= sizeof buf) return in;
    std::string out(buf, n);
    // A folder's trailing separator goes, as normpath drops it ("C:\" stays).
    while (out.size() > 3 && IsSeparator(out.back())) out.pop_back();
    return out;
}

std::string RealPath(const std::string& path) {
    const std::string full = AbsPath(path);
    return GetFileAttributesA(full.c_str()) == INVALID_FILE_ATTRIBUTES ? std::string() : full;
}

void SetEnvDefault(const char* name, const char* value) {
    const char* have = std::getenv(name);
    if (!have) _putenv_s(name, value);
}

namespace {

const UINT kGbk = 936;

std::string Convert(const std::string& in, UINT from, UINT to, bool replace) {
    std::string out;
    size_t at = 0;
    while (at < in.size()) {
        // One character at a time, so that a bad one costs only itself.
        size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(in[at]);
        if (from == kGbk) {
            if (c >= 0x81 && c <= 0xFE && at + 1 < in.size()) len = 2;
        } else if (c >= 0xF0) {
            len = 4;
        } else if (c >= 0xE0) {
            len = 3;
        } else if (c >= 0xC0) {
            len = 2;
        }
        // A character cut off by the end of the text must not make the call below read past it.
        if (at + len > in.size()) len = in.size() - at;
        wchar_t wide[4];
        const int nw = c < 0x80 ? 0
                                : MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data() + at,
                                                      int(len), wide, 4);
        if (c < 0x80) {
            out += char(c);
        } else if (nw > 0) {
            char narrow[16];
            BOOL lost = FALSE;
            const int nn = WideCharToMultiByte(to, 0, wide, nw, narrow, sizeof narrow, nullptr,
                                               to == CP_UTF8 ? nullptr : &lost);
            if (nn > 0 && !lost)
                out.append(narrow, size_t(nn));
            else if (!replace)
                return out;
        } else if (replace) {
            out += "\xef\xbf\xbd";
            // Whatever length the lead byte announced, only that byte is given up, so the bytes
            // behind it are tried afresh.
            len = 1;
        } else {
            return out;
        }
        at += len;
    }
    return out;
}

}  // namespace

std::string GbkToUtf8(const std::string& gbk) {
    return Convert(gbk, kGbk, CP_UTF8, true);
}

std::string Utf8ToGbk(const std::string& utf8) {
    return Convert(utf8, CP_UTF8, kGbk, false);
}

bool IsTerminal(int fd) {
    return _isatty(fd) != 0;
}

bool RedirectStderr(std::FILE* into, int& saved) {
    // The duplicate keeps the old standard error open while 2 points elsewhere. It is closed again
    // if the switch fails, so 'saved' is of use only after true.
    saved = _dup(2);
    if (saved < 0) return false;
    if (_dup2(_fileno(into), 2) < 0) {
        _close(saved);
        return false;
    }
    return true;
}

void RestoreStderr(int saved) {
    _dup2(saved, 2);
    _close(saved);
}

#else

const char kPathListSeparator = ':';
const char kSeparator = '/';

bool IsSeparator(char c) {
    return c == '/';
}

std::string ProgramDir() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    // readlink writes no closing null, so the length has to come from n.
    return DirName(std::string(buf, size_t(n)));
}

std::string RealPath(const std::string& path) {
    // Given null, realpath allocates the result, which is freed here; a path that does not exist
    // gives null, hence the empty string.
    char* real = ::realpath(path.c_str(), nullptr);
    const std::string out = real ? real : "";
    std::free(real);
    return out;
}

std::string AbsPath(const std::string& path) {
    // Joined to the working folder, then normalised as posixpath.normpath does.
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char buf[4096];
        const std::string cwd = ::getcwd(buf, sizeof buf) ? buf : "";
        full = full.empty() ? cwd : cwd + "/" + full;
    }
    // Exactly two leading slashes are kept, one or three and more become one: "//a" stays, "///a"
    // gives "/a".
    const int slashes = full.compare(0, 2, "//") == 0 && full.compare(0, 3, "///") != 0 ? 2 : 1;
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= full.size()) {
        size_t end = full.find('/', at);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(at, end - at);
        if (part == "..") {
            // Works on the text alone, without following links: "/a/./b/../c" gives "/a/c", and
            // ".." at the root is ignored.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out(size_t(slashes), '/');
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out;
}

// The final 0 forbids overwriting, so a variable set to an empty text also stays.
void SetEnvDefault(const char* name, const char* value) {
    ::setenv(name, value, 0);
}

namespace {

std::string Convert(const std::string& in, const char* to, const char* from, bool replace) {
    iconv_t cd = iconv_open(to, from);
    // Without a converter for the pair, the text passes through unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1)) return in;
    std::string out;
    std::vector<char> buf(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        // iconv moves src and srcLeft past what it converted, even when it then fails, so the
        // output is taken before the error is looked at and the next round resumes there. With
        // replace, the GBK bytes 'a', 0x81, ' ' give "a", U+FFFD and the blank.
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf.data(), size_t(dst - buf.data()));
        if (r == size_t(-1)) {
            // Only the output buffer was full; it has been emptied into out, so the same input
            // goes on.
            if (errno == E2BIG) continue;
            if (!replace) break;
            out += "\xef\xbf\xbd";  // EILSEQ or EINVAL: skip one byte
            ++src;
            --srcLeft;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string GbkToUtf8(const std::string& gbk) {
    return Convert(gbk, "UTF-8", "GBK", true);
}

std::string Utf8ToGbk(const std::string& utf8) {
    return Convert(utf8, "GBK", "UTF-8", false);
}

bool IsTerminal(int fd) {
    return ::isatty(fd) != 0;
}

bool RedirectStderr(std::FILE* into, int& saved) {
    saved = ::dup(2);
    if (saved < 0) return false;
    if (::dup2(::fileno(into), 2) < 0) {
        ::close(saved);
        return false;
    }
    return true;
}

// Closes 'saved' as well, so each successful redirect can be undone once.
void RestoreStderr(int saved) {
    ::dup2(saved, 2);
    ::close(saved);
}

#endif

std::string BuiltPath(const char* path) {
    std::string out = path;
#if defined(_WIN32)
    // A second separator marks a network path, which has no drive to add. With the program in
    // "D:\apps", "/x/y" becomes "D:/x/y".
    if (out.size() > 1 && IsSeparator(out[0]) && !IsSeparator(out[1])) {
        const std::string dir = ProgramDir();
        if (dir.size() > 1 && dir[1] == ':') out = dir.substr(0, 2) + out;
    }
#endif
    return out;
}

// First cuts the last part, then the separators before it: "/usr/bin/x" gives "/usr/bin", "/x"
// gives "/". A trailing separator counts as an empty last part, so "/a/b/" gives "/a/b".
std::string DirName(const std::string& path) {
    size_t end = path.size();
    while (end > 0 && !IsSeparator(path[end - 1])) --end;
    if (end == 0) return std::string();
    size_t keep = end;
    while (keep > 1 && IsSeparator(path[keep - 1])) --keep;
#if defined(_WIN32)
    if (keep == 2 && path[1] == ':') keep = 3;  // "C:\" stays the root
#endif
    return path.substr(0, keep);
}

}  // namespace qorhost::platform
