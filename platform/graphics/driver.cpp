// The adapters of the emulated machine, registration, detection and the
// opening of a graphics mode.
#include "platform/graphics/driver.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// Maps the configured adapter to a table of modes that detection and opening both read. Open
// checks the request against that table, then resets the framebuffer and builds a surface on it.
// Failures go through Fail, which keeps the code until TakeResult hands it out and clears it.
// Registration only looks up numbers and injected faults in the item tables; Open does not ask
// whether a driver was registered.
struct ModeInfo {
    int mode;
    int width, height;
    bool monochrome;
};

struct AdapterInfo {
    int driver;
    ModeInfo modes[3];
    int mode_count; // the last one is the highest, which detection picks
};

// Gives null for Adapter::None, which callers must test. The tables are static, so the pointer
// stays valid.
const AdapterInfo* InfoOf(Adapter adapter) {
    static const AdapterInfo vga{
        VGA, {{VGALo, 640, 200, false}, {VGAMed, 640, 350, false}, {VGAHi, 640, 480, false}}, 3};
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

struct DriverItem {
    BuiltinDriver driver;
    const char* name;
    int number;
};
// EGA and VGA share one item, whose registration returns VGA (9) even when the adapter is an EGA.
constexpr DriverItem kDrivers[] = {{BuiltinDriver::Cga, "CGA", CGA},
                                   {BuiltinDriver::EgaVga, "EGA/VGA", VGA},
                                   {BuiltinDriver::Herc, "Herc", HercMono},
                                   {BuiltinDriver::Att, "AT&T", ATT400},
                                   {BuiltinDriver::Pc3270, "PC 3270", PC3270}};

struct FontItem {
    BuiltinFont font;
    const char* name;
    int number;
};
constexpr FontItem kFonts[] = {{BuiltinFont::Gothic, "Gothic", GothicFont},
                               {BuiltinFont::SansSerif, "SansSerif", SansSerifFont},
                               {BuiltinFont::Small, "Small", SmallFont},
                               {BuiltinFont::Triplex, "Triplex", TriplexFont}};

} // namespace

// "PC 3270" becomes "pc3270", while "AT&T" keeps its ampersand as "at&t". The cast to unsigned
// char is needed because tolower is undefined for negative char values.
std::string BuiltinItemKey(std::string_view name) {
    std::string key;
    for (char c : name)
        if (c != ' ' && c != '/')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The key must already be in BuiltinItemKey form: "egavga" matches, "EGA/VGA" does not.
bool IsBuiltinItem(std::string_view key) {
    return std::any_of(std::begin(kDrivers), std::end(kDrivers),
                       [&](const DriverItem& d) { return BuiltinItemKey(d.name) == key; }) ||
           std::any_of(std::begin(kFonts), std::end(kFonts),
                       [&](const FontItem& f) { return BuiltinItemKey(f.name) == key; });
}

std::string BuiltinItemNames() {
    std::string names;
    for (const DriverItem& d : kDrivers)
        names += std::string(names.empty() ? "" : ", ") + d.name;
    for (const FontItem& f : kFonts)
        names += std::string(", ") + f.name;
    return names;
}

GraphicsDriver::GraphicsDriver(Framebuffer& framebuffer, Adapter adapter, GraphicsFaults faults)
    : framebuffer_(framebuffer), adapter_(adapter), faults_(std::move(faults)) {}

int GraphicsDriver::Fail(int code) {
    result_ = code;
    return code;
}

int GraphicsDriver::TakeResult() {
    const int result = result_;
    result_ = grOk;
    return result;
}

// Success leaves result_ alone, so an error from an earlier call stays pending for TakeResult.
int GraphicsDriver::RegisterDriver(BuiltinDriver driver) {
    for (const DriverItem& d : kDrivers) {
        if (d.driver != driver)
            continue;
        const auto& failing = faults_.failing_items;
        return std::find(failing.begin(), failing.end(), BuiltinItemKey(d.name)) != failing.end()
                   ? Fail(grInvalidDriver)
                   : d.number;
    }
    return Fail(grInvalidDriver);
}

int GraphicsDriver::RegisterFont(BuiltinFont font) {
    for (const FontItem& f : kFonts) {
        if (f.font != font)
            continue;
        const auto& failing = faults_.failing_items;
        return std::find(failing.begin(), failing.end(), BuiltinItemKey(f.name)) != failing.end() ? Fail(grInvalidFont)
                                                                                                  : f.number;
    }
    return Fail(grInvalidFont);
}

void GraphicsDriver::Detect(int& driver, int& mode) {
    const AdapterInfo* info = InfoOf(adapter_);
    if (!info) {
        driver = Fail(grNotDetected);
        mode = 0;
        return;
    }
    driver = info->driver;
    mode = info->modes[info->mode_count - 1].mode;
}

bool GraphicsDriver::Open(int& driver, int& mode) {
    const AdapterInfo* info = InfoOf(adapter_);
    const ModeInfo* chosen = nullptr;
    int error = grOk;
    // The range is tested first, so driver 11 gives grInvalidDriver even without an adapter, while
    // a known number that is not the adapter's gives grNotDetected. The constant is qualified
    // because the member function Detect hides it here.
    if (driver < platform::Detect || driver > PC3270) {
        error = grInvalidDriver;
    } else if (!info || (driver != platform::Detect && driver != info->driver)) {
        error = grNotDetected;
    } else if (driver == platform::Detect) {
        chosen = &info->modes[info->mode_count - 1];
    } else {
        // The search must stop at mode_count: the CGA entry has only mode 4, but its unused slots
        // are zero-filled and would match a request for mode 0.
        const auto* end = info->modes + info->mode_count;
        const auto* found = std::find_if(info->modes, end, [&](const ModeInfo& m) { return m.mode == mode; });
        if (found == end)
            error = grInvalidMode;
        else
            chosen = found;
    }
    // Tested last, so a request that is wrong in itself keeps its own error code.
    if (error == grOk && faults_.initgraph)
        error = grNoLoadMem;
    // Up to here the framebuffer, the surface and open_ are untouched, and on failure mode keeps
    // the caller's value.
    if (error != grOk) {
        driver = Fail(error);
        return false;
    }
    driver = info->driver;
    mode = chosen->mode;
    // The reset comes first so that the surface is constructed on a framebuffer of the new size.
    // emplace destroys any earlier surface, so references obtained from surface() end here.
    framebuffer_.Reset(chosen->width, chosen->height, chosen->monochrome);
    surface_.emplace(framebuffer_);
    open_ = true;
    result_ = grOk;
    return true;
}

} // namespace platform
