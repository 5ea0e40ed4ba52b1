#pragma once
// What qorhost does differently on Linux and on Windows, each in one place:
// paths, the program's own location, the environment, text conversion and
// the standard streams' handles. The rest of the host is the same code on
// both.

#include <cstdio>
#include <string>

namespace qorhost::platform {

// The separator of folder lists such as $PYTHONPATH (':' or ';').
extern const char kPathListSeparator;

// The separator paths are written with ('/', or '\\' on Windows).
extern const char kSeparator;

// A character that separates a path's folders ('/', and '\\' on Windows).
bool IsSeparator(char c);

// The folder of the running program, from the system rather than argv[0],
// which a shell or a link may have shaped; empty when it cannot be had.
std::string ProgramDir();

// The path of an existing file or folder with links and "..", "." resolved,
// or empty.
std::string RealPath(const std::string& path);

// os.path.abspath of a path: joined to the working folder and normalised as
// the platform's os.path does (posixpath.normpath, or ntpath's full path).
std::string AbsPath(const std::string& path);

// The folder above a path's last part ("" when it has none); the root
// stays the root.
std::string DirName(const std::string& path);

// A folder the build named (the script root, the kit, the interpreter's
// prefix). On Windows a build machine's "/x/y" is a folder of the drive the
// program lies on, not of the working folder's drive.
std::string BuiltPath(const char* path);

// Sets an environment variable unless it is set already.
void SetEnvDefault(const char* name, const char* value);

// Window texts are GBK bytes; pictures and typed text are UTF-8. A byte that
// starts no GBK character shows as U+FFFD and the rest goes on; a character
// GBK lacks is dropped.
std::string GbkToUtf8(const std::string& gbk);
std::string Utf8ToGbk(const std::string& utf8);

// Whether a standard stream (0, 1, 2) is a terminal.
bool IsTerminal(int fd);

// Standard error sent into a file for a while, then back: the handle it had
// is kept in 'saved'. False when it cannot be done (nothing changed).
bool RedirectStderr(std::FILE* into, int& saved);
void RestoreStderr(int saved);

}  // namespace qorhost::platform
