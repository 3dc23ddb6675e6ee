// The one-pixel rule between a screen's own pixels (the reference, what its
// PNG shows) and its vector picture rasterized at the same resolution: every
// ink pixel of the one has ink within one pixel (its 3x3 neighbourhood) in the
// other, both ways round. Ink is whatever differs from the background colour;
// with InkMatch::SameColour the ink nearby must also be of the same colour.
//
// Text screens are drawn in another font than the screen's, so for them the
// rule holds per cell: a cell has ink in both or in neither, its ink is of the
// cell's foreground colour, and the rest of it is of its background colour.
#pragma once

#include "platform/console/textscreen.h"
#include "platform/export/screenraster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace exporttest {

enum class InkMatch { SameColour, AnyInk };

struct FidelityReport {
    int64_t reference_ink = 0; // ink pixels (graphics) or cells with ink (text)
    int64_t vector_ink = 0;
    int64_t missing_in_vector = 0;     // reference ink without vector ink near it
    int64_t extra_in_vector = 0;       // vector ink without reference ink near it
    int64_t wrong_colour = 0;          // text: cell pixels of neither of the cell's colours
    std::vector<std::string> examples; // the first few faults, "x,y: what"
    bool ok() const { return missing_in_vector == 0 && extra_in_vector == 0 && wrong_colour == 0; }
    std::string Summary() const;
};

// Channels within `tolerance` count as equal (readers round colours).
FidelityReport CompareWithinOnePixel(const platform::RgbPicture& reference, const platform::RgbPicture& vector,
                                     platform::Rgb background, InkMatch match, int tolerance = 2);

FidelityReport CompareTextCells(const platform::RgbPicture& reference, const platform::RgbPicture& vector,
                                const platform::TextScreen& text, platform::PaletteChoice palette, int tolerance = 2);

// The per-cell rule where the cells' colours are not known (a text screen
// read back from its PNG): each cell of the vector picture shows only colours
// that the cell shows in the reference, and has ink (two colours) where the
// reference has.
FidelityReport CompareCellColours(const platform::RgbPicture& reference, const platform::RgbPicture& vector,
                                  int tolerance = 2);

} // namespace exporttest
