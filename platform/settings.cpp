// Parsing of the machine settings. This is the one place that reads the
// process environment.
#include "platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string TooLarge(const std::string& path) {
    return "MATHDEMO_KEYS_FILE: " + path + " is larger than " + std::to_string(kMaxKeyScriptBytes >> 20) + " MiB";
}

// The content of a key script file: a regular file of at most
// kMaxKeyScriptBytes. A FIFO or device is refused before anything is read
// from it (it is opened without waiting, then looked at).
std::optional<std::string> ReadKeyScriptFile(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "MATHDEMO_KEYS_FILE: cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string content;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "MATHDEMO_KEYS_FILE: " + path + " is not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > kMaxKeyScriptBytes) {
        error = TooLarge(path);
    } else {
        // Read up to one byte past the limit, in case the file grows meanwhile.
        content.resize(kMaxKeyScriptBytes + 1);
        size_t used = 0;
        for (;;) {
            const ssize_t n = read(fd, content.data() + used, content.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = "MATHDEMO_KEYS_FILE: cannot read " + path + ": " + std::strerror(errno);
                break;
            }
            if (n == 0 || (used += static_cast<size_t>(n)) == content.size())
                break;
        }
        if (error.empty() && used > kMaxKeyScriptBytes)
            error = TooLarge(path);
        content.resize(used);
    }
    close(fd);
    if (!error.empty())
        return std::nullopt;
    return content;
}

// The headless host's key script: MATHDEMO_KEYS, else the file MATHDEMO_KEYS_FILE.
std::optional<std::vector<ScriptItem>> ReadKeyScript(const SettingLookup& lookup, std::string& error) {
    std::string script;
    if (auto keys = lookup("MATHDEMO_KEYS")) {
        script = std::move(*keys);
    } else if (const auto path = lookup("MATHDEMO_KEYS_FILE")) {
        auto content = ReadKeyScriptFile(*path, error);
        if (!content)
            return std::nullopt;
        script = std::move(*content);
    }
    if (script.size() > kMaxKeyScriptBytes) {
        error = "MATHDEMO_KEYS: longer than " + std::to_string(kMaxKeyScriptBytes >> 20) + " MiB";
        return std::nullopt;
    }
    ParsedKeyScript parsed = ParseKeyScript(script);
    if (parsed.error) {
        error = "key script: position " + std::to_string(parsed.error->position) + ": " + parsed.error->message;
        return std::nullopt;
    }
    return std::move(parsed.items);
}

// A whole number of milliseconds from 0 to kMaxEscapeWaitMs.
std::optional<int> ParseEscapeWait(std::string_view text) {
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    int ms = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        ms = ms * 10 + (c - '0');
    }
    if (ms > kMaxEscapeWaitMs)
        return std::nullopt;
    return ms;
}

// The first locale variable that is set and not empty decides, as in the C library.
std::string LocaleName(const SettingLookup& lookup) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (auto value = lookup(name); value && !value->empty())
            return *value;
    return "";
}

// The headless host's dump formats, their palette and the snapshots at delays.
bool ReadDumpSettings(const SettingLookup& lookup, Settings& settings, std::string& error) {
    if (const auto list = lookup("MATHDEMO_DUMP_FORMATS")) {
        const auto formats = ParseDumpFormats(*list, error);
        if (!formats)
            return false;
        settings.dump_formats = *formats;
    }
    if (const auto name = lookup("MATHDEMO_PALETTE")) {
        const auto palette = ParsePalette(*name);
        if (!palette) {
            error = "MATHDEMO_PALETTE: '" + *name + "' gibt es nicht (erlaubt: " + std::string(kPaletteNames) + ")";
            return false;
        }
        settings.dump_palette = *palette;
    }
    if (const auto value = lookup("MATHDEMO_SNAP_DELAYS")) {
        if (*value != "0" && *value != "1") {
            error = "MATHDEMO_SNAP_DELAYS: '" + *value + "' gibt es nicht (erlaubt: 0, 1)";
            return false;
        }
        settings.snap_delays = *value == "1" ? SnapAtDelays::On : SnapAtDelays::Off;
    }
    return true;
}

} // namespace

std::optional<HostKind> ParseHostKind(std::string_view name) {
    if (name == "window")
        return HostKind::Window;
    if (name == "terminal")
        return HostKind::Terminal;
    if (name == "headless")
        return HostKind::Headless;
    return std::nullopt;
}

std::optional<Adapter> ParseAdapter(std::string_view given) {
    // In any case: a teacher writes EGA as often as ega, in the environment and in a page address.
    std::string name(given);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (name == "vga")
        return Adapter::Vga;
    if (name == "ega")
        return Adapter::Ega;
    if (name == "herc")
        return Adapter::Herc;
    if (name == "cga")
        return Adapter::Cga;
    if (name == "none")
        return Adapter::None;
    return std::nullopt;
}

std::optional<DumpFormats> ParseDumpFormats(std::string_view list, std::string& error) {
    DumpFormats formats = DumpFormats::None();
    const std::string whole(list);
    while (!list.empty()) {
        const size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        if (item == "png")
            formats.Add(DumpFormat::Png);
        else if (item == "txt")
            formats.Add(DumpFormat::Text);
        else if (item == "svg")
            formats.Add(DumpFormat::Svg);
        else if (item == "pdf")
            formats.Add(DumpFormat::Pdf);
        else if (!item.empty()) {
            error = "MATHDEMO_DUMP_FORMATS: '" + std::string(item) +
                    "' gibt es nicht (erlaubt: " + std::string(kDumpFormatNames) + ")";
            return std::nullopt;
        }
    }
    if (formats.Empty()) {
        error =
            "MATHDEMO_DUMP_FORMATS: '" + whole + "' nennt kein Format (erlaubt: " + std::string(kDumpFormatNames) + ")";
        return std::nullopt;
    }
    return formats;
}

std::optional<PaletteChoice> ParsePalette(std::string_view name) {
    if (name == "screen")
        return PaletteChoice::Screen;
    if (name == "print")
        return PaletteChoice::Print;
    return std::nullopt;
}

std::optional<Scaling> ParseScaling(std::string_view name) {
    if (name == "sharp")
        return Scaling::Sharp;
    if (name == "nearest")
        return Scaling::Nearest;
    return std::nullopt;
}

std::optional<WindowDraw> ParseWindowDraw(std::string_view name) {
    if (name == "auto")
        return WindowDraw::Auto;
    if (name == "renderer")
        return WindowDraw::Renderer;
    if (name == "software")
        return WindowDraw::Software;
    return std::nullopt;
}

std::optional<GraphicsFaults> ParseFaults(std::string_view list, std::string& error) {
    GraphicsFaults faults;
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const std::string key = BuiltinItemKey(item);
        if (key.empty())
            continue;
        if (key == "initgraph") {
            faults.initgraph = true;
        } else if (key.rfind("register:", 0) == 0 && IsBuiltinItem(key.substr(9))) {
            faults.failing_items.push_back(key.substr(9));
        } else {
            error = "MATHDEMO_FAULT: unknown fault '" + std::string(item) +
                    "' (valid: initgraph, register:NAME with NAME one of " + BuiltinItemNames() + ")";
            return std::nullopt;
        }
    }
    return faults;
}

std::optional<Settings> ParseSettings(const SettingLookup& lookup, std::string& error) {
    Settings settings;
    if (const auto name = lookup("MATHDEMO_HOST")) {
        settings.host = ParseHostKind(*name);
        if (!settings.host) {
            error = "MATHDEMO_HOST: '" + *name + "' gibt es nicht (erlaubt: " + std::string(kHostNames) + ")";
            return std::nullopt;
        }
    }
    settings.display_named = lookup("DISPLAY") || lookup("WAYLAND_DISPLAY");
    if (const auto name = lookup("MATHDEMO_ADAPTER")) {
        const auto adapter = ParseAdapter(*name);
        if (!adapter) {
            error = "MATHDEMO_ADAPTER: '" + *name + "' gibt es nicht (erlaubt: " + std::string(kAdapterNames) + ")";
            return std::nullopt;
        }
        settings.adapter = *adapter;
    }
    if (const auto name = lookup("MATHDEMO_SCALING")) {
        const auto scaling = ParseScaling(*name);
        if (!scaling) {
            error = "MATHDEMO_SCALING: '" + *name + "' gibt es nicht (erlaubt: " + std::string(kScalingNames) + ")";
            return std::nullopt;
        }
        settings.scaling = *scaling;
    }
    if (const auto name = lookup("MATHDEMO_DRAW")) {
        const auto draw = ParseWindowDraw(*name);
        if (!draw) {
            error = "MATHDEMO_DRAW: '" + *name + "' gibt es nicht (erlaubt: " + std::string(kWindowDrawNames) + ")";
            return std::nullopt;
        }
        settings.window_draw = *draw;
    }
    if (const auto text = lookup("MATHDEMO_ESCAPE_WAIT")) {
        const auto ms = ParseEscapeWait(*text);
        if (!ms) {
            error = "MATHDEMO_ESCAPE_WAIT: '" + *text + "' ist keine Wartezeit (erlaubt: 0 bis " +
                    std::to_string(kMaxEscapeWaitMs) + " Millisekunden)";
            return std::nullopt;
        }
        settings.escape_wait_ms = *ms;
    }
    settings.term = lookup("TERM").value_or("");
    if (const auto colour = lookup("COLORTERM"))
        settings.true_colour = *colour == "truecolor" || *colour == "24bit";
    settings.locale_name = LocaleName(lookup);
    if (const auto list = lookup("MATHDEMO_FAULT")) {
        auto faults = ParseFaults(*list, error);
        if (!faults)
            return std::nullopt;
        settings.faults = std::move(*faults);
    }
    if (settings.host == HostKind::Headless) {
        auto keys = ReadKeyScript(lookup, error);
        if (!keys)
            return std::nullopt;
        settings.keys = std::move(*keys);
        settings.dump_prefix = lookup("MATHDEMO_DUMP").value_or("");
        if (!ReadDumpSettings(lookup, settings, error))
            return std::nullopt;
    }
    return settings;
}

std::optional<Settings> SettingsFromEnvironment(std::string& error) {
    return ParseSettings(
        [](std::string_view name) -> std::optional<std::string> {
            const char* value = std::getenv(std::string(name).c_str());
            if (value == nullptr)
                return std::nullopt;
            return std::string(value);
        },
        error);
}

} // namespace platform
