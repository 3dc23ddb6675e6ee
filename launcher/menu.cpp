// Drawing the menu and reading its keys.
#include "launcher/menu.h"

#include "launcher/catalog.h"
#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"

#include <string_view>

namespace launcher {

using platform::GotoXY;
using platform::Write;

namespace {

// The frame's bars are in columns 2 and 79, as in the programs' framed screens,
// so that nothing is ever written to column 80 of row 25 (which would scroll).
constexpr int kFrameLeft = 2;
// The columns 3 to 78 between the two bars.
constexpr int kInner = 76;
constexpr int kBarColumn = 4; // the marked line's bar spans columns 4..77
constexpr int kBarWidth = 74;
// Programs stand on every second row, so seven of them take rows 7 to 19. An eighth would land on
// row 21, on the line that FrameRow draws above the hint.
constexpr int kFirstProgramRow = 7;
constexpr int kHintRow = 22;
constexpr int kNoticeRow = 23;

constexpr std::string_view kTitle = "M A T H E M A T I K - D E M O N S T R A T I O N E N";
// Names the number keys 1 to 7 in fixed text, so it has to change with the size of the catalogue.
// The first two bytes written as escapes are the CP437 arrows.
constexpr std::string_view kHint = "\x18 \x19 oder 1 - 7: Auswahl     Enter: Start     Esc: Ende";

constexpr uint8_t kLightGrey = 7;
constexpr uint8_t kBlack = 0;
constexpr uint8_t kLightRed = 12;

int ProgramRow(size_t index) { return kFirstProgramRow + 2 * static_cast<int>(index); }

// UTF-8 text as CP437, cut or padded with blanks to `width` characters.
std::string Field(std::string_view utf8, size_t width) {
    // Converted before it is measured: in CP437 a character is one byte, so size() counts screen
    // columns. Cutting the UTF-8 text could split an umlaut and would pad it too short.
    std::string text = platform::Cp437(utf8);
    text.resize(width, ' ');
    return text;
}

void FrameRow(int row, std::string_view left, std::string_view fill, std::string_view right) {
    GotoXY(kFrameLeft, row);
    std::string line(left);
    for (int i = 0; i < kInner; ++i)
        line += fill;
    line += right;
    Write(line);
}

// Expects CP437 text of at most kInner bytes. The title's 51 bytes start in column 3 + (76 - 51) /
// 2 = 15; an odd blank goes to the right.
void Centred(int row, std::string_view cp437) {
    GotoXY(kFrameLeft + 1 + (kInner - static_cast<int>(cp437.size())) / 2, row);
    Write(cp437);
}

void ProgramLine(size_t index, bool marked) {
    const ProgramEntry& entry = kPrograms[index];
    // The marker shows the marked line where colours are not seen (monochrome, a text dump).
    std::string text = marked ? "\x10 " : "  ";
    // One digit only while there are at most nine programs. The parts then add up to 2 + 1 + 3 + 9
    // + 3 + 56 = 74, the full bar, so redrawing a line leaves nothing of its old colours.
    text += std::to_string(index + 1);
    text += "   ";
    text += Field(entry.name, 9);
    text += "   ";
    text += Field(entry.menu, kLineWidth);
    if (marked) {
        platform::TextColor(kBlack);
        platform::TextBackground(kLightGrey);
    } else {
        platform::NormVideo();
    }
    GotoXY(kBarColumn, ProgramRow(index));
    Write(text); // kBarWidth characters
    platform::NormVideo();
}

// Puts the cursor one blank behind the hint: its 54 characters fill columns 14 to 67, the cursor
// goes to 69. Every drawing step moves the cursor, so this comes last.
void ParkCursor() { GotoXY(kFrameLeft + 1 + (kInner + static_cast<int>(kHint.size())) / 2 + 1, kHintRow); }

void DrawMenu(const MenuState& state) {
    platform::NormVideo();
    platform::ClrScr();
    platform::HighVideo();
    FrameRow(1, "\xC9", "\xCD", "\xBB");
    // Draws plain sides on all rows first; the two dividing lines then replace rows 5 and 21.
    for (int row = 2; row <= 24; ++row)
        FrameRow(row, "\xBA", " ", "\xBA");
    FrameRow(5, "\xCC", "\xCD", "\xB9");
    FrameRow(kHintRow - 1, "\xCC", "\xCD", "\xB9");
    FrameRow(25, "\xC8", "\xCD", "\xBC");
    Centred(3, kTitle);
    Centred(kHintRow, kHint);
    platform::NormVideo();
    for (size_t i = 0; i < kPrograms.size(); ++i)
        ProgramLine(i, i == state.marked);
    if (!state.notice.empty()) {
        platform::TextColor(kLightRed);
        const std::string notice = platform::Cp437(state.notice);
        Centred(kNoticeRow, notice.substr(0, kBarWidth));
        platform::NormVideo();
    }
    ParkCursor();
}

// Repaints only the old and the new line, so the rest of the screen, including a notice, stays as
// it is.
void Mark(MenuState& state, size_t index) {
    if (index == state.marked)
        return;
    ProgramLine(state.marked, false);
    state.marked = index;
    ProgramLine(state.marked, true);
    ParkCursor();
}

} // namespace

void RunMenu(MenuState& state) {
    if (state.marked >= kPrograms.size())
        state.marked = 0;
    // Cleared so that a choice from an earlier run does not survive Esc. `marked` is kept, and the
    // menu reopens on the program last started.
    state.chosen.reset();
    DrawMenu(state);
    // Needs a catalogue with at least one entry, or the subtraction would wrap around.
    const size_t last = kPrograms.size() - 1;
    for (;;) {
        const uint8_t key = platform::ReadKey();
        // A zero announces an extended key whose scan code follows. It is read even when the key
        // is not used, or it would be taken for a typed character next time.
        if (key == 0) {
            switch (platform::ReadKey()) {
            case platform::scan::kUp: Mark(state, state.marked == 0 ? last : state.marked - 1); break;
            case platform::scan::kDown: Mark(state, state.marked == last ? 0 : state.marked + 1); break;
            case platform::scan::kHome:
            case platform::scan::kPgUp: Mark(state, 0); break;
            case platform::scan::kEnd:
            case platform::scan::kPgDn: Mark(state, last); break;
            default: break;
            }
        } else if (key >= '1' && key < '1' + kPrograms.size()) {
            Mark(state, static_cast<size_t>(key - '1'));
        } else if (key == platform::kEnter) {
            state.chosen = state.marked;
            return;
        } else if (key == platform::kEsc) {
            platform::ClrScr();
            return;
        }
    }
}

} // namespace launcher
