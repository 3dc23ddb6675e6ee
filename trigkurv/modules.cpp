// The curve modules F2 to F8: reference curve, coefficient entry and the
// step-wise drawing of the changed curve over it, as often as the user asks
// for new coefficients.
#include "trigkurv/modules.h"

#include "platform/calls/graphicscalls.h"
#include "trigkurv/curve.h"
#include "trigkurv/entry.h"
#include "trigkurv/figuretext.h"
#include "trigkurv/formulas.h"
#include "trigkurv/keys.h"

#include <string_view>

namespace trigkurv {

namespace {

struct CurveModule {
    Curve curve;
    std::string_view title;
    int title_offset; // half the title length, rounded up, in characters
    // 180 where a coefficient multiplies x, 90 in the other modules.
    int16_t steps;
    // None where the curve is a single sine of amplitude 1, which c or b cannot make higher.
    // PlotArea where a factor, a shift or a second sine can carry it further: a=3 reaches 3.
    Clip clip;
    EntryForm form;
};

constexpr EntryField Field(int column, Rule rule = Rule::Any) { return EntryField{column, rule}; }

// The curve modules, laid out as a table.
// clang-format off
constexpr CurveModule kASinX{Curve::ASinX, "a * sin (x)", 6, 90, Clip::PlotArea,
                             {Prompts::OneCoefficient, "a=", "ACHTUNG: a<>0", 1, {Field(2, Rule::NonZero)}}};
constexpr CurveModule kSinXPlusC{Curve::SinXPlusC, "sin (x + c)", 6, 90, Clip::None,
                                 {Prompts::OneCoefficient, "c=", "ACHTUNG: Winkel in Grad", 1, {Field(2)}}};
constexpr CurveModule kSinXPlusD{Curve::SinXPlusD, "sin (x) + d", 6, 90, Clip::PlotArea,
                                 {Prompts::OneCoefficient, "d=", "", 1, {Field(2)}}};
constexpr CurveModule kSinBX{Curve::SinBX, "sin ( b * x )", 7, 180, Clip::None,
                             {Prompts::OneCoefficient, "b=", "ACHTUNG: b>0", 1, {Field(2, Rule::Positive)}}};
// Each field column is the offset just behind its "=" in the label text, counted from 0: "a=" ends
// before 2, "b=" before 11 and "c=" before 20. Changing the blanks between the labels means
// changing these columns, and the 3 is the number of fields.
constexpr CurveModule kGeneralSine{Curve::GeneralSine, "a * sin (b*x + c)", 9, 180, Clip::PlotArea,
                                   {Prompts::SeveralCoefficients, "a=       b=       c=",
                                    "ACHTUNG: a<>0;b>0;Winkel in Grad", 3,
                                    {Field(2, Rule::NonZero), Field(11, Rule::Positive), Field(20)}}};
constexpr CurveModule kSumOfSines{Curve::SumOfSines, "a1 * sin (b1 * x) + sin (b2 * x)", 16, 180, Clip::PlotArea,
                                  {Prompts::SeveralCoefficients, "a1=       b1=       b2=",
                                   "ACHTUNG: a1<>0;b1,b2>0;Winkel in Grad", 3,
                                   {Field(3, Rule::NonZero), Field(13, Rule::Positive), Field(23, Rule::Positive)}}};
constexpr CurveModule kProductOfSines{Curve::ProductOfSines, "a * sin (x) * sin ( x + c2 )", 14, 90, Clip::PlotArea,
                                      {Prompts::SeveralCoefficients, "a=       c2=", "ACHTUNG: a<>0;Winkel in Grad", 2,
                                       {Field(2, Rule::NonZero), Field(12)}}};
// clang-format on

int16_t RunCurveModule(const CurveModule& module) {
    SetUpModuleScreen(module.title, module.title_offset, module.steps, Reference::Drawn);
    // The clip is fixed for the module, so one shift before the loop serves every curve drawn in
    // it.
    if (module.clip == Clip::PlotArea)
        ShiftOriginIntoPlotArea();
    // n asks for new coefficients and draws the next curve over all earlier ones.
    for (;;) {
        const Coefficients coefficients = ReadCoefficients(module.form);
        // Has to precede the drawing: DrawCurveStepwise is given only the clip, so the curve and
        // its coefficients reach it through the state set here.
        SelectCurve(module.curve, coefficients);
        TellCurveFigure(module.curve, coefficients);
        // Any key but kEndModuleKey that ends the drawing leads back to the coefficient entry,
        // with the graphics still open and the screen not cleared.
        if (DrawCurveStepwise(module.clip) == kEndModuleKey)
            break;
    }
    platform::CloseGraph();
    // Main takes this as the next key. It is neither a module key nor the end key, so the menu
    // comes up again.
    return kEndModuleKey;
}

} // namespace

// The table in Main holds pointers to functions without parameters, so each CurveModule needs a
// wrapper of its own. Which menu key starts it is decided by the order of that table, not by the
// order here.
int16_t ModuleASinX() { return RunCurveModule(kASinX); }
int16_t ModuleSinXPlusC() { return RunCurveModule(kSinXPlusC); }
int16_t ModuleSinXPlusD() { return RunCurveModule(kSinXPlusD); }
int16_t ModuleSinBX() { return RunCurveModule(kSinBX); }
int16_t ModuleGeneralSine() { return RunCurveModule(kGeneralSine); }
int16_t ModuleSumOfSines() { return RunCurveModule(kSumOfSines); }
int16_t ModuleProductOfSines() { return RunCurveModule(kProductOfSines); }

} // namespace trigkurv
