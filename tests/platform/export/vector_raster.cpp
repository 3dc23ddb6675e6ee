// PDF through poppler-glib and SVG through librsvg, both onto a cairo image
// surface with anti-aliasing off.
#include "tests/platform/export/vector_raster.h"

#include "platform/export/pagelayout.h"
#include "platform/export/screenexport.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <poppler.h>

#include <cstring>

namespace exporttest {

namespace {

// After the last test, cairo's and fontconfig's caches go, so that the leak
// checker of the sanitizer builds sees only what was really lost.
class ReleaseCachesAtEnd : public ::testing::Environment {
public:
    // googletest runs this after the last test. cairo_debug_reset_static_data needs all cairo
    // objects to be gone by then. It comes before FcFini because cairo's font caches hold
    // fontconfig objects, which must be let go before fontconfig itself shuts down.
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
// Static initialisation registers the environment before main runs the tests, so no custom main is
// needed. googletest takes ownership of the object, hence no delete here.
[[maybe_unused]] const ::testing::Environment* const kReleaseCachesAtEnd =
    ::testing::AddGlobalTestEnvironment(new ReleaseCachesAtEnd);

// Turns cairo's 32-bit pixels into tightly packed RGB triples. Rows in the surface lie `stride`
// bytes apart, while rows in `out` lie exactly 3 * width bytes apart.
void CopyOut(cairo_surface_t* surface, int width, int height, platform::RgbPicture& out) {
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    out.width = width;
    out.height = height;
    out.rgb.resize(3 * static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel;
            // RGB24 keeps a pixel as a native-endian 32-bit number with red in bits 16 to 23, so
            // it is read as a whole number and shifted. That works on either byte order, where
            // picking single bytes would not.
            std::memcpy(&pixel, data + static_cast<size_t>(y) * stride + 4 * x, 4);
            uint8_t* rgb = out.rgb.data() + 3 * (static_cast<size_t>(y) * width + x);
            rgb[0] = static_cast<uint8_t>(pixel >> 16);
            rgb[1] = static_cast<uint8_t>(pixel >> 8);
            rgb[2] = static_cast<uint8_t>(pixel);
        }
    }
}

// Takes over the error: the text is copied out first, then the GError is freed, so a caller must
// not touch its pointer afterwards. A null error gives a stock text.
std::string Message(GError* error) {
    std::string text = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

// A white image surface and a context on it that draws without anti-aliasing.
struct Canvas {
    Canvas(int width, int height, Smoothing smoothing = Smoothing::Off)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr(cairo_create(surface)) {
        // A new image surface starts zeroed, which is black in RGB24, so the paper has to be
        // painted before anything is drawn.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        if (smoothing == Smoothing::On)
            return; // as screen viewers draw: edges blended
        // cairo keeps separate settings for shapes and for glyphs. This call covers lines and
        // fills; the font options below are needed for text.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
    }
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Must stay declared ahead of `cr`: members are initialised in declaration order, and the
    // context is created from this surface.
    cairo_surface_t* surface;
    cairo_t* cr;
};

} // namespace

int PdfPageCount(std::string_view pdf) {
    GBytes* bytes = g_bytes_new(pdf.data(), pdf.size());
    GError* error = nullptr;
    PopplerDocument* doc = poppler_document_new_from_bytes(bytes, nullptr, &error);
    // g_bytes_new copied the data and the document holds its own reference, so ours can go at
    // once, on success and failure alike.
    g_bytes_unref(bytes);
    if (!doc) {
        // Called for its side effect of freeing the error; the text is dropped.
        Message(error);
        return -1;
    }
    const int pages = poppler_document_get_n_pages(doc);
    g_object_unref(doc);
    return pages;
}

namespace {

// Returns a document the caller must unref, or null after freeing the error. PdfTitle and PdfText
// turn that null into an empty string.
PopplerDocument* OpenPdf(std::string_view pdf) {
    GBytes* bytes = g_bytes_new(pdf.data(), pdf.size());
    GError* error = nullptr;
    PopplerDocument* doc = poppler_document_new_from_bytes(bytes, nullptr, &error);
    g_bytes_unref(bytes);
    if (!doc)
        Message(error);
    return doc;
}

} // namespace

std::string PdfTitle(std::string_view pdf) {
    PopplerDocument* doc = OpenPdf(pdf);
    if (!doc)
        return "";
    // The title is a fresh allocation, or null when the PDF has none, so an empty result can mean
    // an untitled file as well as an unreadable one.
    gchar* title = poppler_document_get_title(doc);
    std::string out = title ? title : "";
    g_free(title);
    g_object_unref(doc);
    return out;
}

std::string PdfText(std::string_view pdf) {
    PopplerDocument* doc = OpenPdf(pdf);
    if (!doc)
        return "";
    std::string out;
    for (int i = 0; i < poppler_document_get_n_pages(doc); ++i) {
        PopplerPage* page = poppler_document_get_page(doc, i);
        gchar* text = poppler_page_get_text(page);
        out += text ? text : "";
        // The form feed follows the last page too: two pages give "a\fb\f", and a page without
        // text still leaves its "\f".
        out += "\f";
        g_free(text);
        g_object_unref(page);
    }
    g_object_unref(doc);
    return out;
}

bool RasterizePdf(std::string_view pdf, int width, int height, platform::RgbPicture& out, std::string& error,
                  PageSize* page_size, Smoothing smoothing) {
    GBytes* bytes = g_bytes_new(pdf.data(), pdf.size());
    GError* gerror = nullptr;
    PopplerDocument* doc = poppler_document_new_from_bytes(bytes, nullptr, &gerror);
    g_bytes_unref(bytes);
    if (!doc) {
        error = "poppler: " + Message(gerror);
        return false;
    }
    // Page numbers count from 0, and this is the sole page drawn. On the failure paths `out` is
    // left as it was.
    PopplerPage* page = poppler_document_get_page(doc, 0);
    if (!page) {
        g_object_unref(doc);
        error = "poppler: no page";
        return false;
    }
    if (page_size)
        poppler_page_get_size(page, &page_size->width_pt, &page_size->height_pt);
    {
        Canvas canvas(width, height, smoothing);
        const platform::PageBox place = platform::PicturePlace();
        const double k = platform::kPointsPerMm;
        // Poppler draws in points, so the place is converted from millimetres and the scale is
        // pixels per point. For 640x350 on a place of 253.333 x 190 mm that is about 0.891 across
        // and 0.650 down.
        cairo_scale(canvas.cr, width / (place.width * k), height / (place.height * k));
        // Issued after the scale, so the shift is in points: the place's corner lands on pixel 0,0
        // and the page margins fall outside the canvas.
        cairo_translate(canvas.cr, -place.x * k, -place.y * k);
        poppler_page_render(page, canvas.cr);
        CopyOut(canvas.surface, width, height, out);
    }
    g_object_unref(page);
    g_object_unref(doc);
    return true;
}

bool RasterizeSvg(std::string_view svg, int width, int height, platform::RgbPicture& out, std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
    if (!handle) {
        error = "librsvg: " + Message(gerror);
        return false;
    }
    // The text layer draws nothing, and is left out: librsvg would lay it out
    // through pango, whose fonts outlive the test.
    static constexpr char kCrisp[] = "* { shape-rendering: crispEdges; } text { display: none; }";
    // The size leaves out the string's terminating zero. The stylesheet has to be set before the
    // document is rendered.
    if (!rsvg_handle_set_stylesheet(handle, reinterpret_cast<const guint8*>(kCrisp), sizeof kCrisp - 1, &gerror)) {
        g_object_unref(handle);
        error = "librsvg: " + Message(gerror);
        return false;
    }
    bool ok = true;
    {
        // The page stretched so that the picture's place fills the canvas.
        Canvas canvas(width, height);
        const platform::PageBox place = platform::PicturePlace();
        const double sx = width / place.width, sy = height / place.height;
        // The viewport below uses sx for both directions and so keeps the page's proportions; this
        // scale then corrects the height. At 640x350, sx is about 2.526 and sy 1.842, so y shrinks
        // by 0.729. At 640x480 the factor is 1.
        cairo_scale(canvas.cr, 1, sy / sx); // a mode whose pixels are not square
        // The negative origin moves the place's corner to 0,0. The size is the whole A4 page at sx
        // pixels per millimetre, larger than the canvas, which cuts off the margins.
        const RsvgRectangle viewport{-place.x * sx, -place.y * sx, platform::kPageWidthMm * sx,
                                     platform::kPageHeightMm * sx};
        if (!rsvg_handle_render_document(handle, canvas.cr, &viewport, &gerror)) {
            error = "librsvg: " + Message(gerror);
            // Recorded instead of returned, so that the handle is still released below.
            ok = false;
        } else {
            CopyOut(canvas.surface, width, height, out);
        }
    }
    g_object_unref(handle);
    return ok;
}

} // namespace exporttest
