// Writing the keys of a run as a key script.
#include "platform/keyrecorder.h"

#include "platform/console/keyscriptwrite.h"
#include "platform/keys/keycodes.h"
#include "platform/settingtable.h"

#include <algorithm>

namespace platform {

// Turns the adapter and the keys a program takes into key script text for a sink. Begin and
// KeyTaken each build a complete piece of text and pass it to the private Write, which alone
// counts bytes and enforces the limit.
std::string AdapterName(Adapter adapter) {
    for (const SettingName& name : FindSetting("MATHDEMO_ADAPTER")->names)
        if (name.value == static_cast<unsigned>(adapter))
            return std::string(name.name);
    return "vga";
}

void KeyRecorder::Write(const std::string& text) {
    if (cut_ || text.empty())
        return;
    // A piece that does not fit is dropped whole, and cut_ then refuses even shorter ones, so the
    // script ends early but has no gap.
    if (bytes_ + text.size() > kMaxBytes) {
        cut_ = true;
        return;
    }
    bytes_ += text.size();
    sink_.Write(text);
}

void KeyRecorder::Begin(Adapter adapter) { Write(AdapterItemText(AdapterName(adapter)) + "\n"); }

void KeyRecorder::KeyTaken(Key key, uint64_t wait_ms, bool) {
    const std::string text = ScriptItemText(ScriptItem{ScriptAction::Key, key, 1});
    if (text.empty())
        return; // no script names it; no host delivers such a key
    std::string item;
    // Wait and key go into one string so the limit cannot part them.
    if (wait_ms > 0)
        item = ScriptItemText(
            ScriptItem{ScriptAction::Wait, Key{}, 1, static_cast<uint32_t>(std::min<uint64_t>(wait_ms, kMaxWaitMs))});
    item += text;
    if (key == Key::Char(kEnter))
        item += "\n";
    Write(item);
}

RecordText& PageRecording() {
    static RecordText recording;
    return recording;
}

} // namespace platform
