// A small program for the end-to-end tests of RunProgram and the headless host.
// What it does is chosen by PROBE (a test-only variable): each action exercises
// one way a program uses the machine or ends.
#include "mathcore/fatal.h"
#include "platform/calls/exit.h"
#include "platform/calls/textcalls.h"
#include "platform/machine.h"
#include "platform/program.h"
#include "tests/support/testsettings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace probe {
namespace {

using namespace platform;

void Main() {
    const std::string action = testsupport::TestSetting("PROBE").value_or("");
    if (action == "exit") {
        WriteLn("bye");
        Exit(3);
    } else if (action == "fatal") {
        Write("x = ");
        mathcore::FatalRuntimeError(mathcore::RuntimeError::FloatOverflow, mathcore::ErrorSource::Add);
    } else if (action == "speaker") {
        Sound(880);
        Delay(500);
        NoSound();
        WriteChar(7);
        Delay(1200);
        WriteChar(7);
    } else if (action == "snap") {
        Write("one");
        ReadKey();
        Write(" two");
        ReadKey();
        Write(" three");
    } else if (action == "still") {
        // Keys that change nothing on the screen.
        Write("still");
        ReadKey();
        ReadKey();
        ReadKey();
    } else if (action == "poll") {
        while (!KeyPressed()) {
        }
        WriteChar(ReadKey());
        while (!KeyPressed()) {
        }
    } else if (action == "graphics") {
        Write("text below");
        Machine& m = Machine::Current();
        const bool mono = testsupport::TestSetting("PROBE_MONO").has_value();
        m.framebuffer().Reset(mono ? 720 : 640, mono ? 348 : 350, mono);
        m.framebuffer().Set(0, 0, 14);
        m.framebuffer().Set(1, 0, 1);
        m.EnterGraphics();
        ReadKey();
    } else if (action == "spin") {
        // Computes for ever without a host call.
        volatile unsigned long n = 0;
        for (;;)
            n = static_cast<unsigned long>(n) + 1;
    } else if (action == "peak") {
        // The most memory the process has had resident, in KiB.
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0)
                std::fprintf(stderr, "%s\n", line.c_str());
    } else if (action == "echo") {
        Write("? ");
        WriteLn(ReadLn());
    }
}

} // namespace
} // namespace probe

int main() { return platform::RunProgram(probe::Main); }
