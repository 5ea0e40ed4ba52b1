/*
 * Pairs an x and a y of one type; a plain TPos<int> p; leaves both unset.
 */
#pragma once

namespace QorCommon {

template <class T>
struct TPos {
    T x;
    T y;
};

}  // namespace QorCommon
