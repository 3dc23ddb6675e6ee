// The page asks a few times a second for the access view as JSON and plays
// the sound of the plot's curves through Web Audio (web/access.js).
#include "platform/hosts/webaccess.h"

#include "platform/access/curvesound.h"
#include "platform/machine.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

namespace platform {
namespace {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string ViewJson(const AccessView& view) {
    std::string out = "{\"mode\":";
    out += view.mode() == VideoMode::Text ? "\"text\"" : "\"graphics\"";
    out += ",\"cursor\":" + std::to_string(view.cursor_line()) + ",\"lines\":[";
    for (size_t i = 0; i < view.lines().size(); ++i) {
        if (i > 0)
            out += ',';
        AppendJsonString(out, view.lines()[i]);
    }
    out += "],\"description\":";
    AppendJsonString(out, view.description());
    out += ",\"announce\":";
    AppendJsonString(out, view.announcement());
    out += '}';
    return out;
}

std::string g_view_json;
std::vector<int16_t> g_curve_sound;

} // namespace

AccessView& PageAccessView() {
    static AccessView view;
    return view;
}

} // namespace platform

// Looks at the screen of the run (after its end: the last look, which the
// host took at the end). Gives the view as JSON when it changed since the
// last call, else null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mathdemo_access_look() {
    using namespace platform;
    AccessView& view = PageAccessView();
    static bool shown_after_end = false;
    bool changed = false;
    if (Machine::HasCurrent()) {
        changed = view.Look(Machine::Current().CurrentPicture());
    } else {
        changed = !shown_after_end; // the host's last look, once
        shown_after_end = true;
    }
    if (!changed)
        return nullptr;
    g_view_json = ViewJson(view);
    return g_view_json.c_str();
}

// The sound of the curves in the plot area of the screen shown, at
// `sample_rate`: the number of 16-bit samples (left, right interleaved) at
// mathdemo_curve_sound_data(); 0 when the screen has no curve to hear.
extern "C" EMSCRIPTEN_KEEPALIVE int mathdemo_curve_sound(int sample_rate) {
    using namespace platform;
    g_curve_sound.clear();
    if (Machine::HasCurrent() && sample_rate >= 8000 && sample_rate <= 192000) {
        CurveSoundShape shape;
        shape.sample_rate = sample_rate;
        g_curve_sound = CurveSoundOf(Machine::Current().CurrentPicture(), shape);
    }
    return static_cast<int>(g_curve_sound.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* mathdemo_curve_sound_data() { return platform::g_curve_sound.data(); }
