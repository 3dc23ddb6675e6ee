// pistab and piunstab: approximate pi by the area of the regular n-gon inscribed
// in the unit circle, starting with the hexagon and doubling n on every row.
// Both programs are this one source; PI_VARIANT picks the half-angle recurrence,
// its loop condition and the version label. The stable recurrence
//   sin(a/2) = sin a / sqrt(2 (1 + cos a)),  cos a = sqrt((1 + sin a)(1 - sin a))
// cancels no digits; the unstable one
//   sin(a/2) = sqrt((1 - cos a) / 2),        cos a = sqrt(1 - sin^2 a)
// loses nearly all of them in 1 - cos a once the angle is small.
#if defined(PI_VARIANT_STABLE)
#include "numdemo/pistab.h"
#define PI_PROGRAM pistab
#elif defined(PI_VARIANT_UNSTABLE)
#include "numdemo/piunstab.h"
#define PI_PROGRAM piunstab
#else
#error "define PI_VARIANT_STABLE or PI_VARIANT_UNSTABLE"
#endif

#include "mathcore/real6.h"
#include "mathcore/realfunc.h"
#include "mathcore/realtext.h"
#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"

#include <cstdint>

// Each variant's routines live in its program's namespace, so that both can
// be linked into one test.
namespace PI_PROGRAM {

using namespace mathcore;
using namespace platform;

namespace {

const Real6 kOne = FromLongInt(1);
const Real6 kTwo = FromLongInt(2);
const Real6 kThree = FromLongInt(3);

int32_t CornerCount = 6;
Real6 SinAlpha;
Real6 PiApprox;

void WriteTableRow() {
    WriteInt(CornerCount, 8);
    Write(Cp437(" │"));
    WriteReal(Screen(), PiApprox, 14, 5);
    Write(Cp437(" │"));
    WriteReal(Screen(), SinAlpha, 14, 7);
    WriteLn();
}

// One doubling of n: the new sine and area, then the row.
void NextRow(Real6 new_sin) {
    SinAlpha = new_sin;
    CornerCount *= 2;
    PiApprox = Divide(Multiply(FromLongInt(CornerCount), SinAlpha), kTwo);
    WriteTableRow();
}

#if defined(PI_VARIANT_STABLE)

const char* const kVersionLabel = "STABILE VERSION !      (->ESC)";
constexpr int kVersionRow = 23;

void RunTable() {
    Real6 previous_approx;
    do {
        previous_approx = PiApprox;
        const Real6 c = Sqrt(Multiply(Add(kOne, SinAlpha), Subtract(kOne, SinAlpha)));
        NextRow(Divide(SinAlpha, Sqrt(Multiply(Add(c, kOne), kTwo))));
    } while (Compare(PiApprox, previous_approx) == Ordering::Greater);
}

#else

const char* const kVersionLabel = "UNSTABILE VERSION !      (->ESC)";
constexpr int kVersionRow = 24;
const Real6 kLimit = Real6::FromWords(0xE569, 0x94D5, 0x56BF); // 1E-7

void RunTable() {
    while (Compare(SinAlpha, kLimit) == Ordering::Greater) {
        const Real6 c = Sqrt(Subtract(kOne, Multiply(SinAlpha, SinAlpha)));
        NextRow(Sqrt(Divide(Subtract(kOne, c), kTwo)));
    }
}

#endif

} // namespace

void Main() {
    ClrScr();
    SinAlpha = Divide(Sqrt(kThree), kTwo);
    PiApprox = Multiply(kThree, SinAlpha);
    CornerCount = 6;

    Write("n", 8);
    Write(Cp437(" │"));
    Write(Cp437("PI-Näherung"), 14);
    Write(Cp437(" │"));
    Write(Cp437("sin(αn)"), 14);
    WriteLn();
    WriteLn(Cp437("─────────┼───────────────┼────────────────────"));
    WriteTableRow();

    RunTable();

    GotoXY(50, 1);
    Write("Berechnung von PI :");
    GotoXY(50, 2);
    Write("Approximation des Kreises");
    GotoXY(50, 3);
    Write("durch eingeschr. n-Ecke");
    GotoXY(45, kVersionRow);
    Write(kVersionLabel);

    while (ReadKey() != kEsc) {
    }
    ClrScr();
}

} // namespace PI_PROGRAM
