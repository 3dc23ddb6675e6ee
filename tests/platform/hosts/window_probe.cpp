// A program for the window host's display tests. It shows a fixed picture
// and reads keys until Esc, then ends with the number of key codes it read
// (an extended key is two): a key the window kept for itself never counts.
// With PROBE=stripes the picture is 640x350 graphics, horizontal stripes one
// pixel high in the left half and vertical ones one pixel wide in the right
// half, white on black, to measure how the window scales each pixel;
// otherwise it is the text screen with a line on it.
#include "platform/calls/exit.h"
#include "platform/calls/textcalls.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "tests/support/testsettings.h"

#include <cstdlib>
#include <string>

namespace probe {
namespace {

using namespace platform;

void Main() {
    if (testsupport::TestSetting("PROBE") == "stripes") {
        Machine& m = Machine::Current();
        m.framebuffer().Reset(640, 350, false);
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x)
                m.framebuffer().Set(x, y, (x < 320 ? y : x) % 2 == 0 ? 15 : 0);
        m.EnterGraphics();
    } else {
        Write("Tasten bis Esc");
    }
    int count = 0;
    while (ReadKey() != 27)
        ++count;
    Exit(count);
}

} // namespace
} // namespace probe

int main() { return platform::RunProgram(probe::Main); }
