#pragma once
// QOR_ALWAYS_INLINE: a function the compiler must inline, for the hot paths
// whose call frames would cost as much as their work. MSVC spells it
// __forceinline; g++ and clang take the GNU attribute (which needs inline
// beside it). One spelling, so that no compiler meets another's attribute.

#if defined(_MSC_VER)
#define QOR_ALWAYS_INLINE __forceinline
#else
#define QOR_ALWAYS_INLINE __attribute__((always_inline)) inline
#endif
