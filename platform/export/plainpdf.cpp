// The document as a PDF, written object by object. Each part of a page draws
// in its scene's device pixels (a matrix places and flips them) inside marked
// content that the structure tree points at; its labels are text in render
// mode 3 (invisible) in a Type 3 font whose glyphs draw nothing, with a
// ToUnicode map from each code (CP437) to the character it stands for.
#include "platform/export/plainwriters.h"

#include "platform/console/cp437.h"
#include "platform/export/plaincommon.h"

#include <array>
#include <cstdio>

namespace platform {

namespace {

using plain::AppendNumber;

// The objects of the file, numbered from 1, and the offsets they are written at.
class PdfFile {
public:
    // Hands out a number before its body exists, so that objects can name each other in circles,
    // as a page and its structure elements do. Each reserved number needs its Object call before
    // Finish.
    int Reserve() { return static_cast<int>(++count_); }
    void Object(int number, const std::string& body) {
        // Bodies may arrive in any order, so the table grows to the highest number written so far.
        if (offsets_.size() < static_cast<size_t>(number))
            offsets_.resize(number);
        // Taken before the append: the offset must point at the first digit of the object's
        // number.
        offsets_[number - 1] = out_.size();
        out_ += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    void Stream(int number, const std::string& dictionary, const std::string& data) {
        // The length counts the data alone, not the line break before endstream.
        Object(number,
               "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    }
    // Ends the file and moves its text out, so it can be called once, after the last object.
    std::string Finish(int root, int info) {
        const size_t xref = out_.size();
        // The table has one entry more than there are objects, because entry 0 is the head of the
        // free list.
        out_ += "xref\n0 " + std::to_string(count_ + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets_) {
            char entry[24];
            // Readers find an entry by multiplication, so each must be exactly 20 bytes: 10
            // digits, a space, 5 digits, a space, the n, a space and the line feed.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            out_ += entry;
        }
        out_ += "trailer\n<< /Size " + std::to_string(count_ + 1) + " /Root " + Ref(root) + " /Info " + Ref(info) +
                " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return std::move(out_);
    }
    static std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

private:
    // The bytes above 127 in the second line mark the file as binary. Offsets count from the start
    // of this string, so the first object written lies at 15.
    std::string out_ = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    size_t count_ = 0;
    std::vector<size_t> offsets_;
};

void AppendNumbers(std::string& out, std::initializer_list<double> values, const char* op) {
    for (double v : values) {
        AppendNumber(out, v);
        out += ' ';
    }
    out += op;
    out += '\n';
}

// PDF takes colour parts from 0 to 1: 85 becomes 85 / 255, written as 0.333.
void AppendColour(std::string& out, Rgb c) { AppendNumbers(out, {c.r / 255.0, c.g / 255.0, c.b / 255.0}, "rg"); }

// All polygons of a fill form one path, painted by a single f under the nonzero winding rule.
// Overlapping shapes unite instead of cutting holes because SceneBuilder turns its polygons the
// same way round, and re with positive sizes runs in that direction too.
void AppendFill(std::string& out, const SceneFill& fill) {
    AppendColour(out, fill.colour);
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
}

std::string HexByte(unsigned value) {
    char text[4];
    // The mask keeps the low byte, so TextString can pass a whole 16-bit unit for its second half.
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// A text string of UTF-16 with its byte order mark.
std::string TextString(std::string_view utf8) {
    std::string out = "<FEFF";
    for (size_t at = 0; at < utf8.size();) {
        const auto decoded = DecodeUtf8(utf8.substr(at));
        const char32_t cp = decoded && decoded->length > 0 ? decoded->cp : U'?';
        // A byte that doesn't decode becomes a question mark and is stepped over alone, so the
        // loop always moves on.
        at += decoded && decoded->length > 0 ? decoded->length : 1;
        auto unit = [&out](unsigned u) { out += HexByte(u >> 8) + HexByte(u); };
        if (cp >= 0x10000) {
            // Beyond 16 bits a character takes a surrogate pair: U+1F600 leaves 0xF600, whose
            // upper bits give D83D and whose lower ten give DE00.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
    return out + ">";
}

// The CP437 codes of a label's text.
std::vector<uint8_t> LabelCodes(std::string_view utf8) {
    std::vector<uint8_t> codes;
    for (size_t at = 0; at < utf8.size();) {
        const auto decoded = DecodeUtf8(utf8.substr(at));
        const char32_t cp = decoded && decoded->length > 0 ? decoded->cp : U'?';
        at += decoded && decoded->length > 0 ? decoded->length : 1;
        // One code per character, with a question mark for what CP437 lacks, so the number of
        // codes is also the number of cells AppendLabels divides the box into.
        codes.push_back(CodePointToCp437(cp).value_or('?'));
    }
    return codes;
}

// Each label as invisible text, its characters spread evenly along its box:
// glyphs one unit wide and high, stretched by the text matrix, whose axes
// point along the text and up from its baseline in the picture's flipped
// space.
void AppendLabels(std::string& out, const Scene& scene, std::array<bool, 256>& used) {
    if (scene.labels.empty())
        return;
    // Font size 1 leaves all scaling to the Tm of each label, which replaces the previous matrix
    // rather than adding to it. The name /Tx must match the page's font resource in DocumentPdf.
    out += "BT 3 Tr /Tx 1 Tf\n";
    for (const SceneLabel& label : scene.labels) {
        const std::vector<uint8_t> codes = LabelCodes(label.text);
        // Also keeps the division by the number of codes below from meeting zero.
        if (codes.empty())
            continue;
        // The glyphs half as high as the box, on a baseline three quarters
        // down it: text extractors group characters into lines by their
        // size, and rows of a text screen that touch would run together.
        const double along = label.length / static_cast<double>(codes.size());
        // A box 16 high gets glyphs 8 high on a baseline 12 below its top.
        const double size = label.height / 2, base = label.height * 3 / 4;
        // The minus before size undoes the flip of the part's matrix, so the text stands upright.
        // Ten characters on a length of 80 advance 8 each. Upward text starts at the box's lower
        // end, advances towards smaller y and has its glyphs' tops pointing left.
        if (label.direction == LabelDirection::Right)
            AppendNumbers(out, {along, 0, 0, -size, label.x, label.y + base}, "Tm");
        else
            AppendNumbers(out, {0, -along, -size, 0, label.x + base, label.y}, "Tm");
        out += '<';
        for (uint8_t code : codes) {
            out += HexByte(code);
            used[code] = true;
        }
        out += "> Tj\n";
    }
    out += "ET\n";
}

// The Type 3 font of the text layer: every glyph one unit wide and empty.
// Gives the font's object number.
int WriteLabelFont(PdfFile& pdf, const std::array<bool, 256>& used) {
    const int font = pdf.Reserve(), empty = pdf.Reserve(), to_unicode = pdf.Reserve();
    // d1 declares an advance of 1 and a unit square as the glyph's box; no painting operator
    // follows, and all codes share this one stream.
    pdf.Stream(empty, "", "1 0 0 0 1 1 d1");
    std::string procs, differences, unicode_blocks, unicode;
    int unicode_count = 0;
    // A block states its number of entries before them, so they are collected first. It is closed
    // at 100, the most that one block may hold.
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
        // Code 132, for example, becomes glyph /g132, and its map entry reads <84> <00E4>, the
        // letter ä.
        const std::string name = "/g" + std::to_string(code);
        procs += name + " " + PdfFile::Ref(empty) + " ";
        differences += std::to_string(code) + " " + name + " ";
        char entry[32];
        std::snprintf(entry, sizeof entry, "<%02X> <%04X>\n", code,
                      static_cast<unsigned>(Cp437ToCodePoint(static_cast<uint8_t>(code))));
        unicode += entry;
        if (++unicode_count == 100)
            flush_unicode();
    }
    flush_unicode();
    pdf.Stream(to_unicode, "",
               "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
               "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
               "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
               "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n" +
                   unicode_blocks + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend");
    std::string widths;
    // All 256 codes need a width, used or not, since the font declares the range 0 to 255. With
    // the identity font matrix, a width of 1 is one whole text unit, which Tm stretches to a cell.
    for (int code = 0; code < 256; ++code)
        widths += code == 0 ? "1" : " 1";
    pdf.Object(font, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0]\n/CharProcs << " +
                         procs + ">>\n/Encoding << /Type /Encoding /Differences [" + differences +
                         "] >>\n/FirstChar 0 /LastChar 255 /Widths [" + widths + "]\n/Resources << >> /ToUnicode " +
                         PdfFile::Ref(to_unicode) + " >>");
    return font;
}

const char* StructureType(PartRole role) {
    switch (role) {
    case PartRole::Heading: return "/H1";
    case PartRole::NameLine: return "/P";
    case PartRole::Picture: break;
    }
    return "/Figure";
}

// What a picture says, as the figure's alternate text: its labels, or the
// document's title where it has none.
std::string AlternateText(const Scene& scene, const std::string& title) {
    std::string text;
    for (const SceneLabel& label : scene.labels) {
        // Tested before a label is added, so the text may pass 2000 bytes by one label, but no
        // label is cut in the middle.
        if (text.size() > 2000)
            break;
        text += (text.empty() ? "" : " ") + label.text;
    }
    return text.empty() ? title : text;
}

} // namespace

// The page contents are built first, because they show which codes the font needs. The font
// follows, and then the pages that refer to it. Numbers reserved up front let structure elements
// be written before their page and parent.
std::string DocumentPdf(const Document& document) {
    PdfFile pdf;
    const int catalog = pdf.Reserve(), pages = pdf.Reserve(), info = pdf.Reserve(), tree = pdf.Reserve(),
              root_element = pdf.Reserve();
    const double page_height = kPageHeightMm * kPointsPerMm;
    std::array<bool, 256> used{};
    std::vector<int> page_objects, elements;
    std::string parent_tree;
    struct PendingPage {
        int page, contents;
        std::string content;
    };
    std::vector<PendingPage> pending;
    for (size_t index = 0; index < document.pages.size(); ++index) {
        const DocumentPage& page = document.pages[index];
        PendingPage written{pdf.Reserve(), pdf.Reserve(), {}};
        std::string& content = written.content;
        std::string marked = "[";
        // The mcid starts again at 0 on each page and is the position in that page's parent tree
        // array, so every part must add exactly one reference to marked, in order.
        for (size_t mcid = 0; mcid < page.parts.size(); ++mcid) {
            const PagePart& part = page.parts[mcid];
            const Scene& scene = part.scene;
            content += std::string(StructureType(part.role)) + " << /MCID " + std::to_string(mcid) + " >> BDC\nq\n";
            // Maps device pixels to points and turns y downwards. A 640x480 picture alone on its
            // page is 253.333 x 190 mm, which gives a scale of 1.122 and -1.122 and puts its top
            // left corner at 61.89, 566.929.
            AppendNumbers(content,
                          {part.box.width * kPointsPerMm / scene.width, 0, 0,
                           -part.box.height * kPointsPerMm / scene.height, part.box.x * kPointsPerMm,
                           page_height - part.box.y * kPointsPerMm},
                          "cm");
            // The background comes first, as fills leave out pixels that stayed in its colour.
            AppendColour(content, scene.background);
            AppendNumbers(content, {0, 0, double(scene.width), double(scene.height)}, "re");
            content += "f\n";
            for (const SceneFill& fill : scene.fills)
                AppendFill(content, fill);
            AppendLabels(content, scene, used);
            // Q drops this part's matrix; without it the next part would be scaled and placed
            // inside this one.
            content += "Q\nEMC\n";
            const int element = pdf.Reserve();
            std::string body = "<< /Type /StructElem /S " + std::string(StructureType(part.role)) + " /P " +
                               PdfFile::Ref(root_element) + " /Pg " + PdfFile::Ref(written.page) + " /K " +
                               std::to_string(mcid);
            // Only a picture gets alternate text; the heading and the name line are tagged as
            // text.
            if (part.role == PartRole::Picture)
                body += " /Alt " + TextString(AlternateText(scene, document.title));
            pdf.Object(element, body + " >>");
            elements.push_back(element);
            marked += " " + PdfFile::Ref(element);
        }
        // The key is the page's index, the same number its /StructParents gives. Two parts on the
        // first page yield "0 [ 8 0 R 9 0 R ]".
        parent_tree += std::to_string(index) + " " + marked + " ] ";
        page_objects.push_back(written.page);
        pending.push_back(std::move(written));
    }
    // Must come after the loop over the pages, when used holds the codes of every label.
    const int font = WriteLabelFont(pdf, used);
    std::string media = "0 0 ";
    AppendNumber(media, kPageWidthMm * kPointsPerMm);
    media += ' ';
    AppendNumber(media, page_height);
    std::string kids;
    for (size_t index = 0; index < pending.size(); ++index) {
        const PendingPage& p = pending[index];
        pdf.Stream(p.contents, "", p.content);
        pdf.Object(p.page, "<< /Type /Page /Parent " + PdfFile::Ref(pages) + " /MediaBox [" + media +
                               "] /Resources << /Font << /Tx " + PdfFile::Ref(font) + " >> >> /Contents " +
                               PdfFile::Ref(p.contents) + " /StructParents " + std::to_string(index) + " /Tabs /S >>");
        kids += PdfFile::Ref(p.page) + " ";
    }
    pdf.Object(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pending.size()) + " >>");
    std::string element_refs;
    for (int element : elements)
        element_refs += PdfFile::Ref(element) + " ";
    pdf.Object(root_element,
               "<< /Type /StructElem /S /Document /P " + PdfFile::Ref(tree) + " /K [" + element_refs + "] >>");
    // The next free key is the number of pages, since the keys run from 0 without gaps.
    pdf.Object(tree, "<< /Type /StructTreeRoot /K " + PdfFile::Ref(root_element) + " /ParentTree << /Nums [" +
                         parent_tree + "] >> /ParentTreeNextKey " + std::to_string(pending.size()) + " >>");
    // DisplayDocTitle asks the viewer to show the document's title in its window instead of the
    // file name.
    pdf.Object(catalog, "<< /Type /Catalog /Pages " + PdfFile::Ref(pages) +
                            " /Lang (de-DE) /MarkInfo << /Marked true >> "
                            "/StructTreeRoot " +
                            PdfFile::Ref(tree) + " /ViewerPreferences << /DisplayDocTitle true >> >>");
    std::string info_body = "<< /Creator " + TextString("mathdemos") + " /Producer " + TextString("mathdemos");
    if (!document.title.empty())
        info_body += " /Title " + TextString(document.title);
    pdf.Object(info, info_body + " >>");
    return pdf.Finish(catalog, info);
}

// Wraps the scene as a document of one page with one picture part, so a single screen gets the
// same tags and text layer as a worksheet.
std::string PlainPdf(const Scene& scene, std::string_view title) {
    Document document{std::string(title), {}};
    document.pages.push_back(DocumentPage{{PagePart{scene, PicturePlace(), PartRole::Picture}}});
    return DocumentPdf(document);
}

} // namespace platform
