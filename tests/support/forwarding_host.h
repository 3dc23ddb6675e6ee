// A host that hands every call on to another one. A test derives from it to
// look at or change a few calls of a real host, or uses Borrow to give
// RunOnHost, which takes its host over, a host that the test keeps and looks
// at after the run.
#pragma once

#include "platform/host.h"

#include <memory>

namespace testsupport {

class ForwardingHost : public platform::Host {
public:
    explicit ForwardingHost(platform::Host& to) : to_(to) {}

    bool HasGraphics() const override { return to_.HasGraphics(); }
    void Present(const platform::Picture& picture) override { to_.Present(picture); }
    bool WantsPixels() override { return to_.WantsPixels(); }
    platform::Key WaitKey() override { return to_.WaitKey(); }
    bool KeyAvailable() override { return to_.KeyAvailable(); }
    void Delay(int ms) override { to_.Delay(ms); }
    bool WaitForKey(int ms) override { return to_.WaitForKey(ms); }
    bool RealTime() const override { return to_.RealTime(); }
    void Snapshot() override { to_.Snapshot(); }
    bool TakesSnapshots() const override { return to_.TakesSnapshots(); }
    void ShowReplay(platform::ReplayMark mark) override { to_.ShowReplay(mark); }
    void Sound(int hz) override { to_.Sound(hz); }
    void NoSound() override { to_.NoSound(); }
    void Bell() override { to_.Bell(); }
    void StandardOutput(std::string_view bytes) override { to_.StandardOutput(bytes); }
    int Finish(const platform::Picture& last, const platform::RunEnd& end) override { return to_.Finish(last, end); }

protected:
    platform::Host& to_;
};

// A host for RunOnHost that forwards to `host`, which must outlive the run.
inline std::unique_ptr<platform::Host> Borrow(platform::Host& host) { return std::make_unique<ForwardingHost>(host); }

} // namespace testsupport
