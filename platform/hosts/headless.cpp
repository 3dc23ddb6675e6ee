// The headless host: keys come from a key script, the clock is virtual, and the
// screen is written to files at snapshots and at the end of the run. When the
// program waits for a key the script no longer has, the run ends (status 124).
#include "platform/hosts/hosts.h"

#include "platform/pngwrite.h"
#include "platform/textdump.h"
#include "platform/textscreen.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace platform {
namespace {

constexpr int kScriptExhausted = 124;

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(HeadlessOptions options)
        : keys_(std::move(options.script)), prefix_(std::move(options.dump_prefix)) {
        if (!prefix_.empty()) {
            log_ = std::fopen((prefix_ + ".log").c_str(), "w");
            if (log_ == nullptr)
                std::fprintf(stderr, "cannot write %s.log\n", prefix_.c_str());
        }
    }
    ~HeadlessHost() override {
        if (log_ != nullptr)
            std::fclose(log_);
    }

    bool HasGraphics() const override { return true; }

    // Pictures are only kept for a snapshot that is due at the next wait.
    bool WantsPixels() override { return !prefix_.empty() && keys_.AtSnap(); }

    void Present(const Picture& picture) override {
        if (picture.pixels == nullptr || !WantsPixels())
            return;
        snap_ = Saved{};
        snap_->picture = picture;
        snap_->pixels.assign(picture.pixels, picture.pixels + static_cast<size_t>(picture.width) * picture.height);
        snap_->picture.pixels = snap_->pixels.data();
        snap_->text = *picture.text;
        snap_->picture.text = &snap_->text;
    }

    Key WaitKey() override {
        TakeSnapshots();
        if (!keys_.HasKey())
            throw RunAborted{kScriptExhausted, "key script exhausted"};
        return keys_.TakeKey();
    }

    bool KeyAvailable() override {
        TakeSnapshots();
        if (!keys_.HasKey())
            throw RunAborted{kScriptExhausted, "key script exhausted"};
        return true;
    }

    void Delay(int ms) override {
        Log("delay " + std::to_string(ms));
        now_ms_ += ms;
    }
    void Sound(int hz) override { Log("sound " + std::to_string(hz)); }
    void NoSound() override { Log("nosound"); }
    void Bell() override { Log("bell"); }

    void StandardOutput(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fflush(stdout);
    }

    int Finish(const Picture& last, const RunEnd& end) override {
        if (!prefix_.empty())
            Dump(last);
        if (log_ != nullptr)
            std::fflush(log_);
        return end.exit_code;
    }

private:
    struct Saved {
        Picture picture;
        std::vector<uint8_t> pixels;
        TextScreen text;
    };

    void TakeSnapshots() {
        while (keys_.AtSnap()) {
            keys_.TakeSnap();
            if (!prefix_.empty() && snap_)
                Dump(snap_->picture);
        }
        snap_.reset();
    }

    void Dump(const Picture& picture) {
        const std::string base = prefix_ + "-" + std::to_string(++dumps_);
        std::string error;
        if (!WritePicturePng(base + ".png", picture, error))
            std::fprintf(stderr, "cannot write %s.png: %s\n", base.c_str(), error.c_str());
        if (FILE* f = std::fopen((base + ".txt").c_str(), "w")) {
            const std::string text = TextScreenToUtf8(*picture.text);
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        } else {
            std::fprintf(stderr, "cannot write %s.txt\n", base.c_str());
        }
    }

    void Log(const std::string& event) {
        if (log_ != nullptr)
            std::fprintf(log_, "%lld %s\n", static_cast<long long>(now_ms_), event.c_str());
    }

    KeyScriptCursor keys_;
    std::string prefix_;
    FILE* log_ = nullptr;
    int64_t now_ms_ = 0;
    int dumps_ = 0;
    std::optional<Saved> snap_;
};

} // namespace

std::unique_ptr<Host> MakeHeadlessHost(HeadlessOptions options) {
    return std::make_unique<HeadlessHost>(std::move(options));
}

} // namespace platform
