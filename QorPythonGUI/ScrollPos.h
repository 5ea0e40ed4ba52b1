#pragma once
// A scroll bar's position as scripts read it (PyScrollBarGetPos). One of the
// library's public records (QorGUIPyProxyRecords), so that what qorhost
// shows of a scroll bar is the library's own answer.

#include <climits>

namespace qorapi {

// Toward zero, as a float-to-int conversion does; a position no 32-bit int
// holds (or NaN) gives what the original's conversion gave: the smallest int.
inline long TruncatedPos(float pos) {
    const double d = pos;
    if (!(d > -2147483649.0 && d < 2147483648.0)) return INT_MIN;
    return static_cast<long>(d);
}

}  // namespace qorapi
