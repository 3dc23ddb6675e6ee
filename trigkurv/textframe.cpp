// Building and writing the framed lines of the text screens.
#include "trigkurv/textframe.h"

#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"

#include <algorithm>
#include <string>

namespace trigkurv {

namespace {

// Appends the CP437 line of a frame; every character but the text is a
// single byte.
void AppendFrameLine(std::string& out, FrameShape shape, const FrameLine& line) {
    out.append(static_cast<size_t>(shape.indent), ' ');
    auto bar = [&](const char* left, const char* fill, const char* right) {
        out += platform::Cp437(left);
        out.append(static_cast<size_t>(shape.inner), platform::Cp437(fill).front());
        out += platform::Cp437(right);
    };
    switch (line.row) {
    case FrameRow::Top: bar("╔", "═", "╗"); break;
    case FrameRow::Separator: bar("╠", "═", "╣"); break;
    case FrameRow::Bottom: bar("╚", "═", "╝"); break;
    case FrameRow::Text: {
        const auto inner = static_cast<size_t>(shape.inner);
        out += platform::Cp437("║");
        const size_t start = out.size();
        out.append(inner, ' ');
        if (!line.text.empty()) {
            const std::string text = platform::Cp437(line.text);
            // Screen column of the first inner column: behind the indent and the bar.
            const size_t offset = static_cast<size_t>(line.column - shape.indent - 2);
            const size_t shown = std::min(text.size(), inner - std::min(offset, inner));
            out.replace(start + offset, shown, text, 0, shown);
        }
        out += platform::Cp437("║");
        break;
    }
    }
}

} // namespace

void WriteFrame(FrameShape shape, std::span<const FrameLine> lines, LastLineEnd last) {
    // The lines as one text, written at once.
    std::string text;
    text.reserve(lines.size() * static_cast<size_t>(shape.indent + shape.inner + 4));
    for (size_t i = 0; i < lines.size(); ++i) {
        AppendFrameLine(text, shape, lines[i]);
        if (i + 1 < lines.size() || last == LastLineEnd::Written)
            text += "\r\n";
    }
    platform::Write(text);
}

} // namespace trigkurv
