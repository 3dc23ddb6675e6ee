// mathdemos-drawicon: draws a program's icons from a picture of its screen
// (a PNG dump of the headless host). A square piece of the screen is shown
// on a rounded dark bezel: as PNG files in the sizes desktops use, shrunk so
// that every output pixel takes the brightest screen pixel it covers (thin
// lines and letters stay visible in small icons), and as a scalable SVG in
// which each screen pixel of the piece is a square of its colour.
//
//     mathdemos-drawicon SCREEN.png X Y SIDE OUTDIR NAME SIZE...
//
// writes OUTDIR/NxN/apps/NAME.png for every SIZE N and OUTDIR/scalable/apps/NAME.svg.
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace drawicon {
namespace {

constexpr int kLargestSize = 1024;
constexpr double kBoost = 4; // a pixel a quarter of whose screen pixels are lit is shown at full strength

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    int Brightness() const { return 3 * r + 6 * g + b; }
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
    bool operator==(const Rgb&) const = default;
};

// The piece of the screen, row by row.
struct Piece {
    int side = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * side + x]; }
};

bool ReadPiece(const std::string& path, int x0, int y0, int side, Piece& piece, std::string& error) {
    cairo_surface_t* screen = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(screen) != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(cairo_surface_status(screen));
        cairo_surface_destroy(screen);
        return false;
    }
    const int width = cairo_image_surface_get_width(screen), height = cairo_image_surface_get_height(screen);
    if (side <= 0 || x0 < 0 || y0 < 0 || x0 + side > width || y0 + side > height) {
        error =
            path + ": the piece lies outside the " + std::to_string(width) + "x" + std::to_string(height) + " screen";
        cairo_surface_destroy(screen);
        return false;
    }
    cairo_surface_flush(screen);
    const unsigned char* data = cairo_image_surface_get_data(screen);
    const int stride = cairo_image_surface_get_stride(screen);
    piece.side = side;
    piece.pixels.clear();
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x) {
            uint32_t argb;
            std::memcpy(&argb, data + static_cast<ptrdiff_t>(y) * stride + x * 4, 4);
            piece.pixels.push_back(
                Rgb{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)});
        }
    cairo_surface_destroy(screen);
    return true;
}

// The bezel and the screen's place on it, for an icon of `size` units.
struct Layout {
    double size, radius, inset;
};
Layout LayoutFor(double size) { return {size, size / 8, std::max(1.0, size / 16)}; }

void RoundedSquare(cairo_t* cr, double x, double y, double side, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + side - radius, y + radius, radius, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + side - radius, y + side - radius, radius, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + radius, y + side - radius, radius, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + radius, y + radius, radius, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void Bezel(cairo_t* cr, const Layout& l) {
    RoundedSquare(cr, 0, 0, l.size, l.radius);
    cairo_set_source_rgb(cr, 0.34, 0.34, 0.36);
    cairo_fill(cr);
    cairo_rectangle(cr, l.inset, l.inset, l.size - 2 * l.inset, l.size - 2 * l.inset);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
}

bool Finish(cairo_surface_t* surface, const std::string& what, std::string& error) {
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = what + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool WritePng(const Piece& piece, int size, const std::string& path, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const Layout l = LayoutFor(size);
    Bezel(cr, l);
    cairo_destroy(cr);
    // The screen's pixels, shrunk to the inner square: each output pixel has
    // the colour of the brightest screen pixel it covers, dimmed by how few of
    // them are lit, so that a thin line stays visible and text stays grey.
    const int inset = static_cast<int>(l.inset), inner = size - 2 * inset;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int oy = 0; oy < inner; ++oy)
        for (int ox = 0; ox < inner; ++ox) {
            const int x0 = ox * piece.side / inner, x1 = std::max(x0 + 1, (ox + 1) * piece.side / inner);
            const int y0 = oy * piece.side / inner, y1 = std::max(y0 + 1, (oy + 1) * piece.side / inner);
            Rgb best;
            int lit = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const Rgb p = piece.At(x, y);
                    lit += p.Brightness() > 0;
                    if (p.Brightness() > best.Brightness())
                        best = p;
                }
            const double intensity = std::min(1.0, std::sqrt(kBoost * lit / ((x1 - x0) * (y1 - y0))));
            const auto channel = [&](uint8_t c) { return static_cast<uint32_t>(c * intensity + 0.5); };
            const uint32_t argb = 0xFF000000u | channel(best.r) << 16 | channel(best.g) << 8 | channel(best.b);
            std::memcpy(data + static_cast<ptrdiff_t>(oy + inset) * stride + (ox + inset) * 4, &argb, 4);
        }
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

// Every lit screen pixel as a square, runs of one colour in a row as one
// rectangle, all rectangles of one colour as one path.
bool WriteSvg(const Piece& piece, const std::string& path, std::string& error) {
    // One unit a screen pixel, so that the path data has whole numbers only.
    const int inset = std::max(1, piece.side / 14);
    const double size = piece.side + 2 * inset;
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), size, size);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_t* cr = cairo_create(surface);
    const Layout l{size, size / 8, static_cast<double>(inset)};
    Bezel(cr, l);
    constexpr double cell = 1;
    std::map<Rgb, std::vector<std::array<int, 3>>> runs; // colour: {x, y, length}
    for (int y = 0; y < piece.side; ++y)
        for (int x = 0; x < piece.side;) {
            const Rgb colour = piece.At(x, y);
            int end = x + 1;
            while (end < piece.side && piece.At(end, y) == colour)
                ++end;
            if (colour.Brightness() > 0)
                runs[colour].push_back({x, y, end - x});
            x = end;
        }
    for (const auto& [colour, list] : runs) {
        for (const auto& [x, y, length] : list)
            cairo_rectangle(cr, l.inset + x * cell, l.inset + y * cell, length * cell, cell);
        cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return Finish(surface, path, error);
}

int Main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 7; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > kLargestSize) {
            std::fprintf(stderr, "mathdemos-drawicon: a size from 8 to %d, not '%s'\n", kLargestSize, argv[i]);
            return 2;
        }
        sizes.push_back(size);
    }
    if (argc < 7) {
        std::fprintf(stderr, "usage: mathdemos-drawicon SCREEN.png X Y SIDE OUTDIR NAME SIZE...\n");
        return 2;
    }
    Piece piece;
    std::string error;
    if (!ReadPiece(argv[1], std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), piece, error)) {
        std::fprintf(stderr, "mathdemos-drawicon: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path out = argv[5];
    const std::string name = argv[6];
    bool ok = true;
    for (int size : sizes) {
        const auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        ok = ok && WritePng(piece, size, (dir / (name + ".png")).string(), error);
    }
    std::filesystem::create_directories(out / "scalable/apps");
    ok = ok && WriteSvg(piece, (out / "scalable/apps" / (name + ".svg")).string(), error);
    if (!ok) {
        std::fprintf(stderr, "mathdemos-drawicon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace
} // namespace drawicon

int main(int argc, char** argv) { return drawicon::Main(argc, argv); }
