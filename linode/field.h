// One stage's picture of y' - y = g(x), written as y' = y + g(x): the header
// with the equation, the axes, the direction field and the particular solution
// C * e^x + (a solution of the forcing term) for the constant C typed in. All
// coordinates are mathematical units after the stage's set-up (one unit 4 cm,
// origin at 21 cm, 12.5 cm of the page).
#pragma once

#include "linode/extended.h"

#include <cstdint>

namespace linode {

// The forcing term of the stage, 0 to 4: 0, x, x², e^x, sin x. Set by the menu.
extern uint8_t CaseNo;
// The constant C entered last; 999 ends the stage. Set by the entry of C.
extern Stored CValue;

// f(x, y) of y' = f(x, y) for CaseNo.
Stored Slope(Stored x, Stored y);
// The particular solution for CaseNo and CValue at x.
Stored Solution(Stored x);

void DrawHeader();
void DrawCoordinateAxes();
// 25 x 25 marks of length 0.25 on the grid -3, -2.75, ..., 3, each drawn from
// its lower end upwards, column by column; also writes "Richtungsfeld:".
void DrawDirectionField();

// How much of a stage's fixed picture is drawn: all of it (Full), or, for the
// fuzz target, which looks at no pixels, a sample (Sampled): the header's
// equation without the title before it, 3 x 3 marks of the direction field
// (spaced 3 units). Each part is computed and drawn as on a screen, only not
// hundreds of times over at every stage.
enum class FixedDrawing { Full, Sampled };
extern FixedDrawing StageDrawing;

// The polyline of Solution from x = -3 in steps of 0.125 up to 3.125, or
// nothing for |c| >= 100. Solution reads CValue; the caller passes it as c.
void DrawSolution(Stored c);

} // namespace linode
