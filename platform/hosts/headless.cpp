// The headless host: the keys are the script's, which the machine replays
// (platform/keypath.h), the clock is virtual, and the screen is written to files (or handed to a sink) at snapshots
// (and, when asked, at every Delay) and at the end of the run, in the formats and the palette of the settings, and the
// run's snapshots as one PDF at its end (book). When the program waits for a key the script no longer has, the run ends
// (status 124); when a dump cannot be written, it ends with status 2. Every file is written under a temporary name and
// renamed once whole.
#include "platform/hosts/headless.h"

#include "platform/hosts/hosts.h"

#include "platform/console/shownvalue.h"
#include "platform/console/textdump.h"
#include "platform/filefailure.h"
#include "platform/hosts/keptscreen.h"
#include "platform/hosts/ownedpicture.h"
#include "platform/hosts/paperfile.h"
#include "platform/hosts/pngwrite.h"
#include "platform/hosts/programtitle.h"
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
    HeadlessHost(HeadlessOptions options, std::unique_ptr<WholeFile> log)
        : prefix_(std::move(options.dump_prefix)),
          formats_(options.formats),
          png_palette_(options.palette.value_or(PaletteChoice::Screen)),
          paper_{options.palette.value_or(PaletteChoice::Print), options.handout, program_invocation_short_name,
                 options.program_title},
          snap_delays_(options.snap_delays),
          log_file_(std::move(log)),
          log_(log_file_ ? log_file_->stream() : nullptr),
          sink_(options.sink) {}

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
                Dump(last, last.display_list, RunEndDump::Yes);
            if (formats_.Has(DumpFormat::Book) && sink_ == nullptr)
                WriteBook();
            FileFailure failure;
            if (log_file_ && !log_file_->Commit(failure))
                Fail(prefix_ + ".log", FailureText(failure));
            log_ = nullptr;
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

    // Whether a dump is the screen at the run's end, which is left out of
    // the vector formats when it is blank (a program that ends clears it).
    enum class RunEndDump : uint8_t { No, Yes };

    // Snapshot K in each format asked for, or to the sink; `list` is the
    // display list of the picture's graphics.
    void Dump(const Picture& picture, const DisplayList* list, RunEndDump end = RunEndDump::No) {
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
        if (!formats_.Has(DumpFormat::Svg) && !formats_.Has(DumpFormat::Pdf) && !formats_.Has(DumpFormat::Book))
            return;
        std::optional<DocumentPage> page = PictureOnPaper(picture, list, paper_);
        if (!page)
            Fail(base + ".pdf", "kein Bildschirm");
        if (end == RunEndDump::Yes && BlankPage(*page))
            return;
        const Document one{DocumentTitle(paper_.program, paper_.title, dumps_), {*page}};
        if (formats_.Has(DumpFormat::Svg))
            DumpDocument(base + ".svg", one, ExportFormat::Svg);
        if (formats_.Has(DumpFormat::Pdf))
            DumpDocument(base + ".pdf", one, ExportFormat::Pdf);
        if (formats_.Has(DumpFormat::Book))
            book_.pages.push_back(std::move(*page));
    }

    void DumpPng(const std::string& path, const Picture& picture) {
        FileFailure failure;
        if (!WritePicturePng(path, picture, png_palette_, failure))
            Fail(path, FailureText(failure));
    }

    void DumpText(const std::string& path, const Picture& picture) {
        FileFailure failure;
        if (!WriteWholeFile(path, TextScreenToUtf8(*picture.text), failure))
            Fail(path, FailureText(failure));
    }

    void DumpDocument(const std::string& path, const Document& document, ExportFormat format) {
        FileFailure failure;
        if (!WriteDocumentFile(path, document, format, failure))
            Fail(path, FailureText(failure));
    }

    // PREFIX.pdf: a page per snapshot, in order; a run without any has none.
    void WriteBook() {
        if (book_.pages.empty())
            return;
        book_.title = DocumentTitle(paper_.program, paper_.title);
        DumpDocument(prefix_ + ".pdf", book_, ExportFormat::Pdf);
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
    PaletteChoice png_palette_;
    PaperChoice paper_;
    SnapAtDelays snap_delays_;
    std::unique_ptr<WholeFile> log_file_; // PREFIX.log, renamed into place at the end
    FILE* log_ = nullptr;
    Document book_;
    int64_t now_ms_ = 0;
    int dumps_ = 0;
    bool write_failed_ = false;
    HeadlessSink* sink_ = nullptr;
    OwnedPicture shown_;                      // the last picture received, kept while dumps are taken
    const DisplayList* shown_list_ = nullptr; // its display list (the machine's)
};

} // namespace

std::unique_ptr<Host> MakeHeadlessHost(HeadlessOptions options, std::string& error) {
    std::unique_ptr<WholeFile> log;
    if (options.sink == nullptr && !options.dump_prefix.empty()) {
        // The log is opened first, so that a prefix in a missing or read-only
        // folder, or one whose log is no regular file, stops the run before
        // the program starts.
        const std::string path = options.dump_prefix + ".log";
        log = std::make_unique<WholeFile>();
        FileFailure failure;
        if (!log->Open(path, failure)) {
            error = "MATHDEMO_DUMP: " + ShownPath(path) + " lässt sich nicht schreiben: " + FailureText(failure);
            return nullptr;
        }
    }
    return std::make_unique<HeadlessHost>(std::move(options), std::move(log));
}

int RunHeadless(const Settings& settings, const RunWithHost& run, std::string& error) {
    auto host = MakeHeadlessHost(HeadlessOptions{settings.dump_prefix, settings.dump_formats, settings.paper_palette,
                                                 settings.handout, settings.program_title, settings.snap_delays},
                                 error);
    if (!host)
        return kHostCannotStart;
    return run(std::move(host));
}

} // namespace platform
