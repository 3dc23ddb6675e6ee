// NormalCdf and NormalQuantile. The coefficients are the Real6 values nearest
// to the published decimals; they are converted once, on first use.
#include "probnet/normal.h"

#include "mathcore/fatal.h"
#include "mathcore/nearest.h"
#include "mathcore/realfunc.h"

namespace probnet {

using mathcore::FromLongInt;
using mathcore::NearestReal6;
using mathcore::Real6;

namespace {

struct CdfConstants {
    Real6 p = NearestReal6("0.2316419");
    Real6 b1 = NearestReal6("0.319381530");
    Real6 b2 = NearestReal6("-0.356563782");
    Real6 b3 = NearestReal6("1.781477937");
    Real6 b4 = NearestReal6("-1.821255978");
    Real6 b5 = NearestReal6("1.330274429");
    // Sqrt is a pure function of its argument: taking the root once gives the
    // same bits as taking it at every call.
    Real6 root_two_pi = mathcore::Sqrt(NearestReal6("6.283185307"));
};

struct QuantileConstants {
    Real6 c0 = NearestReal6("2.515517");
    Real6 c1 = NearestReal6("0.802853");
    Real6 c2 = NearestReal6("0.010328");
    Real6 d1 = NearestReal6("1.432788");
    Real6 d2 = NearestReal6("0.189269");
    Real6 d3 = NearestReal6("0.001308");
    Real6 scale = FromLongInt(1000);
    Real6 half = NearestReal6("0.5");
};

const CdfConstants& Cdf() {
    static const CdfConstants constants;
    return constants;
}

const QuantileConstants& Quantile() {
    static const QuantileConstants constants;
    return constants;
}

} // namespace

Real6 NormalCdf(Real6 x) {
    const CdfConstants& k = Cdf();
    const Real6 one = FromLongInt(1);
    const Real6 a = mathcore::Abs(x);
    const Real6 t = one / (k.p * a + one);
    const Real6 poly = ((((k.b5 * t + k.b4) * t + k.b3) * t + k.b2) * t + k.b1) * t;
    const Real6 e = mathcore::Exp(((-x) * x) / FromLongInt(2));
    const Real6 q = (e * poly) / k.root_two_pi;
    return x >= Real6() ? one - q : q;
}

Real6 NormalQuantile(Real6 p) {
    const QuantileConstants& k = Quantile();
    const Real6 one = FromLongInt(1);
    if (p <= Real6() || p >= one)
        mathcore::FatalRuntimeError(mathcore::RuntimeError::InvalidFloatOperation);
    if (p == k.half)
        return Real6();
    const Real6 q = p < k.half ? p : one - p;
    const Real6 t = mathcore::Sqrt(mathcore::Ln(one / (q * q)));
    const Real6 numerator = (k.c2 * t + k.c1) * t + k.c0;
    const Real6 denominator = ((k.d3 * t + k.d2) * t + k.d1) * t + one;
    const Real6 v = t - numerator / denominator;
    const Real6 thousandths = mathcore::Int(v * k.scale);
    const Real6 sign = p <= k.half ? FromLongInt(-1) : one;
    return (sign * thousandths) / k.scale;
}

} // namespace probnet
