// The title screen and the case menu.
#include "linode/menu.h"

#include "linode/field.h"
#include "linode/keys.h"
#include "platform/calls/exit.h"
#include "platform/calls/textcalls.h"
#include "platform/console/cp437.h"
#include "platform/keys/keycodes.h"

#include <string>

namespace linode {

using namespace platform;

namespace {

enum class Video { Normal, High };

struct ScreenLine {
    int column, row;
    Video video;
    const char* utf8;
};

// Every line sets its own video mode and position, so nothing depends on where the WriteLn before
// it left the cursor. Cp437 turns the UTF-8 literal into the one-byte characters of the text
// screen.
void WriteAt(const ScreenLine& line) {
    if (line.video == Video::High)
        HighVideo();
    else
        NormVideo();
    GotoXY(line.column, line.row);
    WriteLn(Cp437(line.utf8));
}

[[noreturn]] void Quit() {
    ClrScr();
    Exit(0);
}

} // namespace

void ShowTitle() {
    static const ScreenLine kTitle[] = {
        {52, 1, Video::Normal, "Fachgruppe Mathematik"},
        {5, 4, Video::Normal, "Demonstration  zum  Thema"},
        {15, 9, Video::High, "G E W Ö H N L I C H E"},
        {20, 11, Video::High, "L I N E A R E"},
        {25, 13, Video::High, "D I F F E R E N T I A L G L E I C H U N G"},
        {30, 15, Video::High, "1 .  O R D N U N G"},
        {5, 19, Video::Normal, "zeigt"},
        {10, 22, Video::High, "Richtungsfeld, Spezielle Lösungen und Einfluß der Störfunktion."},
    };
    ClrScr();
    for (const ScreenLine& line : kTitle)
        WriteAt(line);
    NormVideo();
    if (NextKey() == platform::kEsc)
        Quit();
}

void ChooseCase() {
    // The lone "2" and "x" are exponents on the row above their formula: the text starts in column
    // 20, its x or e falls in column 31, and the exponent follows in column 32.
    static const ScreenLine kMenu[] = {
        {15, 4, Video::High, "D I F F E R E N T I A L G L E I C H U N G"},
        {20, 7, Video::High, "y' - y  =  0            .....  0"},
        {20, 10, Video::High, "y' - y  =  x            .....  1"},
        {32, 12, Video::High, "2"},
        {20, 13, Video::High, "y' - y  =  x            .....  2"},
        {32, 15, Video::High, "x"},
        {20, 16, Video::High, "y' - y  =  e            .....  3"},
        {20, 19, Video::High, "y' - y  =  sin x        .....  4"},
    };
    ClrScr();
    for (const ScreenLine& line : kMenu)
        WriteAt(line);
    // The menu lines leave high video on; the prompt below is written in normal video.
    NormVideo();

    // '?' means that nothing is chosen yet. It is set anew at each visit, so the case of the
    // previous stage is not offered again.
    char choice = '?';
    for (;;) {
        // The prompt is rewritten in place before every key; its length is constant, so the new
        // character covers the old one.
        GotoXY(15, 22);
        Write(std::string("Fall = ") + choice);
        const uint8_t key = NextKey();
        if (key >= '0' && key <= '4') {
            choice = char(key);
        } else if (key == platform::kBackspace) {
            choice = '?';
        } else if (key == platform::kEnter) {
            // Enter without a choice is ignored without a beep, so CaseNo only receives 0 to 4;
            // '3' is stored as 3.
            if (choice != '?') {
                CaseNo = uint8_t(choice - '0');
                return;
            }
        } else if (key == platform::kEsc) {
            Quit();
        } else {
            Beep();
        }
    }
}

} // namespace linode
