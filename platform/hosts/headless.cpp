// The headless host: the keys are the script's, which the machine replays
// (platform/keypath.h), the clock is virtual, and the screen is written to files (or handed to a sink) at snapshots
// (and, when asked, at every Delay) and at the end of the run, in the formats and the palette of the settings. When the
// program waits for a key the script no longer has, the run ends (status 124); when a dump cannot be written, it ends
// with status 2.
#include "platform/hosts/headless.h"

#include "platform/hosts/hosts.h"

#include "platform/console/shownvalue.h"
#include "platform/console/textdump.h"
#include "platform/hosts/keptscreen.h"
#include "platform/hosts/ownedpicture.h"
#include "platform/hosts/pngwrite.h"
#include "platform/hosts/vectorexport.h"
#include "platform/systemerror.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

constexpr int kScriptExhausted = 124;
constexpr int kDumpFailed = 2;

class HeadlessHost final : public Host {
public:
    HeadlessHost(HeadlessOptions options, FILE* log)
        : prefix_(std::move(options.dump_prefix)),
          formats_(options.formats),
          palette_(options.palette),
          snap_delays_(options.snap_delays),
          log_(log),
          sink_(options.sink) {}
    ~HeadlessHost() override {
        if (log_ != nullptr)
            std::fclose(log_);
    }

    bool HasGraphics() const override { return true; }

    // Pictures are only kept for a snapshot at a Delay, which may come at any
    // time; the machine sends them with pixels while a {Snap} is ahead.
    bool WantsPixels() override { return Dumping() && snap_delays_ == SnapAtDelays::On; }
    bool TakesSnapshots() const override { return Dumping(); }

    // The machine presents only pictures that show something new, so the last
    // one received with pixels is what the screen shows at a snapshot; one
    // received without them leaves none to dump until a picture with pixels
    // follows, which the machine sends once a snapshot is ahead.
    // The display list is the machine's; it is only read at a wait, where it
    // is that of the last picture (host.h).
    void Present(const Picture& picture) override {
        if (!Dumping())
            return;
        shown_.Update(picture);
        shown_list_ = picture.display_list;
    }

    // {Snap} twice in a row (or {Snap*N}) at one wait is one picture, not
    // several copies of it: the machine calls this once for them.
    void Snapshot() override { DumpShown(); }

    // Every key is the script's: once the machine's replay has none left, a
    // wait for a key ends the run.
    Key WaitKey() override { throw RunAborted{kScriptExhausted, "key script exhausted"}; }
    bool KeyAvailable() override { throw RunAborted{kScriptExhausted, "key script exhausted"}; }

    // The replay waits for the time of its next key on the virtual clock.
    bool WaitForKey(int ms) override {
        if (ms < 0)
            throw RunAborted{kScriptExhausted, "key script exhausted"};
        now_ms_ += ms;
        return false;
    }
    bool RealTime() const override { return false; }

    void Delay(int ms) override {
        if (snap_delays_ == SnapAtDelays::On)
            DumpShown();
        Log("delay " + std::to_string(ms));
        now_ms_ += ms;
    }
    void Sound(int hz) override { Log("sound " + std::to_string(hz)); }
    void NoSound() override { Log("nosound"); }
    void Bell() override { Log("bell"); }

    void StandardOutput(std::string_view bytes) override {
        if (sink_ != nullptr) {
            sink_->StandardOutput(bytes);
            return;
        }
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        std::fflush(stdout);
    }

    // A dump that could not be written ends the run with status 2: a run whose
    // pictures are missing must not look like a good one.
    int Finish(const Picture& last, const RunEnd& end) override {
        if (write_failed_)
            return kDumpFailed;
        try {
            if (Dumping())
                Dump(last, last.display_list);
            if (log_ != nullptr && (std::fflush(log_) != 0 || std::ferror(log_)))
                Fail(prefix_ + ".log", SystemErrorText(errno));
        } catch (const RunAborted& e) {
            std::fprintf(stderr, "%s\n", e.reason.c_str());
            return e.exit_status;
        }
        return end.exit_code;
    }

private:
    bool Dumping() const { return sink_ != nullptr || !prefix_.empty(); }

    // The screen as the last picture showed it, if that came with its pixels.
    void DumpShown() {
        if (Dumping() && shown_.has_pixels())
            Dump(shown_.View(), shown_list_);
    }

    [[noreturn]] void Fail(const std::string& path, const std::string& reason) {
        write_failed_ = true;
        throw RunAborted{kDumpFailed, ShownPath(path) + " lässt sich nicht schreiben: " + reason};
    }

    // Snapshot K in each format asked for, or to the sink; `list` is the
    // display list of the picture's graphics.
    void Dump(const Picture& picture, const DisplayList* list) {
        ++dumps_;
        if (sink_ != nullptr) {
            sink_->Dump(dumps_, picture);
            return;
        }
        const std::string base = prefix_ + "-" + std::to_string(dumps_);
        if (formats_.Has(DumpFormat::Png))
            DumpPng(base + ".png", picture);
        if (formats_.Has(DumpFormat::Text))
            DumpText(base + ".txt", picture);
        if (formats_.Has(DumpFormat::Svg))
            DumpVector(base + ".svg", picture, list, ExportFormat::Svg);
        if (formats_.Has(DumpFormat::Pdf))
            DumpVector(base + ".pdf", picture, list, ExportFormat::Pdf);
    }

    void DumpPng(const std::string& path, const Picture& picture) {
        std::string error;
        if (!WritePicturePng(path, picture, palette_, error))
            Fail(path, error);
    }

    void DumpText(const std::string& path, const Picture& picture) {
        FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr)
            Fail(path, SystemErrorText(errno));
        const std::string text = TextScreenToUtf8(*picture.text);
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        if (std::fclose(f) != 0 || !written)
            Fail(path, SystemErrorText(errno));
    }

    // The document's title is the program's name. Graphics without a display
    // list (not drawn through the surface) is written as its pixels.
    void DumpVector(const std::string& path, const Picture& picture, const DisplayList* list, ExportFormat format) {
        DisplayList raster;
        if (picture.mode == VideoMode::Graphics && list == nullptr) {
            raster = RasterDisplayList(picture);
            list = &raster;
        }
        const auto source = VectorSourceOf(picture, list, program_invocation_short_name);
        std::string error = "kein Bildschirm";
        if (!source || !WriteVectorFile(path, *source, palette_, format, error))
            Fail(path, error);
    }

    void Log(const std::string& event) {
        if (sink_ != nullptr) {
            sink_->Log(now_ms_, event);
            return;
        }
        if (log_ != nullptr && std::fprintf(log_, "%lld %s\n", static_cast<long long>(now_ms_), event.c_str()) < 0)
            Fail(prefix_ + ".log", SystemErrorText(errno));
    }

    std::string prefix_;
    DumpFormats formats_;
    PaletteChoice palette_;
    SnapAtDelays snap_delays_;
    FILE* log_ = nullptr;
    int64_t now_ms_ = 0;
    int dumps_ = 0;
    bool write_failed_ = false;
    HeadlessSink* sink_ = nullptr;
    OwnedPicture shown_;                      // the last picture received, kept while dumps are taken
    const DisplayList* shown_list_ = nullptr; // its display list (the machine's)
};

// SVG and PDF dumps need the vector writer; a program that cannot load it
// does not start, rather than fail at its first snapshot.
bool LoadVectorWriterFor(const DumpFormats& formats, std::string& error) {
    if (!formats.Has(DumpFormat::Svg) && !formats.Has(DumpFormat::Pdf))
        return true;
    std::string reason;
    if (LoadVectorExport(reason))
        return true;
    error = "MATHDEMO_DUMP_FORMATS: SVG und PDF lassen sich nicht schreiben: " + reason;
    return false;
}

} // namespace

std::unique_ptr<Host> MakeHeadlessHost(HeadlessOptions options, std::string& error) {
    FILE* log = nullptr;
    if (options.sink == nullptr && !options.dump_prefix.empty()) {
        // The log is opened first, so that a prefix in a missing or read-only
        // folder stops the run before the program starts.
        const std::string path = options.dump_prefix + ".log";
        log = std::fopen(path.c_str(), "w");
        if (log == nullptr) {
            error = "MATHDEMO_DUMP: " + ShownPath(path) + " lässt sich nicht schreiben: " + SystemErrorText(errno);
            return nullptr;
        }
        if (!LoadVectorWriterFor(options.formats, error)) {
            std::fclose(log);
            return nullptr;
        }
    }
    return std::make_unique<HeadlessHost>(std::move(options), log);
}

int RunHeadless(const Settings& settings, const RunWithHost& run, std::string& error) {
    auto host = MakeHeadlessHost(
        HeadlessOptions{settings.dump_prefix, settings.dump_formats, settings.dump_palette, settings.snap_delays},
        error);
    if (!host)
        return kHostCannotStart;
    return run(std::move(host));
}

} // namespace platform
