// The graphics operations the programs call: a thin layer over the graphics
// driver and surface of the current machine, with the integer arguments
// checked on the way in.
#include "platform/calls/graphicscalls.h"

#include "platform/calls/exit.h"
#include "platform/calls/textcalls.h"
#include "platform/machine.h"

#include <algorithm>

namespace platform {

namespace {

// For bad arguments: the error code goes to the driver and the program runs on, whereas a missing
// graphics mode ends it through NotOpen.
int Fail(int code) { return Machine::Current().graphics().Fail(code); }

// Exit throws, so no caller of Surface() goes on without a surface, and destructors run on the way
// out. A catch-all handler in between would stop the unwinding. The machine leaves graphics before
// the message is written.
[[noreturn]] void NotOpen() {
    Machine::Current().LeaveGraphics();
    StandardOutput("Graphics error: graphics not initialized (InitGraph missing or failed)\r\n");
    Exit(1);
}

// The surface of the open graphics mode; ends the program when there is none.
GraphicsSurface& Surface() {
    // Both have to agree: an open driver is not enough while the machine shows another video mode.
    Machine& machine = Machine::Current();
    if (!machine.graphics().is_open() || machine.video_mode() != VideoMode::Graphics)
        NotOpen();
    return machine.graphics().surface();
}

// After a drawing operation: tells the machine that the screen changed, so
// that it shows the progress now and then.
void ReportScreenChange() { Machine::Current().ScreenChanged(); }

} // namespace

// These three go to the driver directly and not through Surface(), so they can be called before
// InitGraph.
int RegisterGraphDriver(BuiltinDriver driver) { return Machine::Current().graphics().RegisterDriver(driver); }
int RegisterGraphFont(BuiltinFont font) { return Machine::Current().graphics().RegisterFont(font); }
void DetectGraph(int& driver, int& mode) { Machine::Current().graphics().Detect(driver, mode); }

// Driver and mode are passed on by reference, and the path is ignored. When Open fails, the
// machine neither enters graphics nor presents, and nothing is reported here: the program has to
// ask GraphResult.
void InitGraph(int& driver, int& mode, std::string_view /*path*/) {
    Machine& machine = Machine::Current();
    if (!machine.graphics().Open(driver, mode))
        return;
    machine.EnterGraphics();
    machine.Present();
}

// Without an open mode this does nothing, so a second call is harmless. Otherwise the driver is
// closed before the machine leaves graphics, and the change is presented at once.
void CloseGraph() {
    Machine& machine = Machine::Current();
    if (!machine.graphics().is_open())
        return;
    machine.graphics().Close();
    machine.LeaveGraphics();
    machine.Present();
}

// Does not need an open mode, so it can be asked after a failed InitGraph.
int GraphResult() { return Machine::Current().graphics().TakeResult(); }

std::string GraphErrorMsg(int code) {
    switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics mode not open";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Driver file not found";
    case grInvalidDriver: return "Driver not usable";
    case grNoLoadMem: return "Not enough memory for the driver";
    case grNoScanMem:
    case grNoFloodMem: return "Not enough memory to fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory for the font";
    case grInvalidMode: return "Mode not supported by the driver";
    case grError: return "Invalid graphics argument";
    case grIOerror: return "Graphics input/output error";
    case grInvalidFont: return "Font not usable";
    case grInvalidFontNum: return "No such font";
    }
    // A code outside the list keeps its number in the text.
    return "Unknown graphics error " + std::to_string(code);
}

// Even the plain queries go through Surface(), so asking for the screen size without an open mode
// ends the program.
int GetMaxX() { return Surface().GetMaxX(); }
int GetMaxY() { return Surface().GetMaxY(); }
int GetMaxColor() { return Surface().GetMaxColor(); }
int GetX() { return Surface().GetX(); }
int GetY() { return Surface().GetY(); }
// Moving draws nothing, so neither move reports a screen change.
void MoveTo(int x, int y) { Surface().MoveTo(x, y); }
void MoveRel(int dx, int dy) { Surface().MoveRel(dx, dy); }

// The report comes after the drawing, so that a picture shown because of it already has the line.
// The other drawing calls keep the same order.
void LineTo(int x, int y) {
    Surface().LineTo(x, y);
    ReportScreenChange();
}

void LineRel(int dx, int dy) {
    Surface().LineRel(dx, dy);
    ReportScreenChange();
}

void Line(int x1, int y1, int x2, int y2) {
    Surface().Line(x1, y1, x2, y2);
    ReportScreenChange();
}

void Rectangle(int x1, int y1, int x2, int y2) {
    Surface().Rectangle(x1, y1, x2, y2);
    ReportScreenChange();
}

void Bar(int x1, int y1, int x2, int y2) {
    Surface().Bar(x1, y1, x2, y2);
    ReportScreenChange();
}

void PutPixel(int x, int y, int colour) {
    Surface().PutPixel(x, y, colour);
    ReportScreenChange();
}

int GetPixel(int x, int y) { return Surface().GetPixel(x, y); }

void ClearViewPort() {
    Surface().ClearViewPort();
    ReportScreenChange();
}

void ClearDevice() {
    Surface().ClearDevice();
    ReportScreenChange();
}

void SetColor(int colour) { Surface().SetColor(colour); }
int GetColor() { return Surface().GetColor(); }
void SetBkColor(int colour) { Surface().SetBkColor(colour); }
int GetBkColor() { return Surface().GetBkColor(); }

// Surface() is asked first, so a missing mode ends the program before the arguments are looked at.
// A bad style or thickness leaves the old line style in force.
void SetLineStyle(int style, unsigned pattern, int thickness) {
    GraphicsSurface& surface = Surface();
    if (style < SolidLn || style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
        Fail(grError);
        return;
    }
    // The range check has to come before the cast to the enum. Only the low 16 bits of the pattern
    // are used: 0x1F0F0 becomes 0xF0F0.
    surface.SetLineStyle(static_cast<LineStyle>(style), static_cast<uint16_t>(pattern & 0xFFFF),
                         thickness == ThickWidth ? LineWidth::Thick : LineWidth::Normal);
}

// The pattern is checked here, while the colour goes to the surface as it is.
void SetFillStyle(int pattern, int colour) {
    GraphicsSurface& surface = Surface();
    if (pattern < EmptyFill || pattern > CloseDotFill) {
        Fail(grError);
        return;
    }
    surface.SetFillStyle(static_cast<FillStyle>(pattern), colour);
}

// The parameter is a reference to an array of exactly 8 bytes, so another length does not compile
// and the copy needs no check.
void SetFillPattern(const uint8_t (&pattern)[8], int colour) {
    FillPattern p;
    std::copy(pattern, pattern + 8, p.begin());
    Surface().SetFillPattern(p, colour);
}

// Exactly two modes are accepted; another value is an error and keeps the current mode.
void SetWriteMode(int mode) {
    GraphicsSurface& surface = Surface();
    if (mode != CopyPut && mode != XORPut) {
        Fail(grError);
        return;
    }
    surface.SetWriteMode(mode == XORPut ? WriteMode::Xor : WriteMode::Copy);
}

// The surface itself judges the rectangle, and its refusal becomes grError. Each clip value other
// than ClipOff turns clipping on.
void SetViewPort(int x1, int y1, int x2, int y2, int clip) {
    if (!Surface().SetViewPort(x1, y1, x2, y2, clip != ClipOff ? Clipping::On : Clipping::Off))
        Fail(grError);
}

// The font is checked before the direction, so when both are wrong the program gets
// grInvalidFontNum. The size is passed on unchecked.
void SetTextStyle(int font, int direction, int size) {
    GraphicsSurface& surface = Surface();
    if (font < DefaultFont || font > GothicFont) {
        Fail(grInvalidFontNum);
        return;
    }
    if (direction != HorizDir && direction != VertDir) {
        Fail(grError);
        return;
    }
    // The font number is the index, so the order here has to match the numbers from DefaultFont to
    // GothicFont. A new font needs an entry here and a wider range check above.
    static const TextFont fonts[] = {TextFont::Default, TextFont::Triplex, TextFont::Small, TextFont::SansSerif,
                                     TextFont::Gothic};
    surface.SetTextStyle(fonts[font], direction == VertDir ? TextDirection::Vertical : TextDirection::Horizontal, size);
}

// Both values are checked before either is used, so one bad value leaves the horizontal and the
// vertical setting alone. The casts need the enums to be numbered like the constants.
void SetTextJustify(int horiz, int vert) {
    GraphicsSurface& surface = Surface();
    if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
        Fail(grError);
        return;
    }
    surface.SetTextJustify(static_cast<HorizJustify>(horiz), static_cast<VertJustify>(vert));
}

void OutText(std::string_view text) {
    Surface().OutText(text);
    ReportScreenChange();
}

void OutTextXY(int x, int y, std::string_view text) {
    Surface().OutTextXY(x, y, text);
    ReportScreenChange();
}

// Measuring draws nothing and reports no change, but it still needs an open mode, since the
// surface does the measuring.
int TextWidth(std::string_view text) { return Surface().TextWidth(text); }
int TextHeight(std::string_view text) { return Surface().TextHeight(text); }

} // namespace platform
