// PDF and SVG through cairo's vector surfaces, and what the SVG needs after
// cairo: its size at 4:3 and the blend mode under a name that readers know.
#include "platform/export/sceneexport.h"
#include "platform/export/xmltext.h"

#include "platform/export/cairoscene.h"
#include "platform/export/pagelayout.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <memory>

namespace platform {

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// Draws the scene on a fresh vector surface (transformed by `place`), finishes
// the surface and reports cairo's first failure.
template <class Place>
bool Render(cairo_surface_t* raw, const Scene& scene, Place place, std::string& error) {
    SurfacePtr surface(raw);
    ContextPtr cr(cairo_create(surface.get()));
    place(cr.get());
    DrawScene(cr.get(), scene);
    cairo_status_t status = cairo_status(cr.get());
    cr.reset();
    cairo_surface_finish(surface.get());
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cairo: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}

std::string Millimetres(double mm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3fmm", mm);
    return text;
}

// Sets the value of attribute `name` in the tag text; false when it has none.
bool SetAttribute(std::string& tag, std::string_view name, const std::string& value) {
    std::string key(" ");
    key.append(name).append("=\"");
    const size_t at = tag.find(key);
    if (at == std::string::npos)
        return false;
    const size_t begin = at + key.size(), end = tag.find('"', begin);
    if (end == std::string::npos)
        return false;
    tag.replace(begin, end - begin, value);
    return true;
}

// Cairo gives the root <svg> its size in points, the size of the viewBox; the
// picture is to be shown at 4:3 whatever the mode's pixels, so the size
// becomes that of the picture on the page and the viewBox is stretched to it.
// Cairo's SVG 1.2 writes XOR's blend as comp-op, which no reader knows;
// mix-blend-mode is the same blend in CSS compositing.
bool FinishSvg(std::string& svg, std::string_view title, std::string& error) {
    const size_t open = svg.find("<svg");
    const size_t close = open == std::string::npos ? std::string::npos : svg.find('>', open);
    if (close == std::string::npos) {
        error = "cairo schrieb kein <svg>-Element";
        return false;
    }
    std::string tag = svg.substr(open, close - open);
    const PageBox place = PicturePlace();
    if (!SetAttribute(tag, "width", Millimetres(place.width)) ||
        !SetAttribute(tag, "height", Millimetres(place.height))) {
        error = "cairo schrieb ein <svg>-Element ohne Größe";
        return false;
    }
    const size_t version = tag.find(" version=\"");
    if (version != std::string::npos)
        tag.erase(version, tag.find('"', version + 10) + 1 - version);
    tag += " preserveAspectRatio=\"none\">";
    if (!title.empty())
        tag += "\n<title>" + XmlEscaped(title) + "</title>";
    svg.replace(open, close + 1 - open, tag);
    const std::string from = "comp-op:difference", to = "mix-blend-mode:difference";
    for (size_t at = svg.find(from); at != std::string::npos; at = svg.find(from, at + to.size()))
        svg.replace(at, from.size(), to);
    return true;
}

} // namespace

bool ExportScene(const Scene& scene, ExportFormat format, std::string_view title, std::string& out,
                 std::string& error) {
    out.clear();
    if (format == ExportFormat::Pdf) {
        const PageBox place = PicturePlace();
        cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(AppendBytes, &out, kPageWidthMm * kPointsPerMm,
                                                                   kPageHeightMm * kPointsPerMm);
        const std::string title_text(title);
        if (!title_text.empty())
            cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, title_text.c_str());
        cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "mathdemos");
        return Render(
            pdf, scene,
            [&](cairo_t* cr) {
                cairo_translate(cr, place.x * kPointsPerMm, place.y * kPointsPerMm);
                cairo_scale(cr, place.width * kPointsPerMm / scene.width, place.height * kPointsPerMm / scene.height);
            },
            error);
    }
    cairo_surface_t* svg = cairo_svg_surface_create_for_stream(AppendBytes, &out, scene.width, scene.height);
    cairo_svg_surface_restrict_to_version(svg, CAIRO_SVG_VERSION_1_2);
    return Render(
               svg, scene, [](cairo_t*) {}, error) &&
           FinishSvg(out, title, error);
}

void ReleaseExportCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

} // namespace platform
