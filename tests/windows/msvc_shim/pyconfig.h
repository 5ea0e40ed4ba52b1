/* Python's configuration for MSVC: PC/pyconfig.h, as the mingw prefix keeps
   it beside its own overlay, or the prefix's own (that of Python's
   installer). */
#if __has_include(<pyconfig-pc.h>)
#include <pyconfig-pc.h>
#else
#include_next <pyconfig.h>
#endif
