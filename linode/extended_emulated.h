// The 80-bit extended format emulated on a wider long double (the 128-bit
// format of WebAssembly). An Ext holds a long double whose significand fits 64
// bits; every operation computes in the wider format and rounds its result to
// 64 significant bits, ties to even, which is what the extended format keeps.
// Double rounding can make a result differ from the true extended one in its
// last bit in rare cases; linode narrows every stored value to 40 bits, so it
// does not show.
#pragma once

#include <cmath>
#include <compare>

namespace linode {

// x rounded to 64 significant bits, ties to even; zeros, infinities and NaNs unchanged.
long double RoundToExtended(long double x);

class Ext {
public:
    Ext() = default;
    Ext(int x) : value_(x) {}
    Ext(long x) : value_(x) {}
    Ext(double x) : value_(x) {}
    Ext(long double x) : value_(RoundToExtended(x)) {}

    explicit operator long double() const { return value_; }
    long double value() const { return value_; }

private:
    long double value_ = 0;
};

inline Ext operator+(Ext a, Ext b) { return Ext(a.value() + b.value()); }
inline Ext operator-(Ext a, Ext b) { return Ext(a.value() - b.value()); }
inline Ext operator*(Ext a, Ext b) { return Ext(a.value() * b.value()); }
inline Ext operator/(Ext a, Ext b) { return Ext(a.value() / b.value()); }
inline Ext operator-(Ext a) { return Ext(-a.value()); }
inline bool operator==(Ext a, Ext b) { return a.value() == b.value(); }
inline std::partial_ordering operator<=>(Ext a, Ext b) { return a.value() <=> b.value(); }

inline Ext ExtSqrt(Ext x) { return Ext(sqrtl(x.value())); }
inline Ext ExtExp(Ext x) { return Ext(expl(x.value())); }
inline Ext ExtSin(Ext x) { return Ext(sinl(x.value())); }
inline Ext ExtCos(Ext x) { return Ext(cosl(x.value())); }
inline Ext ExtAbs(Ext x) { return Ext(fabsl(x.value())); }

} // namespace linode
