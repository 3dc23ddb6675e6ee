// The scene as SVG text: the background, each fill a path (XOR's with
// mix-blend-mode: difference), and a text screen's glyphs as paths defined
// once and placed with <use>.
#include "platform/export/plainwriters.h"
#include "platform/export/xmltext.h"

#include "platform/export/pagelayout.h"
#include "platform/export/plaincommon.h"

#include <array>
#include <cstdio>

namespace platform {

namespace {

using plain::AppendNumber;

std::string Hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

void AppendPoint(std::string& out, char command, ScenePoint p) {
    out += command;
    AppendNumber(out, p.x);
    out += ' ';
    AppendNumber(out, p.y);
}

void AppendFill(std::string& out, const SceneFill& fill) {
    out += "<path fill=\"" + Hex(fill.colour) + "\"";
    if (fill.blend == Blend::Difference)
        out += " style=\"mix-blend-mode:difference\"";
    out += " d=\"";
    uint32_t begin = 0;
    for (uint32_t end : fill.ends) {
        double x1, y1, x2, y2;
        if (plain::IsRectangle(fill, begin, end, x1, y1, x2, y2)) {
            AppendPoint(out, 'M', {x1, y1});
            out += 'H';
            AppendNumber(out, x2);
            out += 'V';
            AppendNumber(out, y2);
            out += 'H';
            AppendNumber(out, x1);
        } else {
            AppendPoint(out, 'M', fill.points[begin]);
            for (uint32_t i = begin + 1; i < end; ++i)
                AppendPoint(out, 'L', fill.points[i]);
        }
        out += 'Z';
        begin = end;
    }
    out += "\"/>\n";
}

// Every glyph the text uses, as <path id="gNN"> in <defs>, then the cells.
void AppendText(std::string& out, const Scene& scene) {
    std::array<bool, 256> used{};
    const std::vector<std::vector<plain::GlyphRun>> groups = plain::GlyphRuns(scene);
    for (const auto& runs : groups)
        for (const plain::GlyphRun& run : runs)
            for (uint8_t code : run.codes)
                used[code] = code != ' '; // a blank draws nothing
    out += "<defs>\n";
    for (int code = 0; code < 256; ++code) {
        if (!used[code])
            continue;
        out += "<path id=\"g" + std::to_string(code) + "\" d=\"";
        for (const plain::GlyphRect& r : plain::GlyphRects(static_cast<uint8_t>(code))) {
            AppendPoint(out, 'M', {double(r.x), double(r.y)});
            out += 'h';
            AppendNumber(out, r.width);
            out += 'v';
            AppendNumber(out, r.height);
            out += 'h';
            AppendNumber(out, -r.width);
            out += 'Z';
        }
        out += "\"/>\n";
    }
    out += "</defs>\n";
    for (size_t i = 0; i < scene.text.size(); ++i) {
        out += "<g fill=\"" + Hex(scene.text[i].colour) + "\">\n";
        for (const plain::GlyphRun& run : groups[i])
            for (size_t k = 0; k < run.codes.size(); ++k)
                if (run.codes[k] != ' ')
                    out += "<use xlink:href=\"#g" + std::to_string(run.codes[k]) + "\" x=\"" +
                           std::to_string((run.column + static_cast<int>(k)) * scene.cell_width) + "\" y=\"" +
                           std::to_string(run.row * scene.cell_height) + "\"/>\n";
        out += "</g>\n";
    }
}

std::string Millimetres(double mm) {
    std::string out;
    AppendNumber(out, mm);
    return out + "mm";
}

} // namespace

std::string PlainSvg(const Scene& scene, std::string_view title) {
    const PageBox place = PicturePlace();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           Millimetres(place.width) + "\" height=\"" + Millimetres(place.height) + "\" viewBox=\"0 0 " +
           std::to_string(scene.width) + " " + std::to_string(scene.height) +
           "\" preserveAspectRatio=\"none\" style=\"isolation:isolate\">\n";
    if (!title.empty())
        out += "<title>" + XmlEscaped(title) + "</title>\n";
    out += "<rect width=\"" + std::to_string(scene.width) + "\" height=\"" + std::to_string(scene.height) +
           "\" fill=\"" + Hex(scene.background) + "\"/>\n";
    for (const SceneFill& fill : scene.fills)
        AppendFill(out, fill);
    if (!scene.text.empty())
        AppendText(out, scene);
    out += "</svg>\n";
    return out;
}

} // namespace platform
