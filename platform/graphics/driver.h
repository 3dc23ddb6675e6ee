// The driver layer of the graphics library: the adapter the emulated machine
// has, registration of the built-in drivers and fonts, detection, opening and
// closing the graphics mode, and the error code that GraphResult reads. One
// GraphicsDriver belongs to each machine, so that every run starts with a
// closed mode and no pending error.
#pragma once

#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphconst.h"
#include "platform/graphics/surface.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The graphics adapter of the emulated machine (setting MATHDEMO_ADAPTER).
enum class Adapter { Vga, Ega, Herc, Cga, None };

// Failures injected by tests to reach the programs' error paths (setting
// MATHDEMO_FAULT): the registration of the named built-in items fails, or
// InitGraph fails although an adapter is there.
struct GraphicsFaults {
    std::vector<std::string> failing_items; // as BuiltinItemKey gives them
    bool initgraph = false;
    bool operator==(const GraphicsFaults&) const = default;
};

// The built-in items by name, lower case without blanks ("egavga", "pc3270",
// "triplex"), so that "EGA/VGA" and "PC 3270" may be written as they are shown.
std::string BuiltinItemKey(std::string_view name);
// Whether `key` names a built-in driver or font.
bool IsBuiltinItem(std::string_view key);
// The names of the built-in items as shown: "CGA, EGA/VGA, Herc, ...".
std::string BuiltinItemNames();

class GraphicsDriver {
public:
    GraphicsDriver(Framebuffer& framebuffer, Adapter adapter, GraphicsFaults faults);

    // The adapter that detection finds.
    Adapter adapter() const { return adapter_; }

    // A driver or font number, or a negative error code (also left for GraphResult).
    int RegisterDriver(BuiltinDriver driver);
    int RegisterFont(BuiltinFont font);

    // What detection finds: grNotDetected and mode 0 without an adapter.
    void Detect(int& driver, int& mode);

    // Opens `driver` (Detect, or a fixed driver with `mode`): resets the
    // framebuffer to the mode and gives a fresh surface. On failure `driver`
    // receives the error code, which GraphResult also gives, and false returns.
    bool Open(int& driver, int& mode);
    void Close() { open_ = false; }
    bool is_open() const { return open_; }

    // The surface of the open mode; callers guarantee is_open().
    GraphicsSurface& surface() { return *surface_; }

    // The last error code, reset to grOk by reading it.
    int TakeResult();
    // Leaves `code` for GraphResult and gives it back.
    int Fail(int code);

private:
    Framebuffer& framebuffer_;
    Adapter adapter_;
    GraphicsFaults faults_;
    std::optional<GraphicsSurface> surface_;
    bool open_ = false;
    int result_ = grOk;
};

} // namespace platform
