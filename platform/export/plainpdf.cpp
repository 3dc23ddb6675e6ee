// The scene as a PDF of one A4 landscape page, written object by object: the
// page's content draws in device pixels (its matrix places and flips them),
// XOR's fills under an ExtGState with /BM /Difference, and the characters of
// a text screen are text in a Type 3 font made of the 8x16 glyphs' pixels.
#include "platform/export/plainwriters.h"

#include "platform/console/cp437.h"
#include "platform/export/pagelayout.h"
#include "platform/export/plaincommon.h"

#include <array>
#include <cstdio>

namespace platform {

namespace {

using plain::AppendNumber;

// The objects of the file, numbered from 1, and the offsets they are written at.
class PdfFile {
public:
    int Reserve() { return static_cast<int>(++count_); }
    void Object(int number, const std::string& body) {
        if (offsets_.size() < static_cast<size_t>(number))
            offsets_.resize(number);
        offsets_[number - 1] = out_.size();
        out_ += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    void Stream(int number, const std::string& dictionary, const std::string& data) {
        Object(number,
               "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    }
    std::string Finish(int root, int info) {
        const size_t xref = out_.size();
        out_ += "xref\n0 " + std::to_string(count_ + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets_) {
            char entry[24];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            out_ += entry;
        }
        out_ += "trailer\n<< /Size " + std::to_string(count_ + 1) + " /Root " + Ref(root) + " /Info " + Ref(info) +
                " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return std::move(out_);
    }
    static std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

private:
    std::string out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    size_t count_ = 0;
    std::vector<size_t> offsets_;
};

void AppendColour(std::string& out, Rgb c, const char* op) {
    AppendNumber(out, c.r / 255.0);
    out += ' ';
    AppendNumber(out, c.g / 255.0);
    out += ' ';
    AppendNumber(out, c.b / 255.0);
    out += ' ';
    out += op;
    out += '\n';
}

void AppendNumbers(std::string& out, std::initializer_list<double> values, const char* op) {
    for (double v : values) {
        AppendNumber(out, v);
        out += ' ';
    }
    out += op;
    out += '\n';
}

void AppendFill(std::string& out, const SceneFill& fill) {
    const bool difference = fill.blend == Blend::Difference;
    if (difference)
        out += "q /Xor gs\n";
    AppendColour(out, fill.colour, "rg");
    uint32_t begin = 0;
    for (uint32_t end : fill.ends) {
        double x1, y1, x2, y2;
        if (plain::IsRectangle(fill, begin, end, x1, y1, x2, y2)) {
            AppendNumbers(out, {x1, y1, x2 - x1, y2 - y1}, "re");
        } else {
            AppendNumbers(out, {fill.points[begin].x, fill.points[begin].y}, "m");
            for (uint32_t i = begin + 1; i < end; ++i)
                AppendNumbers(out, {fill.points[i].x, fill.points[i].y}, "l");
            out += "h\n";
        }
        begin = end;
    }
    out += "f\n";
    if (difference)
        out += "Q\n";
}

std::string HexByte(unsigned value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// The text of a string in the document's information: UTF-16 with its byte order mark.
std::string InfoString(std::string_view utf8) {
    std::string out = "<FEFF";
    for (size_t at = 0; at < utf8.size();) {
        const auto decoded = DecodeUtf8(utf8.substr(at));
        const char32_t cp = decoded && decoded->length > 0 ? decoded->cp : U'?';
        at += decoded && decoded->length > 0 ? decoded->length : 1;
        auto unit = [&out](unsigned u) { out += HexByte(u >> 8) + HexByte(u); };
        if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out + ">";
}

// The glyphs of the text as a Type 3 font in device pixels (its glyph space
// is the cell's, from the top left corner, as the page's content draws),
// with a ToUnicode map from each code to the character it shows. Gives the
// font's object number.
int WriteFont(PdfFile& pdf, const std::array<bool, 256>& used) {
    const int font = pdf.Reserve();
    std::string procs, differences, unicode;
    int unicode_count = 0;
    std::string unicode_blocks;
    auto flush_unicode = [&] {
        if (unicode_count == 0)
            return;
        unicode_blocks += std::to_string(unicode_count) + " beginbfchar\n" + unicode + "endbfchar\n";
        unicode.clear();
        unicode_count = 0;
    };
    for (int code = 0; code < 256; ++code) {
        if (!used[code])
            continue;
        std::string glyph = "8 0 0 0 8 16 d1\n";
        const std::vector<plain::GlyphRect> rects = plain::GlyphRects(static_cast<uint8_t>(code));
        for (const plain::GlyphRect& r : rects)
            AppendNumbers(glyph, {double(r.x), double(r.y), double(r.width), double(r.height)}, "re");
        if (!rects.empty())
            glyph += "f";
        const int proc = pdf.Reserve();
        pdf.Stream(proc, "", glyph);
        const std::string name = "/g" + std::to_string(code);
        procs += name + " " + PdfFile::Ref(proc) + " ";
        differences += std::to_string(code) + " " + name + " ";
        const char32_t cp = Cp437ToCodePoint(static_cast<uint8_t>(code));
        char entry[32];
        std::snprintf(entry, sizeof entry, "<%02X> <%04X>\n", code, static_cast<unsigned>(cp));
        unicode += entry;
        if (++unicode_count == 100)
            flush_unicode();
    }
    flush_unicode();
    const int to_unicode = pdf.Reserve();
    pdf.Stream(to_unicode, "",
               "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
               "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
               "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
               "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n" +
                   unicode_blocks + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
    std::string widths;
    for (int code = 0; code < 256; ++code)
        widths += code == 0 ? "8" : " 8";
    pdf.Object(font, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 8 16] /FontMatrix [1 0 0 1 0 0]\n/CharProcs << " +
                         procs + ">>\n/Encoding << /Type /Encoding /Differences [" + differences +
                         "] >>\n/FirstChar 0 /LastChar 255 /Widths [" + widths + "]\n/Resources << >> /ToUnicode " +
                         PdfFile::Ref(to_unicode) + " >>");
    return font;
}

// Each run of characters at its cell's top left corner; the text matrix
// keeps the page's flipped axes, so the glyphs stand upright.
void AppendText(std::string& out, const Scene& scene, std::array<bool, 256>& used) {
    const std::vector<std::vector<plain::GlyphRun>> groups = plain::GlyphRuns(scene);
    for (size_t i = 0; i < groups.size(); ++i) {
        AppendColour(out, scene.text[i].colour, "rg");
        out += "BT /Cells 1 Tf\n";
        for (const plain::GlyphRun& run : groups[i]) {
            AppendNumbers(out, {1, 0, 0, 1, double(run.column * scene.cell_width), double(run.row * scene.cell_height)},
                          "Tm");
            out += '<';
            for (uint8_t code : run.codes) {
                out += HexByte(code);
                used[code] = true;
            }
            out += "> Tj\n";
        }
        out += "ET\n";
    }
}

} // namespace

std::string PlainPdf(const Scene& scene, std::string_view title) {
    PdfFile pdf;
    const int catalog = pdf.Reserve(), pages = pdf.Reserve(), page = pdf.Reserve(), contents = pdf.Reserve(),
              info = pdf.Reserve();
    const PageBox place = PicturePlace();
    const double page_width = kPageWidthMm * kPointsPerMm, page_height = kPageHeightMm * kPointsPerMm;

    std::string content = "q\n";
    AppendNumbers(content,
                  {place.width * kPointsPerMm / scene.width, 0, 0, -place.height * kPointsPerMm / scene.height,
                   place.x * kPointsPerMm, page_height - place.y * kPointsPerMm},
                  "cm");
    AppendColour(content, scene.background, "rg");
    AppendNumbers(content, {0, 0, double(scene.width), double(scene.height)}, "re");
    content += "f\n";
    for (const SceneFill& fill : scene.fills)
        AppendFill(content, fill);
    std::array<bool, 256> used{};
    AppendText(content, scene, used);
    content += "Q";
    pdf.Stream(contents, "", content);

    std::string resources = "<< /ExtGState << /Xor << /Type /ExtGState /BM /Difference >> >>";
    if (!scene.text.empty())
        resources += " /Font << /Cells " + PdfFile::Ref(WriteFont(pdf, used)) + " >>";
    resources += " >>";
    std::string media = "0 0 ";
    AppendNumber(media, page_width);
    media += ' ';
    AppendNumber(media, page_height);
    pdf.Object(page, "<< /Type /Page /Parent " + PdfFile::Ref(pages) + " /MediaBox [" + media + "] /Resources " +
                         resources + " /Contents " + PdfFile::Ref(contents) + " >>");
    pdf.Object(pages, "<< /Type /Pages /Kids [" + PdfFile::Ref(page) + "] /Count 1 >>");
    pdf.Object(catalog, "<< /Type /Catalog /Pages " + PdfFile::Ref(pages) + " >>");
    std::string info_body = "<< /Creator " + InfoString("mathdemos");
    if (!title.empty())
        info_body += " /Title " + InfoString(title);
    pdf.Object(info, info_body + " >>");
    return pdf.Finish(catalog, info);
}

} // namespace platform
