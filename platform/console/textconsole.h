// The text console of one machine: writing CP437 text to its text screen,
// reading keys and typed lines, and the program's pending I/O code. It is the
// mathcore::TextInput and TextOutput of the real number conversions; while
// the pending I/O code is nonzero, console reads and writes do nothing.
#pragma once

#include "mathcore/textio.h"
#include "platform/console/textscreen.h"
#include "platform/keys/key.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the console needs of the machine it belongs to: the keyboard, the
// bell, the program's standard output, and a word when the screen changed.
// The machine shows its screen before it waits for a key.
class ConsolePort {
public:
    virtual Key WaitKey() = 0;
    virtual bool KeyAvailable() = 0;
    virtual void Bell() = 0;
    virtual void StandardOutput(std::string_view utf8) = 0;
    virtual void ScreenChanged() = 0;

protected:
    ~ConsolePort() = default;
};

class TextConsole final : public mathcore::TextInput, public mathcore::TextOutput {
public:
    TextConsole(TextScreen& screen, ConsolePort& port) : screen_(screen), port_(port) {}

    // TextInput: the typed line buffer. An empty buffer is filled by reading a
    // line from the keyboard with echo; the buffer then holds the line and CR LF.
    int PeekChar() override;
    void SkipChar() override;
    // TextOutput: writes CP437 text at the cursor.
    void Put(std::string_view text) override { Write(text); }

    // Writes CP437 bytes at the cursor; code 7 sounds the bell without moving it.
    void Write(std::string_view text);
    // Bytes for the program's standard output: written at the cursor whatever the
    // pending I/O code, and passed on to the host as UTF-8 with plain line ends.
    void StandardOutput(std::string_view text);

    // One key code; an extended key gives 0 now and its scan code at the next call.
    uint8_t ReadKey();
    bool KeyPressed();

    // The rest of the buffered line, or a new typed line, without its line end.
    std::string ReadLn();

    // Longest typed line; further keys are ignored until Enter or Backspace.
    static constexpr size_t kMaxLine = 127;
    // Tab stops of the echo: columns 1, 9, 17, ...
    static constexpr int kTabWidth = 8;

private:
    // Where the echo of one typed character began, for Backspace.
    struct EchoStart {
        int column;
        int row;
        unsigned scrolls; // the screen's scroll count then
    };

    void ReadTypedLine();
    void EraseLastTyped();

    TextScreen& screen_;
    ConsolePort& port_;
    std::string line_;
    size_t line_pos_ = 0;
    std::vector<EchoStart> echo_starts_; // one per character of the line being typed
    std::optional<uint8_t> pending_scan_;
};

} // namespace platform
