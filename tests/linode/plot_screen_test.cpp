// The plot unit on the real graphics library: where the page lands on the
// screen of each adapter, pens, and a failed driver registration.
#include "linode/plot.h"
#include "platform/calls/graphicscalls.h"
#include "platform/program.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace linode;

// Runs the plot unit on a scripted machine and reads the outcome back through the graphics calls
// as position, pixel and colours. Use comes first in each round: it puts up a machine with the
// wanted adapter, after which PlotStart and the drawing calls act on that machine. Until Use has
// run, machine_ is null and host() must not be called. Rounds that draw close with PlotEnd before
// the next machine replaces theirs. The failure test hands Use a fault string instead and expects
// PlotStart to leave by an exception.
class PlotScreen : public ::testing::Test {
protected:
    void Use(platform::Adapter adapter, const char* faults = "") {
        // Destroys the old machine first; the assignment alone would build the new one while the
        // old still existed.
        machine_.reset();
        machine_ = std::make_unique<testsupport::ScriptedMachine>(adapter, testsupport::Faults(faults));
    }
    testsupport::ScriptedHost& host() { return machine_->host(); }
    std::unique_ptr<testsupport::ScriptedMachine> machine_;
};

TEST_F(PlotScreen, PageCornersOnTheScreenCorners) {
    struct Case {
        platform::Adapter adapter;
        int max_x, max_y;
    };
    const Case cases[] = {
        {platform::Adapter::Vga, 639, 479}, {platform::Adapter::Ega, 639, 349}, {platform::Adapter::Herc, 719, 347}};
    for (const Case& c : cases) {
        Use(c.adapter);
        PlotStart();
        EXPECT_EQ(platform::GetX(), 0) << "PlotStart moves to world (0, 0), the bottom left corner";
        // Screen rows count downwards, so world y = 0 is the last row and y = 28 is row 0.
        EXPECT_EQ(platform::GetY(), c.max_y);
        PlotMove(40, 28);
        EXPECT_EQ(platform::GetX(), c.max_x) << "world (40, 28) is the top right corner";
        EXPECT_EQ(platform::GetY(), 0);
        PlotMove(20, 14);
        // Half the width is 319.5 or 359.5; both round to the even neighbour, 320 and 360.
        EXPECT_EQ(platform::GetX(), (c.max_x + 1) / 2);
        PlotLine(40, 14);
        EXPECT_EQ(platform::GetPixel(c.max_x, platform::GetY()), platform::GetMaxColor())
            << "lines reach the right edge";
        PlotEnd();
    }
}

TEST_F(PlotScreen, PensOnlyOnEgaAndVga) {
    struct Case {
        platform::Adapter adapter;
        int colour, background;
        const char* why;
    };
    const Case cases[] = {
        {platform::Adapter::Vga, 12, 1, "VGA takes both"},
        {platform::Adapter::Ega, 12, 1, "EGA takes both"},
        {platform::Adapter::Herc, 1, 0, "Hercules keeps the defaults"},
    };
    for (const Case& c : cases) {
        Use(c.adapter);
        PlotStart();
        PlotPen(0, 1);
        PlotPen(3, 12);
        EXPECT_EQ(platform::GetColor(), c.colour) << c.why;
        EXPECT_EQ(platform::GetBkColor(), c.background) << c.why;
        PlotEnd();
    }
}

TEST_F(PlotScreen, FailedDriverRegistrationEndsSilentlyWithCodeZero) {
    for (const char* fault : {"register:EGA/VGA", "register:Herc"}) {
        Use(platform::Adapter::Vga, fault);
        try {
            PlotStart();
            // ADD_FAILURE does not leave the function, so the second fault is still tried.
            ADD_FAILURE() << fault << ": PlotStart returned";
        } catch (const platform::ProgramExit& e) {
            EXPECT_EQ(e.code, 0) << fault;
        }
        EXPECT_EQ(host().events, std::vector<std::string>{}) << fault << ": no message";
        EXPECT_EQ(platform::Machine::Current().video_mode(), platform::VideoMode::Text) << fault;
    }
}

} // namespace
