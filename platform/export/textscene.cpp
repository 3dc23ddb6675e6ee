// The 8x16 font's glyphs as merged rectangles.
#include "platform/export/textscene.h"

#include "platform/console/cp437.h"
#include "platform/console/textrender.h"
#include "platform/export/rectmerger.h"
#include "platform/fonts/bitmapfont.h"

#include <algorithm>

namespace platform {

namespace {

// Glyphs of cells, each in one of a few colours, as one fill per colour.
class GlyphInk {
public:
    GlyphInk(int columns, int rows)
        : width_(columns * kCellWidth), height_(rows * kCellHeight), ink_(static_cast<size_t>(width_) * height_, 0) {}

    // Cell (column, row) from 0 shows CP437 `code` in `colour`.
    void Cell(int column, int row, uint8_t code, Rgb colour) {
        // The index is 1-based, so that 0 in `ink_` stays free for pixels no glyph has set.
        const uint8_t index = ColourIndex(colour);
        const uint8_t* glyph = fonts::kCp437Font8x16[code];
        for (int y = 0; y < kCellHeight; ++y) {
            // The start of scan line y within the cell: on a 640 pixel wide grid, cell (2, 1)
            // begins at byte 16 * 640 + 2 * 8 = 10256.
            uint8_t* line = ink_.data() + static_cast<size_t>(row * kCellHeight + y) * width_ + column * kCellWidth;
            // Bit 7 is the leftmost pixel, so a glyph byte of 0xC0 colours x 0 and 1. Clear bits
            // leave the pixel as it was.
            for (int x = 0; x < kCellWidth; ++x)
                if (glyph[y] & (0x80 >> x))
                    line[x] = index;
        }
    }

    // Cuts each scan line into runs of one colour, has RectMerger join them into boxes, and
    // appends these to the scene as one fill per colour.
    void AddTo(Scene& scene) const {
        RectMerger merger;
        for (int y = 0; y < height_; ++y) {
            const uint8_t* line = ink_.data() + static_cast<size_t>(y) * width_;
            for (int x = 0; x < width_;) {
                int end = x;
                // Runs are found by pixel value alone, so they cross cell borders. `end` is
                // inclusive: 0 0 3 3 3 0 gives the run 2 to 4 of colour 3.
                while (end + 1 < width_ && line[end + 1] == line[x])
                    ++end;
                if (line[x] != 0)
                    merger.Run(y, x, end, line[x]);
                x = end + 1;
            }
        }
        auto boxes = merger.Finish();
        // Sorting by colour index brings the boxes of a colour together, which the loop below
        // needs to open just one fill for it.
        std::stable_sort(boxes.begin(), boxes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        // No box has index 0, since blank runs are skipped, so the first box opens a new fill and
        // never extends one already in the scene.
        uint8_t current = 0;
        for (const auto& [box, index] : boxes) {
            if (index != current) {
                scene.fills.push_back(SceneFill{colours_[index - 1], {}, {}});
                current = index;
            }
            SceneFill& fill = scene.fills.back();
            const double x1 = static_cast<double>(box.x1), y1 = static_cast<double>(box.y1);
            // Box corners are inclusive pixels while the path needs outer edges: pixels 8 to 15
            // become the span 8 to 16.
            const double x2 = static_cast<double>(box.x2 + 1), y2 = static_cast<double>(box.y2 + 1);
            fill.points.insert(fill.points.end(), {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
            // Each rectangle closes with the point count so far: 4, 8, 12 and so on.
            fill.ends.push_back(static_cast<uint32_t>(fill.points.size()));
        }
    }

private:
    // Finds the colour's index or appends the colour. Indices follow first use and must not change
    // later, because `ink_` already holds them.
    uint8_t ColourIndex(Rgb colour) {
        const auto found = std::find(colours_.begin(), colours_.end(), colour);
        if (found != colours_.end())
            return static_cast<uint8_t>(found - colours_.begin() + 1);
        colours_.push_back(colour);
        return static_cast<uint8_t>(colours_.size());
    }

    int width_, height_;
    std::vector<uint8_t> ink_; // colour index + 1 of each pixel, 0 for none
    std::vector<Rgb> colours_;
};

// The label of a row of characters (UTF-8 of CP437 codes, blanks for hidden
// cells), from its first to its last character; none for a blank row.
void AddRowLabel(Scene& scene, const std::vector<char32_t>& row, int row_index) {
    const auto first = std::find_if(row.begin(), row.end(), [](char32_t c) { return c != U' '; });
    if (first == row.end())
        return;
    // base() of the reverse iterator stands one past the last character. For two blanks, "AB" and
    // a blank, first is 2 and last is 4, giving x 16 and length 16.
    const auto last = std::find_if(row.rbegin(), row.rend(), [](char32_t c) { return c != U' '; }).base();
    SceneLabel label;
    for (auto c = first; c != last; ++c)
        AppendUtf8(label.text, *c);
    label.x = static_cast<double>((first - row.begin()) * kCellWidth);
    label.y = static_cast<double>(row_index * kCellHeight);
    label.length = static_cast<double>((last - first) * kCellWidth);
    label.height = kCellHeight;
    scene.labels.push_back(std::move(label));
}

} // namespace

Scene TextScreenScene(const TextScreen& text, PaletteChoice palette) {
    Scene scene;
    scene.width = kTextColumns * kCellWidth;
    scene.height = kTextRows * kCellHeight;
    // Cells with this background get no rectangle below, as the scene's own background already
    // shows there.
    scene.background = TextCellColours(palette, kStartupAttribute).background;
    // Backgrounds other than the screen's, one rectangle a run of cells.
    for (int row = 1; row <= kTextRows; ++row) {
        for (int column = 1; column <= kTextColumns;) {
            const Rgb bg = TextCellColours(palette, text.At(column, row).attr).background;
            int end = column;
            // Colours are compared, not attributes, so cells that differ only in their foreground
            // share a rectangle.
            while (end < kTextColumns && TextCellColours(palette, text.At(end + 1, row).attr).background == bg)
                ++end;
            if (!(bg == scene.background)) {
                // A run of the same colour as the last fill joins it. A colour that returns after
                // another one starts a further fill.
                if (scene.fills.empty() || !(scene.fills.back().colour == bg))
                    scene.fills.push_back(SceneFill{bg, {}, {}});
                SceneFill& fill = scene.fills.back();
                // Cells count from 1 and `end` is inclusive: columns 3 to 5 span x 16 to 40.
                const double x1 = (column - 1) * kCellWidth, x2 = end * kCellWidth;
                const double y1 = (row - 1) * kCellHeight, y2 = row * kCellHeight;
                fill.points.insert(fill.points.end(), {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
                fill.ends.push_back(static_cast<uint32_t>(fill.points.size()));
            }
            column = end + 1;
        }
    }
    GlyphInk ink(kTextColumns, kTextRows);
    for (int row = 1; row <= kTextRows; ++row) {
        std::vector<char32_t> characters;
        for (int column = 1; column <= kTextColumns; ++column) {
            const Cell cell = text.At(column, row);
            const CellColours colours = TextCellColours(palette, cell.attr);
            char32_t cp = Cp437ToCodePoint(cell.ch);
            // Characters that would show nothing become blanks in the label and put no ink down,
            // so hidden text does not reach the scene.
            if (cp == 0 || cp == U'\u00A0' || colours.foreground == colours.background)
                cp = U' ';
            else
                ink.Cell(column - 1, row - 1, cell.ch, colours.foreground);
            characters.push_back(cp);
        }
        AddRowLabel(scene, characters, row - 1);
    }
    // The glyph fills go in after all backgrounds, so they stand behind them in the list.
    ink.AddTo(scene);
    return scene;
}

Scene TextLineScene(std::string_view utf8, Rgb ink_colour, Rgb paper) {
    std::vector<uint8_t> codes;
    std::vector<char32_t> characters;
    for (size_t at = 0; at < utf8.size();) {
        const auto decoded = DecodeUtf8(utf8.substr(at));
        // A byte that does not decode counts as '?' and is stepped over singly, so the loop
        // advances on broken input too.
        const char32_t cp = decoded && decoded->length > 0 ? decoded->cp : U'?';
        at += decoded && decoded->length > 0 ? decoded->length : 1;
        const uint8_t code = CodePointToCp437(cp).value_or('?');
        codes.push_back(code);
        characters.push_back(Cp437ToCodePoint(code));
    }
    Scene scene;
    // Empty text still yields a scene one cell wide, with no fills and no label.
    scene.width = std::max<int>(1, static_cast<int>(codes.size())) * kCellWidth;
    scene.height = kCellHeight;
    scene.background = paper;
    GlyphInk ink(static_cast<int>(std::max<size_t>(1, codes.size())), 1);
    for (size_t i = 0; i < codes.size(); ++i)
        ink.Cell(static_cast<int>(i), 0, codes[i], ink_colour);
    ink.AddTo(scene);
    AddRowLabel(scene, characters, 0);
    return scene;
}

} // namespace platform
