// Writes the page's side of the contract with the web host
// (platform/hosts/webcontract.h) as a script section on standard output:
// built with the site's compiler and run with node when the site is built, so
// that the numbers the page uses are the compiler's own.
#include "platform/hosts/webcontract.h"

#include <cstdio>

namespace {

int Bit(platform::KeyModifier m) { return static_cast<int>(m); }

} // namespace

int main() {
    using namespace platform;
    std::printf("// --- the contract with the web host ----------------------------------------\n"
                "// Written from platform/hosts/webcontract.h when the site was built.\n"
                "const CONTRACT = Object.freeze({\n"
                "  modifiers: Object.freeze({ alt: %d, ctrl: %d, altGraph: %d, meta: %d }),\n"
                "  exportFormat: Object.freeze({ pdf: %d, svg: %d }),\n"
                "  palette: Object.freeze({ screen: %d, print: %d, mono: %d }),\n"
                "  layout: Object.freeze({ picture: %d, worksheet: %d }),\n"
                "  text: Object.freeze({ columns: %d, rows: %d, cellWidth: %d, cellHeight: %d, cursorTop: %d, "
                "cursorHeight: %d }),\n"
                "});\n",
                Bit(KeyModifier::Alt), Bit(KeyModifier::Ctrl), Bit(KeyModifier::AltGraph), Bit(KeyModifier::Meta),
                static_cast<int>(WebExportFormat::Pdf), static_cast<int>(WebExportFormat::Svg),
                static_cast<int>(WebExportPalette::Screen), static_cast<int>(WebExportPalette::Print),
                static_cast<int>(WebExportPalette::Mono), static_cast<int>(WebExportLayout::Picture),
                static_cast<int>(WebExportLayout::Worksheet), kTextColumns, kTextRows, kCellWidth, kCellHeight,
                kWebCursorTop, kWebCursorHeight);
    return 0;
}
