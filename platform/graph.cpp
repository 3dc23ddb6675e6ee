// The driver layer of the graphics library: the adapters of the emulated
// machine, registration, detection, opening and closing the graphics mode, error
// codes, and the forwarding of every drawing operation to the one surface on the
// Machine's framebuffer, with the integer arguments checked on the way in.
#include "platform/graph.h"

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "platform/surface.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {

struct ModeInfo {
    int mode;
    int width, height;
    bool monochrome;
};

// Adapters with fewer than three modes leave zeroed entries at the end of `modes`, so a search
// must stop at `mode_count`.
struct AdapterInfo {
    int driver;
    ModeInfo modes[3];
    int mode_count; // the last one is the highest, which detection picks
};

// The tables are static, so the pointers stay valid. Null means that the machine has no graphics
// adapter.
const AdapterInfo* InfoOf(Adapter adapter) {
    static const AdapterInfo vga{VGA, {{VGALo, 640, 200, false}, {VGAMed, 640, 350, false}, {VGAHi, 640, 480, false}}, 3};
    static const AdapterInfo ega{EGA, {{EGALo, 640, 200, false}, {EGAHi, 640, 350, false}}, 2};
    static const AdapterInfo herc{HercMono, {{HercMonoHi, 720, 348, true}}, 1};
    static const AdapterInfo cga{CGA, {{CGAHi, 640, 200, true}}, 1};
    switch (adapter) {
    case Adapter::Vga: return &vga;
    case Adapter::Ega: return &ega;
    case Adapter::Herc: return &herc;
    case Adapter::Cga: return &cga;
    case Adapter::None: break;
    }
    return nullptr;
}

// The one state behind all functions here. `surface` outlives CloseGraph; `open` decides whether
// it may be used, and `result` keeps the last error until GraphResult reads it or InitGraph
// succeeds.
struct GraphState {
    Machine* machine = nullptr; // the machine the surface draws on
    std::optional<GraphicsSurface> surface;
    bool open = false;
    int result = grOk;
};

GraphState& State() {
    static GraphState state;
    return state;
}

// Lower case without blanks, so that "PC 3270" matches "pc3270".
std::string Normalised(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Whether MATHDEMO_FAULT names `fault` (compared normalised) among its items.
bool FaultInjected(std::string_view fault) {
    const char* setting = std::getenv("MATHDEMO_FAULT");
    if (!setting)
        return false;
    const std::string wanted = Normalised(fault);
    std::string_view rest = setting;
    // Goes through the items between commas: with "initgraph, register:cga" the second one is
    // compared without its leading blank.
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        if (Normalised(rest.substr(0, comma)) == wanted)
            return true;
        // The last item has no comma. Without this exit, npos + 1 would wrap to 0, nothing would
        // be removed and the loop would not end.
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

// Records the error for GraphResult, replacing an earlier one, and hands it back so that callers
// can return it or store it in `driver`.
int Fail(int code) {
    State().result = code;
    return code;
}

// Graphics mode is left before the message is put out. Surface() relies on this function not
// returning.
[[noreturn]] void NotOpen() {
    Machine& machine = Machine::Get();
    machine.LeaveGraphics();
    StandardOutput("Graphics error: graphics not initialized (InitGraph missing or failed)\r\n");
    Exit(1);
}

// The surface of the open graphics mode; ends the program when there is none.
GraphicsSurface& Surface() {
    GraphState& state = State();
    // The order matters: `machine` is null until the first InitGraph, and video_mode() is asked
    // only once it is known to be the current machine. The mode is checked too, because the
    // machine can leave graphics without CloseGraph.
    if (!state.open || state.machine != &Machine::Get() || state.machine->video_mode() != VideoMode::Graphics)
        NotOpen();
    return *state.surface;
}

// The surface after a drawing operation: lets the machine show progress.
void Drew() { State().machine->Touch(); }

} // namespace

// Returns the driver's number, or an error code that is also recorded. Success leaves an earlier
// recorded error in place.
int RegisterGraphDriver(BuiltinDriver driver) {
    static const struct {
        BuiltinDriver driver;
        const char* name;
        int number;
    } drivers[] = {{BuiltinDriver::Cga, "CGA", CGA},
                   {BuiltinDriver::EgaVga, "EGA/VGA", VGA},
                   {BuiltinDriver::Herc, "Herc", HercMono},
                   {BuiltinDriver::Att, "AT&T", ATT400},
                   {BuiltinDriver::Pc3270, "PC 3270", PC3270}};
    // The fault item is built from the table's name, so "register:ega/vga" in the setting makes
    // the EGA/VGA driver fail.
    for (const auto& d : drivers)
        if (d.driver == driver)
            return FaultInjected(std::string("register:") + d.name) ? Fail(grInvalidDriver) : d.number;
    return Fail(grInvalidDriver);
}

// Works as RegisterGraphDriver does, with the font's number as the result and grInvalidFont as the
// error.
int RegisterGraphFont(BuiltinFont font) {
    static const struct {
        BuiltinFont font;
        const char* name;
        int number;
    } fonts[] = {{BuiltinFont::Gothic, "Gothic", GothicFont},
                 {BuiltinFont::SansSerif, "SansSerif", SansSerifFont},
                 {BuiltinFont::Small, "Small", SmallFont},
                 {BuiltinFont::Triplex, "Triplex", TriplexFont}};
    for (const auto& f : fonts)
        if (f.font == font)
            return FaultInjected(std::string("register:") + f.name) ? Fail(grInvalidFont) : f.number;
    return Fail(grInvalidFont);
}

// Picks the last mode in the adapter's table, so a VGA yields VGAHi at 640x480. Without an
// adapter, `driver` receives the error code and `mode` 0.
void DetectGraph(int& driver, int& mode) {
    const AdapterInfo* info = InfoOf(Machine::Get().adapter());
    if (!info) {
        driver = Fail(grNotDetected);
        mode = 0;
        return;
    }
    driver = info->driver;
    mode = info->modes[info->mode_count - 1].mode;
}

// Settles driver and mode first and touches the machine only when both are valid. On an error
// `driver` receives the code, while `mode` and any graphics mode already open stay as they are.
void InitGraph(int& driver, int& mode, std::string_view /*path*/) {
    Machine& machine = Machine::Get();
    GraphState& state = State();
    const AdapterInfo* info = InfoOf(machine.adapter());
    const ModeInfo* chosen = nullptr;
    int error = grOk;
    // The range comes first: a number outside it is grInvalidDriver, while a known driver that
    // does not fit the machine's adapter is grNotDetected.
    if (driver < Detect || driver > PC3270) {
        error = grInvalidDriver;
    } else if (!info || (driver != Detect && driver != info->driver)) {
        error = grNotDetected;
    } else if (driver == Detect) {
        // With Detect the caller's `mode` is not looked at; it is overwritten below with the
        // highest one.
        chosen = &info->modes[info->mode_count - 1];
    } else {
        const auto* end = info->modes + info->mode_count;
        const auto* found = std::find_if(info->modes, end, [&](const ModeInfo& m) { return m.mode == mode; });
        if (found == end)
            error = grInvalidMode;
        else
            chosen = found;
    }
    // The injected fault applies only to a call that would have succeeded, so genuine errors keep
    // their own codes.
    if (error == grOk && FaultInjected("initgraph"))
        error = grNoLoadMem;
    if (error != grOk) {
        driver = Fail(error);
        return;
    }

    driver = info->driver;
    mode = chosen->mode;
    // The framebuffer takes its new size before the surface is built on it. emplace discards the
    // surface of an earlier InitGraph along with its settings.
    machine.framebuffer().Reset(chosen->width, chosen->height, chosen->monochrome);
    state.surface.emplace(machine.framebuffer());
    state.machine = &machine;
    state.open = true;
    // Success also clears an error that nobody has read yet.
    state.result = grOk;
    machine.EnterGraphics();
    machine.Present();
}

// Does nothing when graphics is not open or belongs to another machine, so a second call is
// harmless. Afterwards any call that needs the surface ends the program through NotOpen.
void CloseGraph() {
    GraphState& state = State();
    if (!state.open || state.machine != &Machine::Get())
        return;
    state.open = false;
    state.machine->LeaveGraphics();
    state.machine->Present();
}

// Reading clears the error, so a second call in a row returns grOk. Callers that need the code
// twice must keep it.
int GraphResult() {
    const int result = State().result;
    State().result = grOk;
    return result;
}

// Depends on `code` alone and leaves the recorded result untouched. A number without a text of its
// own is appended to the general message.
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
    return "Unknown graphics error " + std::to_string(code);
}

// Queries and moves of the current position change no pixels, so they do not call Drew().
int GetMaxX() { return Surface().GetMaxX(); }
int GetMaxY() { return Surface().GetMaxY(); }
int GetMaxColor() { return Surface().GetMaxColor(); }
int GetX() { return Surface().GetX(); }
int GetY() { return Surface().GetY(); }
void MoveTo(int x, int y) { Surface().MoveTo(x, y); }
void MoveRel(int dx, int dy) { Surface().MoveRel(dx, dy); }

// The pattern of the drawing operations: Surface() ends the program if graphics is not open, and
// Drew() follows once the pixels are changed.
void LineTo(int x, int y) {
    Surface().LineTo(x, y);
    Drew();
}

void LineRel(int dx, int dy) {
    Surface().LineRel(dx, dy);
    Drew();
}

void Line(int x1, int y1, int x2, int y2) {
    Surface().Line(x1, y1, x2, y2);
    Drew();
}

void Rectangle(int x1, int y1, int x2, int y2) {
    Surface().Rectangle(x1, y1, x2, y2);
    Drew();
}

void Bar(int x1, int y1, int x2, int y2) {
    Surface().Bar(x1, y1, x2, y2);
    Drew();
}

void PutPixel(int x, int y, int colour) {
    Surface().PutPixel(x, y, colour);
    Drew();
}

int GetPixel(int x, int y) { return Surface().GetPixel(x, y); }

void ClearViewPort() {
    Surface().ClearViewPort();
    Drew();
}

void ClearDevice() {
    Surface().ClearDevice();
    Drew();
}

// Colour settings are passed on without Drew().
void SetColor(int colour) { Surface().SetColor(colour); }
int GetColor() { return Surface().GetColor(); }
void SetBkColor(int colour) { Surface().SetBkColor(colour); }
int GetBkColor() { return Surface().GetBkColor(); }

void SetLineStyle(int style, unsigned pattern, int thickness) {
    // The surface is fetched before the arguments are checked, so a missing graphics mode ends the
    // program even when the arguments are wrong too.
    GraphicsSurface& surface = Surface();
    // A bad argument records grError and leaves the line style as it was. Thickness must be
    // exactly one of the two named widths.
    if (style < SolidLn || style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
        Fail(grError);
        return;
    }
    // Only the low 16 bits of the pattern count: 0x1FFFF becomes 0xFFFF. The cast needs LineStyle
    // to number its values as the constants do.
    surface.SetLineStyle(static_cast<LineStyle>(style), static_cast<uint16_t>(pattern & 0xFFFF),
                         thickness == ThickWidth ? LineWidth::Thick : LineWidth::Normal);
}

void SetFillStyle(int pattern, int colour) {
    GraphicsSurface& surface = Surface();
    if (pattern < EmptyFill || pattern > CloseDotFill) {
        Fail(grError);
        return;
    }
    surface.SetFillStyle(static_cast<FillStyle>(pattern), colour);
}

// The parameter is a reference to an array, so the compiler holds callers to exactly eight bytes.
void SetFillPattern(const uint8_t (&pattern)[8], int colour) {
    FillPattern p;
    std::copy(pattern, pattern + 8, p.begin());
    Surface().SetFillPattern(p, colour);
}

void SetWriteMode(int mode) {
    GraphicsSurface& surface = Surface();
    if (mode != CopyPut && mode != XORPut) {
        Fail(grError);
        return;
    }
    surface.SetWriteMode(mode == XORPut ? WriteMode::Xor : WriteMode::Copy);
}

// Any `clip` other than ClipOff turns clipping on. The surface judges the coordinates, and its
// refusal becomes grError.
void SetViewPort(int x1, int y1, int x2, int y2, int clip) {
    if (!Surface().SetViewPort(x1, y1, x2, y2, clip != ClipOff ? Clipping::On : Clipping::Off))
        Fail(grError);
}

void SetTextStyle(int font, int direction, int size) {
    GraphicsSurface& surface = Surface();
    // The font is checked first, so with a bad font and a bad direction grInvalidFontNum is
    // recorded.
    if (font < DefaultFont || font > GothicFont) {
        Fail(grInvalidFontNum);
        return;
    }
    if (direction != HorizDir && direction != VertDir) {
        Fail(grError);
        return;
    }
    // Indexed by the font number, so the order must follow the constants from DefaultFont to
    // GothicFont. The check above keeps the index inside the table.
    static const TextFont fonts[] = {TextFont::Default, TextFont::Triplex, TextFont::Small, TextFont::SansSerif,
                                     TextFont::Gothic};
    surface.SetTextStyle(fonts[font], direction == VertDir ? TextDirection::Vertical : TextDirection::Horizontal,
                         size);
}

void SetTextJustify(int horiz, int vert) {
    GraphicsSurface& surface = Surface();
    // Both values are checked before either is set, so one bad argument leaves the whole
    // justification unchanged.
    if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
        Fail(grError);
        return;
    }
    surface.SetTextJustify(static_cast<HorizJustify>(horiz), static_cast<VertJustify>(vert));
}

void OutText(std::string_view text) {
    Surface().OutText(text);
    Drew();
}

void OutTextXY(int x, int y, std::string_view text) {
    Surface().OutTextXY(x, y, text);
    Drew();
}

// Measuring needs an open graphics mode as well, but draws nothing and so skips Drew().
int TextWidth(std::string_view text) { return Surface().TextWidth(text); }
int TextHeight(std::string_view text) { return Surface().TextHeight(text); }

} // namespace platform
