// The one-pixel rule and its per-cell form for text screens.
#include "tests/platform/export/fidelity.h"

#include "platform/console/textrender.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace exporttest {

namespace {

using platform::Rgb;
using platform::RgbPicture;

// Compares a reference picture with the raster of a vector export and gathers the differences in a
// FidelityReport. Each comparison first lets SizesDiffer refuse pictures of unequal size, and the
// pixel loops rely on that, because reading a pixel checks no bounds. CompareWithinOnePixel looks
// at single pixels and forgives a shift by one. The two cell comparisons ask per text cell whether
// there is ink and whether its colours fit, one taking the colours from the screen's attributes,
// the other from the reference picture. Note collects a few examples along the way.
Rgb At(const RgbPicture& p, int x, int y) {
    const uint8_t* c = p.rgb.data() + 3 * (static_cast<size_t>(y) * p.width + x);
    return Rgb{c[0], c[1], c[2]};
}

// Compares channel by channel, with the tolerance itself still counting as near. Nearness does not
// carry over: with a tolerance of 10, greys 0 and 8 are near, and so are 8 and 16, but 0 and 16
// are not.
bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Hex(Rgb c) {
    // Six digits and the closing NUL take seven of the eight bytes.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

void Note(FidelityReport& report, int x, int y, const std::string& what) {
    // Keeps the first eight examples and drops later ones. The counters are raised separately by
    // the callers, so they stay complete.
    if (report.examples.size() < 8)
        report.examples.push_back(std::to_string(x) + "," + std::to_string(y) + ": " + what);
}

// Counts the ink of `from` that has no matching ink within one pixel in `to`.
int64_t Unmatched(const RgbPicture& from, const RgbPicture& to, Rgb background, InkMatch match, int tolerance,
                  int64_t& ink, FidelityReport& report, const char* what) {
    int64_t unmatched = 0;
    for (int y = 0; y < from.height; ++y) {
        for (int x = 0; x < from.width; ++x) {
            const Rgb c = At(from, x, y);
            // Background pixels are not ink and need no partner. What counts as ink therefore
            // depends on the tolerance as well as on the colour.
            if (Near(c, background, tolerance))
                continue;
            ++ink;
            bool found = false;
            // Searches the 3 by 3 block around the pixel and stops at the first match. Ink at 5,5
            // is matched by ink at 6,4, but not by ink at 7,5, which is two pixels away.
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Neighbours outside the picture are skipped, so a pixel in a corner has four
                    // candidates instead of nine.
                    if (nx < 0 || ny < 0 || nx >= to.width || ny >= to.height)
                        continue;
                    const Rgb n = At(to, nx, ny);
                    // SameColour wants a neighbour near the pixel's own colour. Otherwise any
                    // neighbour that is not background will do, whatever its colour.
                    found = match == InkMatch::SameColour ? Near(n, c, tolerance) : !Near(n, background, tolerance);
                }
            }
            if (!found) {
                ++unmatched;
                // Shows what the other picture has at the same place, which is valid because the
                // sizes were found equal beforehand.
                Note(report, x, y, std::string(what) + " " + Hex(c) + ", other " + Hex(At(to, x, y)));
            }
        }
    }
    return unmatched;
}

// The distinct colours of a cell, colours within `tolerance` counted as one.
std::vector<Rgb> ColoursOfCell(const RgbPicture& p, int x0, int y0, int tolerance) {
    std::vector<Rgb> colours;
    for (int y = y0; y < y0 + platform::kCellHeight; ++y)
        for (int x = x0; x < x0 + platform::kCellWidth; ++x) {
            const Rgb c = At(p, x, y);
            bool known = false;
            // Compares with the first pixel seen of each colour, so the result can depend on the
            // order. With a tolerance of 10, greys met as 0, 8, 16 give two colours, but met as 8,
            // 0, 16 just one.
            for (const Rgb& k : colours)
                known |= Near(k, c, tolerance);
            if (!known)
                colours.push_back(c);
        }
    return colours;
}

// A report for pictures that cannot be compared; nothing when both have the
// same size (for a text screen, the text screen's).
std::optional<FidelityReport> SizesDiffer(const RgbPicture& reference, const RgbPicture& vector, bool text_screen) {
    // Checking the reference alone is enough, since the vector raster must have the same size to
    // pass the test below.
    const bool text_size =
        reference.width == platform::kTextPixelWidth && reference.height == platform::kTextPixelHeight;
    if (vector.width == reference.width && vector.height == reference.height && (text_size || !text_screen))
        return std::nullopt;
    FidelityReport report;
    // Set to 1 so that the report is not free of differences although no pixel was compared.
    report.missing_in_vector = 1;
    report.examples.push_back("sizes differ");
    return report;
}

// Counts a text cell with ink in the reference, the vector raster, both or neither.
void CountCell(FidelityReport& report, bool reference_ink, bool vector_ink, int x0, int y0, const std::string& cell) {
    // A bool adds 0 or 1, so for text screens these totals count cells, while
    // CompareWithinOnePixel counts pixels in the same fields.
    report.reference_ink += reference_ink;
    report.vector_ink += vector_ink;
    if (reference_ink && !vector_ink) {
        ++report.missing_in_vector;
        Note(report, x0, y0, cell + " without ink");
    } else if (vector_ink && !reference_ink) {
        ++report.extra_in_vector;
        Note(report, x0, y0, cell + " with extra ink");
    }
}

} // namespace

std::string FidelityReport::Summary() const {
    std::string text = "reference ink " + std::to_string(reference_ink) + ", vector ink " + std::to_string(vector_ink) +
                       ", missing " + std::to_string(missing_in_vector) + ", extra " + std::to_string(extra_in_vector);
    // Left out when zero. CompareWithinOnePixel never sets it, so its summaries do not mention
    // colours.
    if (wrong_colour)
        text += ", wrong colour " + std::to_string(wrong_colour);
    for (const std::string& e : examples)
        text += "\n  " + e;
    return text;
}

// Runs the same search in both directions, as either alone would miss half of the errors: a line
// lacking in the vector raster shows up just in the first pass, a surplus one just in the second.
// Both share one example list, so many missing pixels can use up the eight places before the
// second pass starts.
FidelityReport CompareWithinOnePixel(const RgbPicture& reference, const RgbPicture& vector, Rgb background,
                                     InkMatch match, int tolerance) {
    if (auto differ = SizesDiffer(reference, vector, false))
        return *differ;
    FidelityReport report;
    report.missing_in_vector =
        Unmatched(reference, vector, background, match, tolerance, report.reference_ink, report, "reference ink");
    report.extra_in_vector =
        Unmatched(vector, reference, background, match, tolerance, report.vector_ink, report, "vector ink");
    return report;
}

// Reads nothing but the attribute from the text screen. The character is not looked up, so a cell
// with the wrong glyph passes as long as both pictures have ink there and the colours fit.
FidelityReport CompareTextCells(const RgbPicture& reference, const RgbPicture& vector, const platform::TextScreen& text,
                                platform::PaletteChoice palette, int tolerance) {
    using namespace platform;
    if (auto differ = SizesDiffer(reference, vector, true))
        return *differ;
    FidelityReport report;
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            // Ink is judged against the cell's own background, so a blank cell on blue has none
            // even if the rest of the screen is black.
            const CellColours colours = TextCellColours(palette, text.At(column, row).attr);
            const int x0 = (column - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
            bool reference_ink = false, vector_ink = false;
            for (int y = y0; y < y0 + kCellHeight; ++y) {
                for (int x = x0; x < x0 + kCellWidth; ++x) {
                    reference_ink |= !Near(At(reference, x, y), colours.background, tolerance);
                    const Rgb v = At(vector, x, y);
                    if (Near(v, colours.background, tolerance))
                        continue;
                    // Set before the colour is checked: a pixel in a wrong colour still counts as
                    // ink, so the cell is not reported as empty on top of it.
                    vector_ink = true;
                    // Counts pixels and not cells. Blended edge pixels between the two colours
                    // count too, unless the tolerance covers them.
                    if (!Near(v, colours.foreground, tolerance)) {
                        ++report.wrong_colour;
                        Note(report, x, y,
                             "cell " + std::to_string(column) + "/" + std::to_string(row) + " shows " + Hex(v));
                    }
                }
            }
            CountCell(report, reference_ink, vector_ink, x0, y0,
                      "cell " + std::to_string(column) + "/" + std::to_string(row));
        }
    }
    return report;
}

// Needs no text screen, as the reference picture itself tells which colours a cell may show.
// Position within the cell plays no part, so a shifted or different shape in the same colours is
// not reported.
FidelityReport CompareCellColours(const RgbPicture& reference, const RgbPicture& vector, int tolerance) {
    using namespace platform;
    if (auto differ = SizesDiffer(reference, vector, true))
        return *differ;
    FidelityReport report;
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns; ++column) {
            const int x0 = (column - 1) * kCellWidth, y0 = (row - 1) * kCellHeight;
            const std::vector<Rgb> in_reference = ColoursOfCell(reference, x0, y0, tolerance);
            const std::vector<Rgb> in_vector = ColoursOfCell(vector, x0, y0, tolerance);
            const std::string cell = "cell " + std::to_string(column) + "/" + std::to_string(row);
            // Works in one direction: a colour that the reference lacks is counted once per cell,
            // while a reference colour lacking in the vector raster is not counted as wrong. It
            // shows up below if the cell is left with a single colour.
            for (const Rgb& v : in_vector) {
                bool known = false;
                for (const Rgb& r : in_reference)
                    known |= Near(r, v, tolerance);
                if (!known) {
                    ++report.wrong_colour;
                    Note(report, x0, y0, cell + " shows " + Hex(v));
                }
            }
            // With no known background, ink means a second colour. A cell filled evenly with one
            // colour thus has none, whichever colour it is.
            const bool reference_ink = in_reference.size() > 1, vector_ink = in_vector.size() > 1;
            CountCell(report, reference_ink, vector_ink, x0, y0, cell);
        }
    }
    return report;
}

} // namespace exporttest
