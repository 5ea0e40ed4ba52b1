/* MSVC declares these; wine's i386 math.h does not (README.md). */
#include_next <math.h>
#ifdef __cplusplus
extern "C" {
#endif
#define QOR_L1(f) long double f##l(long double);
#define QOR_L2(f) long double f##l(long double, long double);
QOR_L1(acos) QOR_L1(asin) QOR_L1(atan) QOR_L2(atan2) QOR_L1(ceil) QOR_L1(cos) QOR_L1(cosh)
QOR_L1(exp) QOR_L1(fabs) QOR_L1(floor) QOR_L2(fmod) QOR_L1(log) QOR_L1(log10) QOR_L2(pow)
QOR_L1(sin) QOR_L1(sinh) QOR_L1(sqrt) QOR_L1(tan) QOR_L1(tanh) QOR_L1(acosh) QOR_L1(asinh)
QOR_L1(atanh) QOR_L1(cbrt) QOR_L1(erf) QOR_L1(erfc) QOR_L1(exp2) QOR_L1(expm1) QOR_L2(fdim)
QOR_L2(fmax) QOR_L2(fmin) QOR_L2(hypot) QOR_L1(lgamma) QOR_L1(log1p) QOR_L1(log2) QOR_L1(logb)
QOR_L1(nearbyint) QOR_L2(nextafter) QOR_L2(remainder) QOR_L1(tgamma)
#undef QOR_L1
#undef QOR_L2
float erfcf(float);
float nexttowardf(float, long double);
long double nexttowardl(long double, long double);
long double frexpl(long double, int*);
long double ldexpl(long double, int);
long double modfl(long double, long double*);
int ilogbl(long double);
long double scalbnl(long double, int);
long double scalblnl(long double, long);
long double remquol(long double, long double, int*);
#ifdef __cplusplus
}
#endif
