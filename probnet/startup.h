// The start-up shared by probnet and sampleval: registering the built-in display
// drivers and stroked fonts, opening the graphics mode that auto-detection finds,
// the two failure exits, and the title page in the variant of each program.
#pragma once

#include <string_view>

namespace probnet {

// The graphics driver and mode of the program, as InitGraph leaves them: after
// a failed opening, GraphDriver holds the error code.
extern int GraphDriver;
extern int GraphMode;

// Registers the five display drivers and the four stroked fonts in a fixed
// order, then opens the graphics mode. Returns only with graphics open; a
// failed registration or opening ends the program with exit code 1.
void GraphicsStartup();

// Opens the graphics mode with auto-detection. On failure writes
// "Graphics init error: " and the text for the code left in GraphDriver to the
// standard output and ends the program with exit code 1.
void OpenGraphics();

// Writes "<name>: " and the text for the current GraphResult to the standard
// output and ends the program with exit code 1.
[[noreturn]] void ReportGraphicsError(std::string_view name);

enum class TitleVariant {
    ProbabilityPaper,    // probnet: one page, drawn on a cleared screen
    EvaluationWorksheet, // sampleval: the title page and a page on how to end
};

// Draws the title page and waits 5.5 s (no key is read); the sampleval variant
// then shows its second page for 3.5 s. Returns with the last page on the screen
// and the Triplex font selected. Needs an open graphics mode.
void TitleScreen(TitleVariant variant);

} // namespace probnet
