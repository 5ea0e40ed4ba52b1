// qorhost's side of the live window: the module is loaded on the first ask.

#include <dlfcn.h>

#include <string>

#include "HostEnv.h"
#include "HostWindow.h"

namespace {

using OpenDisplayFn = int (*)(std::string*);
using RunFn = int (*)(const char*, int, const char*);

OpenDisplayFn g_openDisplay = nullptr;
RunFn g_run = nullptr;

}  // namespace

bool HostWindowLoad(std::string& why) {
    if (g_openDisplay && g_run) return true;
    // Where the install puts it, below the program's folder; the build tree
    // has the same layout.
    const std::string path = HostExeDir() + "/" QOR_WINDOW_MODULE_FROM_BIN "/qorhost_window.so";
    std::string tried;
    if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        g_openDisplay =
            reinterpret_cast<OpenDisplayFn>(::dlsym(module, "qorhost_window_open_display"));
        g_run = reinterpret_cast<RunFn>(::dlsym(module, "qorhost_window_run"));
        if (g_openDisplay && g_run) return true;
        tried = path + ": not the window module";
        g_openDisplay = nullptr;
        g_run = nullptr;
        ::dlclose(module);
    } else {
        const char* err = ::dlerror();
        tried = err ? err : path;
    }
    why = tried;
    return false;
}

bool HostWindowOpenDisplay(std::string& why) {
    if (!HostWindowLoad(why)) return false;
    return g_openDisplay(&why) != 0;
}

int HostWindowRun(const std::string& script, bool watch, const std::string& record) {
    std::string why;
    if (!HostWindowLoad(why)) return 2;
    return g_run(script.c_str(), watch ? 1 : 0, record.c_str());
}
