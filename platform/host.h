// The one interface every host implements.
//
// The emulated PC (text screen, graphics surface, keyboard queue, speaker, clock)
// lives in plain memory inside `platform`; a host only shows pictures, delivers
// keys, keeps time and makes sound. Every wait of a program (a key, a delay, a
// line of input) ends in exactly one host call, so that a host can serve it in
// its own way: block on a condition variable (window), read the terminal
// (terminal), take the next key of a script and advance a virtual clock
// (headless), or yield to the browser (web).
//
// All calls come from the program's thread. A host never keeps the pointers of a
// Picture beyond the call; it copies what it needs (hosts/ownedpicture.h keeps
// a copy up to date from the changed rows; hosts/colourtable.h gives colours).
#pragma once

#include "platform/keys/key.h"
#include "platform/rowset.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class DisplayList;
class TextScreen;
struct Figure;

// Which of its two screens the PC shows: the text screen or the framebuffer.
enum class VideoMode { Text, Graphics };

// What the screen shows at this moment. In text mode `pixels` is the 80x25 text
// screen rendered with the 8x16 font (640x400, no cursor drawn); in graphics mode
// `pixels` is the framebuffer at the mode's resolution. Pixels are indices into
// `palette`, which names the standard colour (0..15) each index shows; a
// monochrome mode shows any nonzero index lit. `text` always points at the text
// screen's cells, also while graphics is shown. `pixels` is null when the host
// said it does not want them (WantsPixels). Every picture is meant to be shown at 4:3.
//
// In graphics mode `display_list` is what the framebuffer's pixels were drawn
// from, for a vector picture of the screen (platform/export); null in text
// mode. Unlike the other pointers, a host may keep it until its next Present
// and read it, on the program's thread, while the program waits in one of
// its calls (WaitKey, KeyAvailable, Delay, Finish): the machine presents before
// every wait, so the list is then the one of the last picture, unchanged.
struct Picture {
    VideoMode mode = VideoMode::Text;
    int width = 0;
    int height = 0;
    const uint8_t* pixels = nullptr; // width * height bytes, row by row, top first
    bool monochrome = false;
    std::array<uint8_t, 16> palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const TextScreen* text = nullptr;
    const DisplayList* display_list = nullptr;
    // In graphics mode what the program said about its figure
    // (platform/graphics/figure.h), kept like the display list; null when it
    // said nothing since the mode was opened.
    const Figure* figure = nullptr;
    int cursor_column = 1; // 1-based cell of the text cursor
    int cursor_row = 1;
    bool cursor_visible = true;
    // The rows of `pixels` that differ from the previous picture this host
    // received, whether that one carried pixels or not: every row for the first
    // picture and after a change of mode, size, palette or monochrome. A row
    // counts as changed when it was written, even with the colours it had. It
    // may be empty when only the cursor or the text cells behind the graphics
    // changed.
    RowSet changed_rows;
};

// What a host shows of a replayed key script (platform/keypath.h): nothing
// (the keyboard is the class's), a replay that runs by itself, or one that
// goes on a step at each press of the teacher's key.
enum class ReplayMark { Off, Playing, Stepping };

// How a program run ended, handed to the host once at the end.
struct RunEnd {
    int exit_code = 0;
    bool runtime_error = false; // ended by a fatal runtime error
    std::string message;        // the runtime error line, without line end; empty otherwise
};

class Host {
public:
    virtual ~Host() = default;

    // Whether this host can show the graphics surface (the terminal cannot).
    virtual bool HasGraphics() const = 0;

    // The screen changed; show it when convenient. Called at every wait and now
    // and then while a program draws or writes without waiting, but only when
    // the picture differs from the previous one this host received (or when
    // the host now wants pixels and that one came without them).
    virtual void Present(const Picture& picture) = 0;

    // Whether the next Present needs the rendered pixels. A host that shows only
    // the text cells, or looks at pictures only now and then, saves the rendering.
    virtual bool WantsPixels() { return true; }

    // Whether the last picture, the one Finish gets, needs its pixels. A host
    // that keeps no screen from the end of a run saves the rendering.
    virtual bool WantsLastPixels() { return true; }

    // Blocks until a key is there and returns it. A host that can deliver no
    // more keys (script exhausted, window closed) throws RunAborted.
    virtual Key WaitKey() = 0;

    // Whether a key is waiting. Programs call this only in loops that wait for a
    // key, so a host may use a false answer to sleep briefly instead of spinning,
    // and may end the run (RunAborted) when no key can ever come.
    virtual bool KeyAvailable() = 0;

    // Waits `ms` milliseconds on the host's clock; keys typed meanwhile stay queued.
    virtual void Delay(int ms) = 0;

    // Waits until a key is typed or `ms` milliseconds (-1: no limit) have
    // passed on the host's clock, and gives whether a key is waiting. The
    // machine's replay of a key script waits here for the time of its next
    // key while it watches for the teacher's keys. A host whose keys do not
    // come in real time says at once.
    virtual bool WaitForKey(int ms) {
        (void)ms;
        return KeyAvailable();
    }
    // Whether the host's clock is the wall clock; the headless host's is
    // virtual (a Delay takes no time), so a replay on it is always at its pace.
    virtual bool RealTime() const { return true; }

    // A {Snap} of the replayed script, now that the program waits for a key:
    // the screen of the last picture. Only a host that TakesSnapshots keeps
    // one; the machine then sends the pictures with their pixels while a
    // snapshot is ahead.
    virtual void Snapshot() {}
    virtual bool TakesSnapshots() const { return false; }

    // Shows whether a key script is being replayed (a mark in the window's or
    // terminal's title, on the page).
    virtual void ShowReplay(ReplayMark mark) { (void)mark; }

    // The speaker: a square wave of `hz` until NoSound; Bell is the console bell.
    virtual void Sound(int hz) = 0;
    virtual void NoSound() = 0;
    virtual void Bell() = 0;

    // The program's standard output (runtime error lines, graphics start errors).
    virtual void StandardOutput(std::string_view bytes) = 0;

    // The program has ended; `last` is the final screen (its pixels null when
    // the host said it does not want them, WantsLastPixels). Returns the process exit
    // status (a host may keep the screen up first, for instance after a runtime error).
    virtual int Finish(const Picture& last, const RunEnd& end) = 0;
};

// Thrown by a host when the run cannot go on (key script exhausted, window
// closed, Ctrl+C). RunProgram turns it into the exit status it carries.
struct RunAborted {
    int exit_status;
    std::string reason; // written to stderr when not empty
};

} // namespace platform
