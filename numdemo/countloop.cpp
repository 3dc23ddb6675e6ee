// countloop: shows that a counting loop with a real step usually misses its end
// value. The user enters start, end and step; the program adds the step to the
// running value again and again, printing every value with eleven significant
// digits, and stops only when the value equals the end value exactly or when
// Esc is pressed at a page break.
#include "numdemo/countloop.h"

#include "mathcore/real6.h"
#include "mathcore/realtext.h"
#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"

#include <cstdint>

namespace countloop {

using mathcore::Real6;
using namespace platform;

namespace {

constexpr uint8_t kBellChar = 7;
constexpr int kValueWidth = 17;
constexpr int16_t kFullPage = 24;

Real6 StartValue;
Real6 EndValue;
Real6 Step;
Real6 X;
int16_t LineCount = 0;
// Page breaks so far. Wider than the 16 bits of the other counter, so that a very
// long run still repeats the parameters on every page after the first.
int32_t PageCount = 0;
bool EscPressed = false;

// Reads one Real6 at the cursor, repeating until the entry is a valid number:
// a malformed entry is erased with a bell: its row from the entry position on,
// and the rows below it that a long entry wrapped onto (the cursor stands on
// the row after the typed line once Enter is read). Where the entry's Enter
// (or its wrapping) scrolled the screen, the entry's row has moved up with
// it; where it has scrolled away, the erasing starts at the top.
void ReadParameter(Real6& value) {
    int x = WhereX();
    int y = WhereY();
    for (;;) {
        const unsigned scrolls = ScrollCount();
        value = mathcore::ReadReal(Keyboard());
        mathcore::ReadLine(Keyboard());
        if (mathcore::IoResult(Keyboard()) == 0)
            return;
        const int entry_row = y - static_cast<int>(ScrollCount() - scrolls);
        for (int row = WhereY() - 1; row > entry_row && row >= 1; --row) {
            GotoXY(1, row);
            ClrEol();
        }
        if (entry_row >= 1) {
            y = entry_row;
        } else {
            x = 1;
            y = 1;
        }
        GotoXY(x, y);
        ClrEol();
        WriteChar(kBellChar);
    }
}

void WriteValue(Real6 value) { mathcore::WriteReal(Screen(), value, kValueWidth); }

void WriteValueLine() {
    Write("x = ");
    WriteValue(X);
    WriteLn();
}

void PageBreak() {
    ++PageCount;
    if (PageCount > 1) {
        GotoXY(45, 2);
        Write("Anfangswert  : ");
        WriteValue(StartValue);
        GotoXY(45, 3);
        Write("Endwert      : ");
        WriteValue(EndValue);
        GotoXY(45, 4);
        Write("Schrittweite : ");
        WriteValue(Step);
    }
    GotoXY(45, 24);
    Write("Weiter mit ENTER, Ausstieg ESC");
    if (ReadKey() == kEsc) {
        EscPressed = true;
    } else {
        ClrScr();
        LineCount = 1;
    }
}

} // namespace

void Main() {
    ClrScr();
    WriteLn("Demonstration der Ungenauigkeiten numerischer Rechenoperationen");
    WriteLn(Cp437("auf Grund der internen Darstellung (Beispiel Zählschleife) :"));
    Write("Anfangswert : ");
    ReadParameter(StartValue);
    Write("Endwert     : ");
    ReadParameter(EndValue);
    Write("Schrittweite: ");
    ReadParameter(Step);
    WriteLn();

    X = StartValue;
    WriteValueLine();
    LineCount = 8;
    EscPressed = false;
    PageCount = 0;
    do {
        X = mathcore::Add(X, Step);
        WriteValueLine();
        ++LineCount;
        if (LineCount == kFullPage)
            PageBreak();
    } while (mathcore::Compare(X, EndValue) != mathcore::Ordering::Equal && !EscPressed);

    if (!EscPressed)
        mathcore::ReadLine(Keyboard());
    ClrScr();
}

} // namespace countloop
