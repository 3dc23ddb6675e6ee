// A recording of a run's keys as a key script: {Adapter NAME} first, then
// each key the program got with {Wait N} before it, N the milliseconds on
// the machine's clock since the key before (platform/keypath.h), so that the
// script replays the run exactly on any host. A line break follows each
// Enter, to keep a long recording readable. The text goes to a sink: a file
// (platform/recordfile.h) or, on the web page, memory.
#pragma once

#include "platform/keypath.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual void Write(std::string_view text) = 0;
    // The program waits for someone to type: what was written should be safe now.
    virtual void Flush() {}
};

// A sink that keeps the text.
class RecordText final : public RecordSink {
public:
    void Write(std::string_view text) override { text_ += text; }
    const std::string& text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};

class KeyRecorder final : public KeyWatcher {
public:
    // Past this the recording stops (a replay reads no longer script).
    static constexpr size_t kMaxBytes = size_t{16} << 20;

    explicit KeyRecorder(RecordSink& sink) : sink_(sink) {}
    void Begin(Adapter adapter) override;
    void KeyTaken(Key key, uint64_t wait_ms, bool from_script) override;
    void Idle() override { sink_.Flush(); }
    // Whether keys were left out for the limit.
    bool cut() const { return cut_; }

private:
    void Write(const std::string& text);

    RecordSink& sink_;
    size_t bytes_ = 0;
    bool cut_ = false;
};

// The name MATHDEMO_ADAPTER and {Adapter NAME} give `adapter`.
std::string AdapterName(Adapter adapter);

// The recording of the page's run, kept in memory for its buttons.
RecordText& PageRecording();

} // namespace platform
