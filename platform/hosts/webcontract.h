// What the page (web/page/) and the web host agree on beside the calls
// themselves: the modifier bits of a key event (KeyModifier, webkeys.h), the
// formats and palettes of mathdemo_export, and the text screen's geometry
// with the cursor's place in its cell. web/core/writecontract.cpp writes
// these values into the page's script when the site is built, so that the
// page never spells them itself.
#pragma once

#include "platform/console/textrender.h"
#include "platform/console/textscreen.h"
#include "platform/hosts/webkeys.h"

namespace platform {

// The first argument of mathdemo_export.
enum class WebExportFormat : int { Pdf = 0, Svg = 1 };
// Its second argument.
enum class WebExportPalette : int { Screen = 0, Print = 1, Mono = 2 };
// Its third: the picture alone on its page, or a worksheet with the program's
// title and a line for name, class and date above it.
enum class WebExportLayout : int { Picture = 0, Worksheet = 1 };

// The text cursor as the page draws it over the canvas: a bar in the bottom
// pixel rows of its cell, as the window shows it.
inline constexpr int kWebCursorHeight = 2;
inline constexpr int kWebCursorTop = kCellHeight - kWebCursorHeight;

} // namespace platform
