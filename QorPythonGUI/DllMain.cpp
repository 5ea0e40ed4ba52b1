// The DLL's entry point, in a file of its own: <windows.h> declares a RECT
// of its own, which the GUI's headers declare too.
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// Nothing to do at load or unload: the host starts the library (Init) once
// Python runs, and the library starts no thread of its own. Thread
// notifications are not wanted.
BOOL APIENTRY DllMain(HMODULE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
    return TRUE;
}
#endif

#if defined(_WIN32) && defined(__GNUC__) && !defined(__clang__) && defined(__i386__)
#include <new>

#include "QorGUIPyProxy.h"

// MSVC's constructors answer the object they built (in EAX); this
// compiler's answer nothing. The constructor's MSVC name (the .def) leads
// here: the object built in place, then answered, as MSVC's callers expect.
extern "C" __attribute__((thiscall)) CQorGUIPyProxy* QorMsvcConstructProxy(CQorGUIPyProxy* self) {
    return new (self) CQorGUIPyProxy();
}
#endif
