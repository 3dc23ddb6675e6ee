// Saving the window's screen to a file. PrtSc (or Ctrl+S) saves it as PNG in
// the screen palette, from the picture the window shows (main thread);
// Shift+PrtSc (or Ctrl+P) as a PDF, by default in the print palette (the
// settings may ask for mono, and for a worksheet's header), which needs the
// display list, so the program's thread writes it at its next host call
// (windowbridge.h). Files are written whole or not at all. Both are named
// PROGRAM-DATE-TIME.png / .pdf and go to the working directory, the folder
// the user started the program from; the window title says for two seconds
// where the file went (TitleNotice), and so does a line on stderr.
#pragma once

#include "platform/graphics/displaylist.h"
#include "platform/host.h"
#include "platform/hosts/paperfile.h"

#include <SDL.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// How long the title names a saved file.
inline constexpr auto kSaveNoticeTime = std::chrono::seconds(2);

// Main thread: the picture shown, as PNG. Gives what the title is to say.
std::string SaveScreenPng(const Picture& shown);

// Program thread: the screen of `picture` (one the host received, with
// `list` its display list) as PDF, in the palette and layout of `paper`.
// Gives what the title is to say.
std::string SaveScreenPdf(const Picture& picture, const DisplayList* list, const PaperChoice& paper);

// The window title with a notice after the program's name, for a while, and
// a mark that stays (a replay's).
class TitleNotice {
public:
    void Show(SDL_Window* window, const std::string& text);
    // The mark after the program's name from now on (none when empty).
    void SetMark(SDL_Window* window, const std::string& mark);
    // Puts the program's name back once the notice's time is up. Gives the
    // milliseconds until then, or -1 when no notice is shown.
    int Tick(SDL_Window* window);

private:
    std::string Plain() const;
    std::optional<std::chrono::steady_clock::time_point> until_;
    std::string mark_;
};

// The earlier of two event-wait timeouts in milliseconds (-1: none).
inline int EarlierTimeout(int a, int b) { return a < 0 ? b : b < 0 ? a : (a < b ? a : b); }

} // namespace platform
