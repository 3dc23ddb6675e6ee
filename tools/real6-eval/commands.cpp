// The operation table of real6-eval and the handlers behind it.
#include "commands.h"

#include <array>
#include <cstdio>

#include "mathcore/realfunc.h"
#include "mathcore/realtext.h"
#include "probnet/normal.h"

namespace real6eval {

namespace {

using namespace mathcore;

using Args = std::span<const Argument>;

// No escaping is done: the quotes only make leading and trailing blanks of a padded text visible.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// An empty optional becomes an ordinary result line, "fail", and does not count as a malformed
// line or change the exit status.
std::string ShowOptional(std::optional<Real6> x) { return x ? Show(*x) : "fail"; }

// The handlers index their arguments unchecked. They rely on Evaluate having matched count and
// kinds against the table row, and they let a FatalError pass through to it, where it becomes
// "error NNN".
std::string RunAdd(Args a) { return Show(a[0].real + a[1].real); }
std::string RunSub(Args a) { return Show(a[0].real - a[1].real); }
std::string RunMul(Args a) { return Show(a[0].real * a[1].real); }
std::string RunDiv(Args a) { return Show(a[0].real / a[1].real); }
std::string RunSqr(Args a) { return Show(Sqr(a[0].real)); }
std::string RunNeg(Args a) { return Show(-a[0].real); }
std::string RunAbs(Args a) { return Show(Abs(a[0].real)); }
std::string RunTimes10(Args a) { return ShowOptional(Times10(a[0].real)); }
// The casts here and in RunFromInt lose nothing, because Evaluate admits an 'i' argument only
// within the 32-bit range.
std::string RunScale(Args a) { return ShowOptional(ScalePow10(a[0].real, int(a[1].integer))); }
std::string RunFromInt(Args a) { return Show(FromLongInt(std::int32_t(a[0].integer))); }
std::string RunSqrt(Args a) { return Show(Sqrt(a[0].real)); }
std::string RunLn(Args a) { return Show(Ln(a[0].real)); }
std::string RunExp(Args a) { return Show(Exp(a[0].real)); }
std::string RunSin(Args a) { return Show(Sin(a[0].real)); }
std::string RunInt(Args a) { return Show(Int(a[0].real)); }
std::string RunFrac(Args a) { return Show(Frac(a[0].real)); }
std::string RunNcdf(Args a) { return Show(probnet::NormalCdf(a[0].real)); }
std::string RunNquant(Args a) { return Show(probnet::NormalQuantile(a[0].real)); }
std::string RunTrunc(Args a) { return std::to_string(Trunc(a[0].real)); }
std::string RunRound(Args a) { return std::to_string(Round(a[0].real)); }

std::string RunCmp(Args a) {
    switch (Compare(a[0].real, a[1].real)) {
    case Ordering::Less: return "less";
    case Ordering::Equal: return "equal";
    // Leaves the switch for the final return, so that every path yields a text.
    case Ordering::Greater: break;
    }
    return "greater";
}

std::string RunWrite(Args a) {
    // D is the one optional parameter: "write X 10" arrives with two arguments and passes -1, the
    // same as an explicit D of -1.
    const int decimals = a.size() > 2 ? int(a[2].integer) : -1;
    return Quoted(WriteReal(a[0].real, int(a[1].integer), decimals));
}

std::string RunStr(Args a) {
    return Quoted(StrReal(a[0].real, int(a[1].integer), int(a[2].integer), int(a[3].integer)));
}

// Unconsumed characters are reported as a count here, whereas an operand with such a rest is
// rejected by ParseOperand.
std::string RunParse(Args a) {
    const ParseResult parsed = ParseReal(a[0].text);
    if (!parsed.ok())
        return "fail";
    return Show(parsed.value) + " rest=" + std::to_string(parsed.unconsumed);
}

// Value and position are both printed whatever the outcome, so there is no "fail" here.
std::string RunVal(Args a) {
    const ValResult result = ValReal(a[0].text);
    return Show(result.value) + " pos=" + std::to_string(result.error_position);
}

// The letters in params must agree with the Argument fields the handler reads, and their number is
// the upper limit of arguments. Letters beyond the required count are optional, as in "rww" with
// 2. The verbatim kind works only as the whole string "t", which Evaluate compares as such.
constexpr std::array kCommands = {
    Command{"add", "rr", 2, "add X Y", RunAdd},       Command{"sub", "rr", 2, "sub X Y", RunSub},
    Command{"mul", "rr", 2, "mul X Y", RunMul},       Command{"div", "rr", 2, "div X Y", RunDiv},
    Command{"sqr", "r", 1, "sqr X", RunSqr},          Command{"neg", "r", 1, "neg X", RunNeg},
    Command{"abs", "r", 1, "abs X", RunAbs},          Command{"times10", "r", 1, "times10 X", RunTimes10},
    Command{"scale", "ri", 2, "scale X N", RunScale}, Command{"fromint", "i", 1, "fromint N", RunFromInt},
    Command{"sqrt", "r", 1, "sqrt X", RunSqrt},       Command{"ln", "r", 1, "ln X", RunLn},
    Command{"exp", "r", 1, "exp X", RunExp},          Command{"sin", "r", 1, "sin X", RunSin},
    Command{"int", "r", 1, "int X", RunInt},          Command{"frac", "r", 1, "frac X", RunFrac},
    Command{"ncdf", "r", 1, "ncdf X", RunNcdf},       Command{"nquant", "r", 1, "nquant P", RunNquant},
    Command{"cmp", "rr", 2, "cmp X Y", RunCmp},       Command{"trunc", "r", 1, "trunc X", RunTrunc},
    Command{"round", "r", 1, "round X", RunRound},    Command{"write", "rww", 2, "write X W [D]", RunWrite},
    Command{"str", "rwww", 4, "str X W D C", RunStr}, Command{"parse", "t", 1, "parse TEXT", RunParse},
    Command{"val", "t", 1, "val TEXT", RunVal},
};

} // namespace

// The span stays valid for the whole run, since the table has static storage.
std::span<const Command> Commands() { return kCommands; }

std::string Show(mathcore::Real6 x) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    // Three words of four digits and a blank make 15 characters, and the text at width 17 brings
    // it to 32.
    text.reserve(32);
    for (const std::uint16_t word : {x.w0(), x.w1(), x.w2()}) {
        // Takes the highest digit first and keeps leading zeros: 0x0A3F gives 0, A, 3, F at shifts
        // 12, 8, 4, 0.
        for (int shift = 12; shift >= 0; shift -= 4)
            text += kHex[(word >> shift) & 0xF];
        text += ' ';
    }
    return text + mathcore::WriteReal(x, 17);
}

} // namespace real6eval
