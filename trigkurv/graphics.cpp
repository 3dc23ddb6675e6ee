// Opening the VGA mode, the error box of a missing VGA adapter, and the area
// and text helpers of the modules.
#include "trigkurv/graphics.h"

#include "platform/calls/exit.h"
#include "platform/calls/graphicscalls.h"
#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"
#include "trigkurv/textframe.h"

#include <array>

namespace trigkurv {

// All four stay 0 until OpenVgaGraphics has succeeded, so no position may be computed before that.
int16_t MaxX = 0;
int16_t MaxY = 0;
int16_t CharWidth = 0;
int16_t CharHeight = 0;

namespace {

int16_t GraphDriver = 0;
int16_t GraphMode = 0;

constexpr FrameShape kBox{15, 47};
constexpr FrameLine kEmpty{FrameRow::Text};

constexpr std::array<FrameLine, 12> kVgaErrorBox = {
    FrameLine{FrameRow::Top},
    kEmpty,
    FrameLine{FrameRow::Text, 21, "##########   A C H T U N G   ##########"},
    kEmpty,
    FrameLine{FrameRow::Text, 22, "FEHLER BEIM INITIALISIEREN DER GRAFIK"},
    kEmpty,
    FrameLine{FrameRow::Text, 22, "Dieses Programm ist nur in Verbindung"},
    FrameLine{FrameRow::Text, 36, "mit einem"},
    FrameLine{FrameRow::Text, 21, "VGA-GRAFIKADAPTER  (640x480 Bildpunkte)"},
    FrameLine{FrameRow::Text, 35, "ablauffähig."},
    kEmpty,
    FrameLine{FrameRow::Bottom},
};

// Works in text mode and does not return, so OpenVgaGraphics can go on after its checks without an
// error path.
[[noreturn]] void ShowVgaError() {
    platform::ClrScr();
    platform::GotoXY(1, 7);
    platform::HighVideo();
    WriteFrame(kBox, kVgaErrorBox, LastLineEnd::Written);
    // Parks the cursor in the last cell of the 80x25 screen, away from the box, during the wait
    // for a key.
    platform::GotoXY(80, 25);
    platform::ReadKey();
    platform::ClrScr();
    platform::NormVideo();
    platform::Exit(1);
}

} // namespace

void OpenVgaGraphics() {
    int driver = 0;
    int mode = 0;
    platform::DetectGraph(driver, mode);
    GraphDriver = static_cast<int16_t>(driver);
    GraphMode = static_cast<int16_t>(mode);
    // Both values must match: a VGA adapter detected in another mode is refused too, as the layout
    // needs 640x480.
    if (GraphDriver != platform::VGA || GraphMode != platform::VGAHi)
        ShowVgaError();
    driver = platform::VGA;
    mode = platform::VGAHi;
    platform::InitGraph(driver, mode, "");
    // A detected adapter whose mode still cannot be opened gets the same box:
    // nothing could be drawn without the mode.
    if (platform::GraphResult() != platform::grOk)
        ShowVgaError();
    // Measured only after the mode is open, because size and font belong to it. MaxX and MaxY are
    // the highest coordinates, 639 and 479, not the width and height.
    CharWidth = static_cast<int16_t>(platform::TextWidth("X"));
    CharHeight = static_cast<int16_t>(platform::TextHeight("X"));
    MaxX = static_cast<int16_t>(platform::GetMaxX());
    MaxY = static_cast<int16_t>(platform::GetMaxY());
}

void ClearArea(int x1, int y1, int x2, int y2) {
    // ClearViewPort clears just the current viewport, so the rectangle becomes the viewport for a
    // moment. Setting the full screen afterwards also ends the clipping that DrawCurveStepwise may
    // have left on.
    platform::SetViewPort(x1, y1, x2, y2, platform::ClipOff);
    platform::ClearViewPort();
    platform::SetViewPort(0, 0, MaxX, MaxY, platform::ClipOn);
}

// The conversion turns each umlaut, two bytes in UTF-8, into one character code, so a text takes
// CharWidth pixels per character.
void WriteAt(int x, int y, std::string_view text) { platform::OutTextXY(x, y, platform::Cp437(text)); }

} // namespace trigkurv
