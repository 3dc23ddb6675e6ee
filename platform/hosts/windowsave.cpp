// The window's PNG and PDF of the screen, and the notice in its title.
#include "platform/hosts/windowsave.h"

#include "platform/filefailure.h"
#include "platform/hosts/pngwrite.h"
#include "platform/hosts/programtitle.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// PROGRAM-DATE-TIME.EXT in the working directory, with -2, -3, ... when a
// file of that name is there already (two saves in one second).
std::string SaveFileName(std::string_view extension) {
    const std::time_t now = std::time(nullptr);
    // The stamp is local time and takes 15 characters and the ending null, well within the 32.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::string base = std::string(program_invocation_short_name) + "-" + stamp;
    std::string name = base + "." + std::string(extension);
    // Counts up until access finds no file: base.png, then base-2.png, base-3.png.
    for (int n = 2; access(name.c_str(), F_OK) == 0; ++n)
        name = base + "-" + std::to_string(n) + "." + std::string(extension);
    return name;
}

// The file's full path, for the user to find it.
std::string WhereSaved(const std::string& name) {
    // With an error code current_path does not throw; if the folder cannot be told, the bare name
    // has to do.
    std::error_code failure;
    const std::filesystem::path folder = std::filesystem::current_path(failure);
    return failure ? name : (folder / name).string();
}

// Tells the outcome twice: the line on stderr has the full path either way, the returned text for
// the title has the path or, on failure, only the reason. `failure` is read only when `saved` is
// false.
std::string Report(const std::string& name, bool saved, FileFailure failure) {
    const std::string path = WhereSaved(name);
    if (saved) {
        std::fprintf(stderr, "Bild gespeichert: %s\n", path.c_str());
        return "gespeichert: " + path;
    }
    const std::string reason = FailureText(failure);
    std::fprintf(stderr, "Bild nicht gespeichert: %s: %s\n", path.c_str(), reason.c_str());
    return "nicht gespeichert: " + reason;
}

} // namespace

std::string SaveScreenPng(const Picture& shown) {
    // Returns before a name is chosen, so nothing is written, not even to stderr.
    if (shown.pixels == nullptr)
        return "noch kein Bild";
    const std::string name = SaveFileName("png");
    FileFailure failure;
    const bool saved = WritePicturePng(name, shown, PaletteChoice::Screen, failure);
    return Report(name, saved, failure);
}

std::string SaveScreenPdf(const Picture& picture, const DisplayList* list, const PaperChoice& paper) {
    // An empty result means there is no page to write; otherwise the page is moved into the
    // document below and must not be used after that.
    std::optional<DocumentPage> page = PictureOnPaper(picture, list, paper);
    if (!page)
        return "noch kein Bild";
    const std::string name = SaveFileName("pdf");
    const Document document{DocumentTitle(paper.program, paper.title), {std::move(*page)}};
    FileFailure failure;
    const bool saved = WriteDocumentFile(name, document, ExportFormat::Pdf, failure);
    return Report(name, saved, failure);
}

// A second notice replaces the first and starts the time anew. While until_ is set, SetMark leaves
// the title alone and Tick has a title to put back.
void TitleNotice::Show(SDL_Window* window, const std::string& text) {
    const std::string title = std::string(program_invocation_short_name) + " - " + text;
    SDL_SetWindowTitle(window, title.c_str());
    until_ = std::chrono::steady_clock::now() + kSaveNoticeTime;
}

std::string TitleNotice::Plain() const {
    return std::string(program_invocation_short_name) + (mark_.empty() ? "" : " - " + mark_);
}

void TitleNotice::SetMark(SDL_Window* window, const std::string& mark) {
    mark_ = mark;
    // During a notice the mark is only kept; Tick shows it through Plain() when the time is up.
    if (!until_)
        SDL_SetWindowTitle(window, Plain().c_str());
}

int TitleNotice::Tick(SDL_Window* window) {
    if (!until_)
        return -1;
    const auto left = *until_ - std::chrono::steady_clock::now();
    // The cast cuts off fractions, so one is added: 0.4 ms left gives 1, not 0, and the caller
    // does not wake before the notice is over.
    if (left > std::chrono::steady_clock::duration::zero())
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1;
    SDL_SetWindowTitle(window, Plain().c_str());
    // Without this each later Tick would set the title again, and SetMark would never write it
    // directly.
    until_.reset();
    return -1;
}

} // namespace platform
