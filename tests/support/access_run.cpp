/*
 * Runs a program on the scripted host and records what the access view shows at each {Snap} and at
 * the end. Keys pass through LookingHost, which reports them to the view before the program gets
 * them. The take_screen callback gives the machine's current picture to that same view and copies
 * the result into a Look. One view serves the whole run, because announcements depend on the looks
 * and keys before.
 */
#include "tests/support/access_run.h"

#include "platform/access/accessview.h"
#include "platform/graphics/displaylist.h"
#include "platform/machine.h"
#include "tests/support/forwarding_host.h"
#include "tests/support/scripted_host.h"

#include <memory>

namespace testsupport {
namespace {

// The scripted host that tells the view every key the program takes.
class LookingHost final : public ForwardingHost {
public:
    LookingHost(ScriptedHost& keys, platform::AccessView& view) : ForwardingHost(keys), view_(view) {}
    platform::Key WaitKey() override {
        const platform::Key key = to_.WaitKey();
        view_.Typed(key);
        return key;
    }

private:
    platform::AccessView& view_;
};

} // namespace

std::vector<Look> RunAndLook(platform::ProgramMain main, std::string_view keys, platform::Adapter adapter) {
    std::vector<Look> looks;
    platform::AccessView view;
    ScriptedHost scripted;
    scripted.Script(keys);
    scripted.wants_pixels = false;
    scripted.when_no_key_is_left = WhenNoKeyIsLeft::EndTheRun;
    scripted.recording = Recording::Nothing;
    scripted.take_screens = kAtSnaps | kAtEnd;
    scripted.take_screen = [&](const std::string& when) {
        const platform::Picture picture = platform::Machine::Current().CurrentPicture();
        // The view must take in the picture first; the getters below then describe this moment.
        view.Look(picture);
        Look look;
        look.when = when;
        look.mode = view.mode();
        look.lines = view.lines();
        look.cursor_line = view.cursor_line();
        look.description = view.description();
        look.announcement = view.announcement();
        if (picture.figure != nullptr) {
            look.figure = *picture.figure;
            // Curves can be traced only with both a plot area and a display list; otherwise the
            // trace stays empty.
            if (look.figure.plot && picture.display_list != nullptr)
                look.trace = platform::TraceCurves(*picture.display_list, *look.figure.plot);
        }
        looks.push_back(std::move(look));
    };
    // RunOnHost owns the LookingHost, which holds only references to scripted and view, so both
    // must live until it returns.
    platform::RunOnHost(std::make_unique<LookingHost>(scripted, view), adapter, main);
    return looks;
}

} // namespace testsupport
