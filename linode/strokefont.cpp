// The stroke font of the plot unit and PlotText. Each glyph is a string of
// stroke bytes on a 6 x 6 grid: the byte '?' lifts or lowers the pen, any other
// byte b is a step of m = (b - 32) mod 8 + 1 units in direction q = (b - 32) div 8
// (0 down, then clockwise in eighths: down left, left, up left, up, up right,
// right, down right). Every glyph starts at (0, 0) with the pen up and ends at
// (6, 0) with the pen up.
//
// The table is written in a readable notation and encoded at compile time: "P"
// is the pen byte, two digits "qm" a step of m units in direction q.
#include "linode/strokefont.h"

#include "linode/plot.h"

#include <cmath>
#include <string_view>

namespace linode {

namespace {

struct GlyphSource {
    int code;
    const char* strokes;
};

// Codes 25 to 31 hold the German letters, 32 to 126 printable ASCII.
constexpr GlyphSource kGlyphSources[kGlyphCount] = {
    {25, "P 45 51 62 71 05 P 21 33 P 64 P 34 P 01 P 64 P 41 P 72 05"},   // Ä
    {26, "63 P 51 44 31 22 11 04 71 62 P 33 43 P 41 P 64 P 01 P 72 04"}, // Ö
    {27, "46 P 05 71 62 51 45 P 23 P 41 P 62 P 01 P 73 03"},             // Ü
    {28, "64 P 43 31 22 11 02 71 62 51 43 P 31 P 41 P 22 P 01 P 75"},    // ä
    {29, "63 P 51 42 31 22 11 02 71 62 P 32 43 P 41 P 62 P 01 P 73 02"}, // ö
    {30, "44 P 03 71 62 51 P 43 P 04 P 33 42 P 41 P 62 P 01 P 73 02"},   // ü
    {31, "P 45 51 61 71 01 11 61 71 01 11 21 P 64"},                     // ß
    {32, "66"},                                                          // blank
    {33, "52 44 P 04 P 01 P 01 P 64"},                                   // !
    {34, "43 51 P 51 41 P 61 P 01 11 P 74"},                             // double quote
    {35, "61 P 46 P 62 P 06 P 51 41 P 24 P 42 P 64 P 72 02"},            // #
    {36, "41 P 63 51 31 22 31 51 63 P 31 21 P 06 P 64"},                 // $
    {37, "P 41 54 41 P 12 P 22 42 62 02 P 02 P 02 62 42 22 P 72 62"},    // %
    {38, "62 52 P 12 21 31 41 52 41 31 11 01 74 P 62"},                  // &
    {39, "43 51 P 51 41 P 74 02"},                                       // '
    {40, "63 P 32 42 52 P 73 03"},                                       // (
    {41, "61 P 52 42 32 P 75 01"},                                       // )
    {42, "52 P 42 P 11 P 62 P 41 P 12 P 42 P 72 P 72 61"},               // asterisk
    {43, "43 P 64 P 32 P 04 P 71 63"},                                   // +
    {44, "71 P 51 41 21 01 61 P 64"},                                    // ,
    {45, "43 P 64 P 72 01"},                                             // -
    {46, "62 P 41 21 01 61 P 64"},                                       // .
    {47, "P 41 54 41 P 72 04"},                                          // /
    {48, "41 P 44 51 62 71 04 11 22 31 54 P 72 03"},                     // 0
    {49, "44 51 P 51 06 21 62 P 63"},                                    // 1
    {50, "45 P 51 62 71 01 11 21 12 01 64 P 62"},                        // 2
    {51, "P 63 51 41 31 22 53 24 P 76"},                                 // 3
    {52, "63 P 46 13 01 64 P 72"},                                       // 4
    {53, "41 P 71 62 51 42 31 23 42 64 P 72 04"},                        // 5
    {54, "43 P 63 71 01 11 22 31 44 51 63 P 72 04"},                     // 6
    {55, "P 54 42 24 P 76"},                                             // 7
    {56, "61 P 62 51 41 31 22 31 41 51 62 71 01 11 22 11 01 71 P 65"},   // 8
    {57, "P 63 51 44 31 22 11 01 71 63 P 72 01"},                        // 9
    {58, "52 P 21 01 61 41 P 42 P 21 01 61 41 P 74"},                    // :
    {59, "71 P 51 42 21 01 61 P 43 P 21 01 61 41 P 74"},                 // ;
    {60, "63 P 33 53 P 73 03"},                                          // <
    {61, "54 P 24 P 02 P 64 P 72"},                                      // =
    {62, "61 P 53 33 P 75 01"},                                          // >
    {63, "45 P 51 62 71 12 01 P 01 P 01 P 64"},                          // ?
    {64, "61 52 P 42 22 02 62 51 42 31 22 11 03 72 62 P 62"},            // commercial at
    {65, "P 45 51 62 71 05 P 21 33 P 64 P 72 01"},                       // A
    {66, "P 63 51 41 31 22 62 51 41 31 23 P 61 P 06 P 65"},              // B
    {67, "54 41 P 31 22 11 04 71 62 51 P 71 61"},                        // C
    {68, "P 63 51 44 31 23 P 61 P 06 P 65"},                             // D
    {69, "P 46 64 P 02 11 P 23 P 03 P 64 P 62"},                         // E
    {70, "P 46 64 P 02 11 P 23 P 73 63"},                                // F
    {71, "54 42 P 23 11 04 71 62 51 42 22 P 73 61"},                     // G
    {72, "P 46 P 03 P 64 P 43 P 06 P 62"},                               // H
    {73, "61 P 61 46 21 62 21 06 61 P 63"},                              // I
    {74, "41 P 71 61 51 45 21 62 P 72 04"},                              // J
    {75, "P 46 P 64 P 14 51 73 P 62"},                                   // K
    {76, "46 P 06 64 P 62"},                                             // L
    {77, "P 46 72 52 06 P 62"},                                          // M
    {78, "P 46 74 P 44 P 06 P 62"},                                      // N
    {79, "63 P 51 44 31 22 11 04 71 62 P 63"},                           // O
    {80, "61 P 46 21 63 71 01 11 22 P 73 62"},                           // P
    {81, "63 P 51 44 31 22 11 04 71 62 P 41 P 71 P 62"},                 // Q
    {82, "P 46 63 71 01 11 23 61 73 P 62"},                              // R
    {83, "41 P 71 62 51 41 31 22 31 41 51 62 71 P 72 03"},               // S
    {84, "46 P 64 P 22 P 06 P 64"},                                      // T
    {85, "46 P 05 71 62 51 45 P 72 04"},                                 // U
    {86, "46 P 04 72 52 44 P 72 04"},                                    // V
    {87, "46 P 06 52 72 46 P 72 04"},                                    // W
    {88, "P 41 54 41 P 24 P 01 74 01 P 62"},                             // X
    {89, "62 P 43 32 41 P 64 P 01 12 03 P 64"},                          // Y
    {90, "46 P 64 01 14 01 64 P 62"},                                    // Z
    {91, "44 52 P 21 06 61 P 64"},                                       // [
    {92, "46 P 01 74 01 P 62"},                                          // backslash
    {93, "62 P 61 46 21 P 02 74"},                                       // ]
    {94, "44 P 52 72 P 72 02"},                                          // ^
    {95, "11 P 66 P 51"},                                                // low line
    {96, "45 51 P 72 P 73 01"},                                          // grave accent
    {97, "63 51 P 11 22 31 42 51 62 71 P 41 P 04 P 62"},                 // a
    {98, "41 P 71 62 51 42 31 22 11 P 43 P 06 P 66"},                    // b
    {99, "61 53 P 31 22 11 02 71 62 51 P 71 61"},                        // c
    {100, "63 51 P 11 22 31 42 51 62 71 P 43 P 06 P 62"},                // d
    {101, "42 P 64 41 31 22 11 02 71 62 51 P 71 61"},                    // e
    {102, "43 P 62 P 52 P 31 21 11 07 P 52 63"},                         // f
    {103, "01 P 71 62 51 45 01 31 22 11 02 71 62 51 P 71 61"},           // g
    {104, "P 46 P 03 P 51 62 71 03 P 62"},                               // h
    {105, "45 51 P 01 P 11 P 61 04 61 51 P 71 62"},                      // i
    {106, "71 P 71 51 45 22 P 52 P 01 P 73 02"},                         // j
    {107, "46 P 06 54 12 72 P 62"},                                      // k
    {108, "45 51 P 06 61 51 P 71 62"},                                   // l
    {109, "P 44 01 51 61 04 P 43 P 51 61 04 P 62"},                      // m
    {110, "P 44 01 51 62 71 03 P 62"},                                   // n
    {111, "63 P 51 42 31 22 11 02 71 62 P 63"},                          // o
    {112, "02 P 46 01 51 62 71 02 11 22 31 P 71 65"},                    // p
    {113, "63 51 P 11 22 31 42 51 62 71 41 06 P 52"},                    // q
    {114, "P 44 01 51 62 71 P 72 01"},                                   // r
    {115, "41 P 71 62 51 31 22 31 51 62 71 P 72 01"},                    // s
    {116, "44 P 62 P 41 31 P 06 61 51 P 71 62"},                         // t
    {117, "44 P 03 71 62 51 P 43 P 04 P 62"},                            // u
    {118, "44 P 02 72 52 42 P 72 02"},                                   // v
    {119, "44 P 04 52 72 44 P 72 02"},                                   // w
    {120, "P 54 P 24 P 74 P 62"},                                        // x
    {121, "01 P 71 62 51 45 P 24 P 03 71 62 51 P 71 61"},                // y
    {122, "44 P 64 14 64 P 62"},                                         // z
    {123, "44 52 P 11 02 21 61 02 71 P 64"},                             // {
    {124, "44 52 P 06 P 64"},                                            // vertical bar
    {125, "44 52 P 71 02 61 21 02 11 P 64"},                             // }
    {126, "44 51 P 51 71 51 P 72 04"},                                   // ~
};

constexpr Glyph Encode(std::string_view notation) {
    Glyph glyph{};
    for (size_t i = 0; i < notation.size(); ++i) {
        if (notation[i] == ' ')
            continue;
        char byte = kPenByte;
        if (notation[i] != 'P') {
            const int q = notation[i] - '0';
            const int m = notation[i + 1] - '0';
            byte = char(32 + 8 * q + (m - 1));
            ++i;
        }
        glyph.bytes[glyph.count++] = byte;
    }
    return glyph;
}

constexpr std::array<Glyph, kGlyphCount> EncodeTable() {
    std::array<Glyph, kGlyphCount> table{};
    for (int i = 0; i < kGlyphCount; ++i)
        table[i] = Encode(kGlyphSources[i].strokes);
    return table;
}

constexpr std::array<Glyph, kGlyphCount> kGlyphs = EncodeTable();

// The table in order, every step a valid one (never the pen byte), every glyph
// ending at (6, 0) with the pen up, every drawn point inside -2..7 vertically.
constexpr bool TableIsSound() {
    for (int i = 0; i < kGlyphCount; ++i) {
        if (kGlyphSources[i].code != kFirstGlyph + i)
            return false;
        const Glyph& g = kGlyphs[i];
        int x = 0, y = 0, pen = 0;
        for (int k = 0; k < g.count; ++k) {
            const int b = g.bytes[k];
            if (b == kPenByte) {
                pen = 1 - pen;
                continue;
            }
            if (b < 32 || b > 95)
                return false;
            const int q = (b - 32) / 8, m = (b - 32) % 8 + 1;
            x += kSteps[q] * m;
            y += kSteps[q + 2] * m;
            if (pen == 1 && (x < 0 || x > 6 || y < -2 || y > 7))
                return false;
        }
        if (x != 6 || y != 0 || pen != 0)
            return false;
    }
    return true;
}
static_assert(TableIsSound());

// The glyph codes of the letters outside ASCII, in the order of their codes
// downwards from 31: ß ü ö ä Ü Ö Ä in CP437.
constexpr std::string_view kGermanLetters = "\xE1\x81\x94\x84\x9A\x99\x8E";

} // namespace

const Glyph& GlyphOf(int code) { return kGlyphs[size_t(code - kFirstGlyph)]; }

int GlyphCode(uint8_t ch) {
    if (ch >= 32 && ch <= 126)
        return ch;
    const size_t position = kGermanLetters.find(char(ch));
    return 32 - (position == std::string_view::npos ? 0 : int(position) + 1);
}

void PlotText(std::string_view text, Stored angle, Stored width, Stored height, Stored slant) {
    const auto n = int16_t(text.size());
    const int16_t line_mode = Plot.line_mode;
    Plot.line_mode = 0;
    const Stored px = Plot.world_x, py = Plot.world_y;
    PlotMatrix saved;
    PlotSave(saved);
    PlotTranslate(px, py);
    PlotMove(0, 0);
    PlotScale(width * kSixth, height * kSixth);
    PlotSlant(slant);
    PlotRotate(angle);

    Stored u = 0, v = 0;
    for (const char ch : text) {
        const Glyph& glyph = GlyphOf(GlyphCode(uint8_t(ch)));
        for (int k = 0; k < glyph.count; ++k) {
            const int b = glyph.bytes[k];
            if (b == kPenByte) {
                Plot.line_mode = int16_t(1 - Plot.line_mode);
                continue;
            }
            const int q = (b - 32) / 8, m = (b - 32) % 8 + 1;
            u = u + kSteps[q] * m;
            v = v + kSteps[q + 2] * m;
            PlotLine(u, v);
        }
    }

    PlotRestore(saved);
    Plot.line_mode = line_mode;
    const Stored a = angle * kRadiansPerDegree;
    PlotMove(px + n * width * ExtCos(a), py + n * width * ExtSin(a));
}

} // namespace linode
