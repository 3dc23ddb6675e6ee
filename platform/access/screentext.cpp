/*
 * Converts CP437 text to readable UTF-8 lines, either cell by cell from the text screen or from
 * the texts in a display list. For a figure, the list is replayed to find the texts still visible,
 * which are then split by direction, grouped into lines by height and joined from left to right.
 * The sorts are stable, so texts at equal positions keep their drawing order.
 */
#include "platform/access/screentext.h"

#include "platform/console/cp437.h"
#include "platform/console/textscreen.h"
#include "platform/graphics/displaylist.h"

#include <algorithm>

namespace platform {
namespace {

// Box drawing ends at 0x257F and block elements follow up to 0x259F; the small black square at
// 0x25A0 is outside and stays readable.
bool IsDecoration(char32_t cp) { return cp >= 0x2500 && cp <= 0x259F; }

// CP437 bytes as UTF-8, decoration as blanks, trailing blanks removed.
std::string ReadableText(std::string_view cp437) {
    std::string out;
    for (const char c : cp437) {
        // The cast keeps bytes from 128 up positive where char is signed.
        const char32_t cp = Cp437ToCodePoint(static_cast<uint8_t>(c));
        AppendUtf8(out, cp == 0 || IsDecoration(cp) ? U' ' : cp);
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

struct ShownText {
    PixelRect box;
    bool vertical = false;
    std::string text;
};

// An empty inner box never counts as covered, so its text stays.
bool Covers(const PixelRect& outer, const PixelRect& inner) { return !inner.empty() && outer.Contains(inner); }

// The texts still on the screen, in drawing order.
std::vector<ShownText> ShownTexts(const DisplayList& list) {
    std::vector<ShownText> texts;
    for (const DrawItem& item : list.items()) {
        if (item.kind == DrawKind::Bar || item.kind == DrawKind::Clear) {
            // Works on the texts collected so far; one drawn after the bar, such as a label on it,
            // is kept.
            std::erase_if(texts, [&](const ShownText& t) { return Covers(item.bounds, t.box); });
            continue;
        }
        if (item.kind != DrawKind::Text)
            continue;
        std::string text = ReadableText(list.TextOf(item));
        if (text.find_first_not_of(' ') == std::string::npos)
            continue;
        texts.push_back(ShownText{item.bounds, item.direction == TextDirection::Vertical, std::move(text)});
    }
    return texts;
}

int Middle(const PixelRect& r) { return (r.y1 + r.y2) / 2; }

} // namespace

std::array<std::string, 25> TextScreenLines(const TextScreen& screen) {
    std::array<std::string, 25> lines;
    // Rows and columns count from 1, and kTextRows must not exceed the 25 entries of the array.
    for (int row = 1; row <= kTextRows; ++row) {
        std::string cp437;
        for (int column = 1; column <= kTextColumns; ++column)
            cp437 += static_cast<char>(screen.At(column, row).ch);
        lines[row - 1] = ReadableText(cp437);
    }
    return lines;
}

std::vector<std::string> FigureTextLines(const DisplayList& list) {
    std::vector<ShownText> texts = ShownTexts(list);
    std::vector<ShownText> horizontal, vertical;
    for (ShownText& t : texts)
        (t.vertical ? vertical : horizontal).push_back(std::move(t));

    std::stable_sort(horizontal.begin(), horizontal.end(),
                     [](const ShownText& a, const ShownText& b) { return Middle(a.box) < Middle(b.box); });
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < horizontal.size()) {
        // One line: the texts whose middles lie within the first one's box.
        const PixelRect& first = horizontal[i].box;
        size_t end = i + 1;
        // With a first box from row 10 to 17, a box from 14 to 21 (middle 17) joins the line,
        // while one from 15 to 22 (middle 18) starts the next. The end has to be found before the
        // sort below, which may put another text into the slot that first refers to.
        while (end < horizontal.size() && Middle(horizontal[end].box) <= first.y2)
            ++end;
        std::stable_sort(horizontal.begin() + i, horizontal.begin() + end,
                         [](const ShownText& a, const ShownText& b) { return a.box.x1 < b.box.x1; });
        std::string line;
        // One past the right edge reached so far, so texts that touch have a gap of 0.
        int last_right = 0;
        for (size_t k = i; k < end; ++k) {
            const ShownText& t = horizontal[k];
            // Half the height is the widest gap inside a word: at height 8 a gap of 4 joins the
            // texts, a gap of 5 puts a blank between them.
            const int height = t.box.y2 - t.box.y1 + 1;
            // Texts written next to each other (a number typed key by key) stay one word.
            if (!line.empty() && t.box.x1 - last_right > height / 2)
                line += ' ';
            line += t.text;
            // The maximum keeps a short text lying inside a longer one from moving the edge back.
            last_right = std::max<int>(last_right, t.box.x2 + 1);
        }
        lines.push_back(std::move(line));
        i = end;
    }
    std::stable_sort(vertical.begin(), vertical.end(),
                     [](const ShownText& a, const ShownText& b) { return a.box.x1 < b.box.x1; });
    for (ShownText& t : vertical)
        lines.push_back(std::move(t.text));
    return lines;
}

} // namespace platform
