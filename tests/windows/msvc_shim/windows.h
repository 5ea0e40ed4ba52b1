/* winnt.h's inline bodies of clang's builtins, renamed while it is read (README.md). */
#define _InterlockedAnd64 qor_InterlockedAnd64
#define _InterlockedCompareExchangePointer qor_InterlockedCompareExchangePointer
#define _InterlockedExchangeAdd64 qor_InterlockedExchangeAdd64
#define _InterlockedExchangePointer qor_InterlockedExchangePointer
#define _InterlockedIncrement64 qor_InterlockedIncrement64
#define _InterlockedDecrement64 qor_InterlockedDecrement64
#define _InterlockedOr64 qor_InterlockedOr64
#define _InterlockedXor64 qor_InterlockedXor64
#include_next <windows.h>
#undef _InterlockedAnd64
#undef _InterlockedCompareExchangePointer
#undef _InterlockedExchangeAdd64
#undef _InterlockedExchangePointer
#undef _InterlockedIncrement64
#undef _InterlockedDecrement64
#undef _InterlockedOr64
#undef _InterlockedXor64
