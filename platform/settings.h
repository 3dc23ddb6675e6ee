// The settings of the emulated machine, parsed once before a program starts
// (platform/settingparse.h, by the table in platform/settingtable.cpp) into
// one record: which host shows it, the adapter, the faults tests inject,
// for the terminal host what the environment says about the terminal, and for
// every host the key script to replay, how fast, and where a recording goes;
// for the headless host its dumps (prefix, formats, palette, snapshots at
// delays). They belong to the machine, not to the programs,
// which take no command line. A native build reads them from the environment
// (MATHDEMO_HOST, MATHDEMO_ADAPTER, MATHDEMO_ESCAPE_WAIT, MATHDEMO_SCALING,
// MATHDEMO_DRAW, MATHDEMO_FAULT, MATHDEMO_KEYS, MATHDEMO_KEYS_FILE,
// MATHDEMO_REPLAY, MATHDEMO_RECORD, MATHDEMO_DUMP, MATHDEMO_DUMP_FORMATS, MATHDEMO_PALETTE, MATHDEMO_SNAP_DELAYS;
// TERM, COLORTERM and the locale variables); the web page fills the same
// record from its address.
#pragma once

#include "platform/console/keyscript.h"
#include "platform/graphics/driver.h"
#include "platform/graphics/printpalette.h"
#include "platform/keypath.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class HostKind { Window, Terminal, Headless, Web };

// The files the headless host writes at each snapshot K: PREFIX-K.png,
// PREFIX-K.txt, PREFIX-K.svg, PREFIX-K.pdf; and for the whole run PREFIX.pdf,
// a page per snapshot (Book).
enum class DumpFormat : uint8_t { Png = 1, Text = 2, Svg = 4, Pdf = 8, Book = 16 };

class DumpFormats {
public:
    static constexpr DumpFormats None() { return DumpFormats(0); }
    // The formats whose DumpFormat bits are set in `bits`.
    static constexpr DumpFormats FromBits(unsigned bits) { return DumpFormats(static_cast<uint8_t>(bits)); }
    constexpr DumpFormats() = default; // png and txt
    void Add(DumpFormat format) { bits_ |= static_cast<uint8_t>(format); }
    bool Has(DumpFormat format) const { return (bits_ & static_cast<uint8_t>(format)) != 0; }
    bool Empty() const { return bits_ == 0; }
    bool operator==(const DumpFormats&) const = default;

private:
    explicit constexpr DumpFormats(uint8_t bits) : bits_(bits) {}
    uint8_t bits_ = static_cast<uint8_t>(DumpFormat::Png) | static_cast<uint8_t>(DumpFormat::Text);
};

// Whether a PDF or SVG is a worksheet to hand out: the program's title and a
// line for the pupil's name, class and date above the picture.
enum class Handout : uint8_t { Off, On };

// Whether the headless host also dumps the screen at the start of every Delay
// (title pages wait with Delay, not for a key).
enum class SnapAtDelays : uint8_t { Off, On };

// How a window shows the picture at a size that is no whole multiple of it:
// sharp (each pixel a whole number of screen pixels, the rest blended at its
// edges) or nearest (hard pixels, some a screen pixel wider than others).
enum class Scaling { Sharp, Nearest };

// How the window draws: with the graphics card's renderer where there is
// one (auto), always with it (renderer), or always in software.
enum class WindowDraw { Auto, Renderer, Software };

// How long the terminal host waits for the rest of an escape sequence before a
// lone Esc is the Esc key: long enough for a sequence split by a slow link,
// short enough that Esc still acts at once for a person.
inline constexpr int kDefaultEscapeWaitMs = 150;
inline constexpr int kMaxEscapeWaitMs = 1000;

struct Settings {
    std::optional<HostKind> host; // empty: a window where a display is named, else the terminal
    bool display_named = false;   // DISPLAY or WAYLAND_DISPLAY is set
    Adapter adapter = Adapter::Vga;
    GraphicsFaults faults;
    // Window and web page.
    Scaling scaling = Scaling::Sharp;
    // Window only.
    WindowDraw window_draw = WindowDraw::Auto;
    // Terminal only.
    std::string term;         // TERM: "dumb" cannot place the cursor
    bool true_colour = false; // COLORTERM says truecolor or 24bit
    std::string locale_name;  // LC_ALL, else LC_CTYPE, else LANG
    int escape_wait_ms = kDefaultEscapeWaitMs;
    // What goes on paper (the headless host's dumps, the window's PDF).
    // MATHDEMO_PALETTE: of png, svg, pdf and book; unset, PNG shows the
    // screen's colours and the vector formats the print palette.
    std::optional<PaletteChoice> paper_palette;
    Handout handout = Handout::Off; // MATHDEMO_HANDOUT=1
    // Not read from the environment: the catalogue's title of the program,
    // which RunProgram has from the program's main(); empty for a program
    // the catalogue does not have.
    std::string program_title;
    // Every host: the key script replayed before the keyboard's keys, the
    // adapter its {Adapter NAME} names (which applies unless MATHDEMO_ADAPTER
    // is set), how a host with a real clock plays it, and the file a
    // recording of the run's keys goes to (none when empty).
    KeyScript keys;
    std::optional<Adapter> keys_adapter;
    ReplayPace replay_pace = ReplayPace::Pace;
    std::string record_path;
    bool record_in_memory = false; // the web page: every run, for its buttons
    // Headless only (read when the host is headless).
    std::string dump_prefix;
    DumpFormats dump_formats;                     // MATHDEMO_DUMP_FORMATS
    SnapAtDelays snap_delays = SnapAtDelays::Off; // MATHDEMO_SNAP_DELAYS=1
};

} // namespace platform
