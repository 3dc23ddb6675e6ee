// mathdemos: the launcher of the classroom programs. Without an argument it
// shows the menu; with a program's name it starts that program in its place,
// with --keys, --replay and --record as the settings of a replay and a recording;
// --help and --version answer as command-line tools do.
#include "launcher/catalog.h"
#include "launcher/childrun.h"
#include "launcher/programfile.h"
#include "launcher/session.h"
#include "platform/console/shownvalue.h"
#include "platform/standardfds.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#ifndef MATHDEMOS_VERSION
// Has to be a string literal when the build defines it, because Version joins it to its neighbours
// at compile time.
#define MATHDEMOS_VERSION "0"
#endif

namespace launcher {
namespace {

constexpr int kUsageError = 2;
// The status shells also use for a command they cannot find.
constexpr int kCannotStartProgram = 127;

void Help() {
    std::string text = "Aufruf: mathdemos [PROGRAMM [--keys DATEI] [--replay ART] [--record DATEI]]\n"
                       "Mathematik-Demonstrationen für den Unterricht.\n"
                       "\n"
                       "Ohne PROGRAMM zeigt mathdemos ein Menü der Programme: Auswahl mit den\n"
                       "Pfeiltasten oder den Zifferntasten, Start mit Enter, Ende mit Esc. Nach dem\n"
                       "Ende eines Programms erscheint wieder das Menü.\n"
                       "Mit PROGRAMM startet mathdemos dieses Programm gleich.\n"
                       "\n"
                       "Programme:\n";
    for (const ProgramEntry& entry : kPrograms) {
        std::string name(entry.name);
        // Pads the name so that the titles line up, but would also cut a name longer than 11
        // characters.
        name.resize(11, ' ');
        text += "  " + name + std::string(entry.title) + "\n";
    }
    text += "\n"
            "Optionen:\n"
            "  --help     diese Hilfe zeigen und beenden\n"
            "  --version  die Version zeigen und beenden\n"
            "\n"
            "Vorbereitete Vorführungen (nach PROGRAMM):\n"
            "  --keys DATEI    die Aufnahme DATEI abspielen, danach gehört die Tastatur\n"
            "                  wieder der Klasse\n"
            "  --replay ART    pace (im Tempo der Aufnahme, Vorgabe), fast (sofort bis zum\n"
            "                  Ende) oder step (Schritt für Schritt: F12 gibt die nächste Taste)\n"
            "  --record DATEI  die Tasten dieses Laufs als Aufnahme in DATEI schreiben\n"
            "\n"
            "Wo das Bild erscheint, bestimmen Umgebungsvariablen: MATHDEMO_HOST=window,\n"
            "terminal oder headless (ohne sie ein Fenster, wenn eine grafische Oberfläche\n"
            "da ist, sonst das Terminal von mindestens 80x25 Zeichen), MATHDEMO_ADAPTER=vga,\n"
            "ega, herc, cga oder none. Mehr dazu in mathdemos(1).\n";
    std::fputs(text.c_str(), stdout);
}

void Version() { std::fputs("mathdemos " MATHDEMOS_VERSION "\n", stdout); }

// Writes to stderr, so that a complaint never mixes with output that is being piped, and gives the
// status for Main to return.
int Usage(const std::string& complaint) {
    std::fprintf(stderr, "mathdemos: %s\nAufruf: mathdemos [PROGRAMM]; mehr mit: mathdemos --help\n",
                 complaint.c_str());
    return kUsageError;
}

// The options after a program's name and the settings they give it.
struct ProgramOption {
    std::string_view option;
    const char* variable;
    // Removed from the environment when the option is given, so that an inherited value cannot
    // compete with it; nullptr where there is no such rival.
    const char* unset; // a setting that would stand in for it
};
constexpr ProgramOption kProgramOptions[] = {
    {"--keys", "MATHDEMO_KEYS_FILE", "MATHDEMO_KEYS"},
    {"--replay", "MATHDEMO_REPLAY", nullptr},
    {"--record", "MATHDEMO_RECORD", nullptr},
};

// Sets the environment of the program from its options; gives the complaint
// about them, empty when they are good. The program checks the values.
std::string ApplyProgramOptions(int argc, char** argv) {
    // Options and values come in pairs from argv[2] on. For `NAME --keys a.txt` argc is 4: i = 2
    // is the option, argv[3] its value, and the loop ends at i = 4.
    for (int i = 2; i < argc; i += 2) {
        const std::string_view option = argv[i];
        const ProgramOption* found = nullptr;
        for (const ProgramOption& candidate : kProgramOptions)
            if (candidate.option == option)
                found = &candidate;
        // A word without a leading dash can only be a surplus argument here, since values are
        // skipped together with their option.
        if (found == nullptr)
            return option.empty() || option[0] != '-' ? "zu viele Argumente"
                                                      : "unbekannte Option " + platform::ShownValue(option);
        // With `NAME --keys` argc is 3, so i + 1 = 3 is past the last argument. A following word
        // that starts with a dash is still taken as the value.
        if (i + 1 >= argc)
            return std::string(option) + " braucht einen Wert";
        if (found->unset != nullptr)
            unsetenv(found->unset);
        // Overwrites an inherited value, and of an option given twice the last one counts. The
        // settings reach the program because ExecProgram hands on this same environment.
        setenv(found->variable, argv[i + 1], 1);
    }
    return "";
}

// Comes back only when the program was not found or the exec failed; either way `error` holds the
// reason. On success the program's own exit status takes the place of this one.
int Start(std::string_view name) {
    std::string error;
    const std::optional<std::string> path = ProgramFile(name, error);
    if (path)
        ExecProgram(*path, error);
    std::fprintf(stderr, "mathdemos: %s\n", error.c_str());
    return kCannotStartProgram;
}

// The order of the checks matters: the launcher's own options first, then the name, and the
// program's options last, so that the environment is changed only for a known program.
int Main(int argc, char** argv) {
    if (argc < 2)
        return RunMenuSession();
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        Help();
        // Buffered text may fail only when it is flushed, so the flush is checked as well: with
        // stdout on a full disk, the status is 1 instead of 0.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (first == "--version") {
        Version();
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (!first.empty() && first[0] == '-')
        return Usage("unbekannte Option " + platform::ShownValue(first));
    // An empty argument also ends up here, having passed the dash test above, and is reported as
    // an unknown program.
    if (!FindProgram(first)) {
        std::string names;
        for (const ProgramEntry& entry : kPrograms)
            names += (names.empty() ? "" : ", ") + std::string(entry.name);
        return Usage("unbekanntes Programm " + platform::ShownValue(first) + " (bekannt: " + names + ")");
    }
    if (const std::string complaint = ApplyProgramOptions(argc, argv); !complaint.empty())
        return Usage(complaint);
    return Start(first);
}

} // namespace
} // namespace launcher

int main(int argc, char** argv) {
    // Comes before everything else: a file opened while descriptor 0, 1 or 2 is closed would get
    // that number, and messages could then be written into it.
    platform::ReopenClosedStandardDescriptors();
    return launcher::Main(argc, argv);
}
