// The first page of the document as SVG text: the page in millimetres, each
// part a nested <svg> whose viewBox is its scene's device pixels, each fill a
// path, and the labels as <text> without fill, stretched over their boxes.
#include "platform/export/plainwriters.h"
#include "platform/export/xmltext.h"

#include "platform/export/plaincommon.h"

#include <cstdio>

namespace platform {

namespace {

using plain::AppendNumber;

std::string Hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string Number(double value) {
    std::string out;
    AppendNumber(out, value);
    return out;
}

void AppendPoint(std::string& out, char command, ScenePoint p) {
    out += command;
    AppendNumber(out, p.x);
    out += ' ';
    AppendNumber(out, p.y);
}

void AppendFill(std::string& out, const SceneFill& fill) {
    out += "<path fill=\"" + Hex(fill.colour) + "\" d=\"";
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

// Each label on its baseline, in a monospace font as high as its box and
// stretched to its length, turned for upward text.
void AppendLabels(std::string& out, const Scene& scene) {
    if (scene.labels.empty())
        return;
    out += "<g fill=\"none\" font-family=\"monospace\" xml:space=\"preserve\">\n";
    for (const SceneLabel& label : scene.labels) {
        const bool up = label.direction == LabelDirection::Up;
        const double x = up ? label.x + label.height : label.x, y = up ? label.y : label.y + label.height;
        out += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" font-size=\"" + Number(label.height) +
               "\" textLength=\"" + Number(label.length) + "\" lengthAdjust=\"spacingAndGlyphs\"";
        if (up)
            out += " transform=\"rotate(-90 " + Number(x) + " " + Number(y) + ")\"";
        out += ">" + XmlEscaped(label.text) + "</text>\n";
    }
    out += "</g>\n";
}

void AppendPart(std::string& out, const PagePart& part) {
    const Scene& scene = part.scene;
    out += "<svg x=\"" + Number(part.box.x) + "\" y=\"" + Number(part.box.y) + "\" width=\"" + Number(part.box.width) +
           "\" height=\"" + Number(part.box.height) + "\" viewBox=\"0 0 " + std::to_string(scene.width) + " " +
           std::to_string(scene.height) + "\" preserveAspectRatio=\"none\">\n";
    out += "<rect width=\"" + std::to_string(scene.width) + "\" height=\"" + std::to_string(scene.height) +
           "\" fill=\"" + Hex(scene.background) + "\"/>\n";
    for (const SceneFill& fill : scene.fills)
        AppendFill(out, fill);
    AppendLabels(out, scene);
    out += "</svg>\n";
}

} // namespace

std::string DocumentSvg(const Document& document) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kPageWidthMm) + "mm\" height=\"" +
           Number(kPageHeightMm) + "mm\" viewBox=\"0 0 " + Number(kPageWidthMm) + " " + Number(kPageHeightMm) +
           "\" xml:lang=\"de\">\n";
    if (!document.title.empty())
        out += "<title>" + XmlEscaped(document.title) + "</title>\n";
    // Printed from a browser, the page is one A4 landscape sheet without margins.
    out += "<style>@page { size: A4 landscape; margin: 0; }</style>\n";
    out += "<rect width=\"" + Number(kPageWidthMm) + "\" height=\"" + Number(kPageHeightMm) + "\" fill=\"#ffffff\"/>\n";
    if (!document.pages.empty())
        for (const PagePart& part : document.pages.front().parts)
            AppendPart(out, part);
    out += "</svg>\n";
    return out;
}

std::string PlainSvg(const Scene& scene, std::string_view title) {
    Document document{std::string(title), {}};
    document.pages.push_back(DocumentPage{{PagePart{scene, PicturePlace(), PartRole::Picture}}});
    return DocumentSvg(document);
}

} // namespace platform
