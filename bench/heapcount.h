#pragma once
// C++ heap allocations made in this process so far (operator new and new[]).
unsigned long long CxxNews();
