/* pyconfig.h of Python 2.5 for mingw-w64, C and C++: PC/pyconfig.h (copied
   beside this file as pyconfig-pc.h), then two of its macros undone, which
   break libstdc++ (<cmath>'s ::hypot, std::vsnprintf). */
#ifndef QOR_PYCONFIG_MINGW
#define QOR_PYCONFIG_MINGW
#define HAVE_SNPRINTF 1 /* mingw-w64 has C99 snprintf: pyerrors.h would #define it to _snprintf */
#include "pyconfig-pc.h"
#ifdef __cplusplus
#undef hypot /* mingw-w64 declares hypot; "#define hypot _hypot" breaks <cmath> */
#endif
#endif
