// The launcher as a user meets it, under the headless host: the menu screen,
// its keys (which line is marked after them), Esc, a program started from the
// menu with the rest of the key script, a program started by name, and the
// command line (--help, --version, what is refused). Where the programs are
// looked for is checked in a folder laid out like the installed package.
#include "launcher/catalog.h"
#include "tests/support/headless_run.h"
#include "tests/support/pixels.h"
#include "tests/support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testsupport::Padded;
using testsupport::Row;
using testsupport::RunHeadless;
using testsupport::Screen;

constexpr int kFirstProgramRow = 7;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The menu line of the program at `index`, as the text dump shows it.
std::string MenuLine(size_t index, bool marked) {
    const launcher::ProgramEntry& entry = launcher::kPrograms[index];
    std::string name(entry.name);
    name.resize(9, ' ');
    std::string line = std::string(" ║ ") + (marked ? "► " : "  ") + std::to_string(index + 1) + "   " + name + "   " +
                       std::string(entry.menu);
    // Pad to the right bar by characters, not bytes.
    size_t chars = 0;
    for (unsigned char c : line)
        chars += (c & 0xC0) != 0x80;
    line.append(78 - chars, ' ');
    return line + "║ ";
}

// The index of the marked line on a menu screen, or -1.
int MarkedLine(const std::string& text) {
    int marked = -1;
    for (size_t i = 0; i < launcher::kPrograms.size(); ++i)
        if (Row(text, kFirstProgramRow + 2 * static_cast<int>(i)) == MenuLine(i, true))
            marked = marked == -1 ? static_cast<int>(i) : -2;
    return marked;
}

TEST(LauncherMenu, Screen) {
    const auto run = RunHeadless("mathdemos", "{Snap}{Esc}");
    ASSERT_EQ(run.texts.size(), 2u) << run.standard_error;
    const std::string bar = " ╠" + [] {
        std::string s;
        for (int i = 0; i < 76; ++i)
            s += "═";
        return s;
    }() + "╣ ";
    const std::string& menu = run.texts[0];
    EXPECT_EQ(Row(menu, 3), Padded(" ║            M A T H E M A T I K - D E M O N S T R A T I O N E N             ║"));
    EXPECT_EQ(Row(menu, 5), bar);
    EXPECT_EQ(Row(menu, 21), bar);
    EXPECT_EQ(Row(menu, 22), Padded(" ║           ↑ ↓ oder 1 - 7: Auswahl     Enter: Start     Esc: Ende           ║"));
    for (size_t i = 0; i < launcher::kPrograms.size(); ++i)
        EXPECT_EQ(Row(menu, kFirstProgramRow + 2 * static_cast<int>(i)), MenuLine(i, i == 0)) << i;
    // The marked line is drawn black on light grey, the others light grey on black.
    const auto& picture = run.images[0];
    EXPECT_EQ(picture.At(40, (kFirstProgramRow - 1) * 16 + 1), testsupport::kLightGrey);
    EXPECT_EQ(picture.At(40, (kFirstProgramRow + 1) * 16 + 1), testsupport::kBlack);
    // Esc leaves an empty screen and status 0.
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.final_text(), Screen({}));
}

TEST(LauncherMenu, KeysMarkALine) {
    struct Case {
        const char* keys;
        int marked;
        const char* why;
    };
    const Case cases[] = {
        {"", 0, "the first program at the start"},
        {"{Down}", 1, "Down"},
        {"{Down}{Down}{Up}", 1, "Up"},
        {"{Up}", 6, "Up from the first goes round to the last"},
        {"{End}{Down}", 0, "Down from the last goes round to the first"},
        {"{End}", 6, "End"},
        {"{End}{Home}", 0, "Home"},
        {"{PgDn}", 6, "PgDn"},
        {"{End}{PgUp}", 0, "PgUp"},
        {"5", 4, "a number key marks its line"},
        {"7", 6, "the last number"},
        {"58{F1}x{Left} {Tab}0", 4, "other keys and numbers change nothing"},
    };
    for (const Case& c : cases) {
        const auto run = RunHeadless("mathdemos", std::string(c.keys) + "{Snap}{Esc}");
        ASSERT_EQ(run.texts.size(), 2u) << c.why << run.standard_error;
        EXPECT_EQ(MarkedLine(run.texts[0]), c.marked) << c.why;
        EXPECT_EQ(run.exit_code, 0) << c.why;
    }
}

TEST(LauncherMenu, ExhaustedScriptEndsLikeAProgram) {
    const auto run = RunHeadless("mathdemos", "{Down}");
    EXPECT_EQ(run.exit_code, 124);
    EXPECT_EQ(MarkedLine(run.final_text()), 1);
}

TEST(LauncherMenu, BadSettingsStopBeforeTheMenu) {
    const auto run = RunHeadless("mathdemos", "", {.env = {{"MATHDEMO_ADAPTER", "xga"}}});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.standard_error.find("MATHDEMO_ADAPTER"), std::string::npos) << run.standard_error;
    EXPECT_TRUE(run.texts.empty());
}

// Enter starts the marked program; on the headless host it gets the rest of
// the script, writes its dumps under PREFIX-PROGRAM and its status is the run's.
TEST(LauncherMenu, StartsTheMarkedProgramWithTheRestOfTheScript) {
    struct Case {
        const char* menu_keys;
        const char* program;
        const char* program_keys;
        int status;
        const char* why;
    };
    const Case cases[] = {
        {"2{Enter}", "pistab", "{Snap}x{Esc}", 0, "pistab, Esc ends it"},
        {"{Up}{Enter}", "sampleval", "", 124, "sampleval, its script exhausted"},
        {"{Enter}", "countloop", "0{Enter}1{Enter}0.1{Enter}{Esc}", 0, "countloop's typed lines"},
        {"{Down*3}{Enter}", "trigkurv", "{Enter}{F10}", 0, "a repeat split between menu and program"},
    };
    for (const Case& c : cases) {
        const testsupport::TempFolder dir("launcher-test");
        const std::string prefix = (dir.path() / "menu").string();
        const auto menu =
            RunHeadless("mathdemos", std::string(c.menu_keys) + c.program_keys, {.env = {{"MATHDEMO_DUMP", prefix}}});
        const auto alone = RunHeadless(c.program, c.program_keys);
        EXPECT_EQ(menu.exit_code, c.status) << c.why << menu.standard_error;
        EXPECT_EQ(alone.exit_code, c.status) << c.why;
        EXPECT_EQ(MarkedLine(ReadFile(prefix + "-1.txt")), launcher::FindProgram(c.program).value()) << c.why;
        EXPECT_FALSE(fs::exists(prefix + "-2.txt")) << c.why << ": one dump of the menu, at its end";
        // The program's dumps, under its own prefix, are those of the program started by itself.
        ASSERT_FALSE(alone.texts.empty()) << c.why;
        for (size_t k = 0; k < alone.texts.size(); ++k)
            EXPECT_EQ(ReadFile(prefix + "-" + c.program + "-" + std::to_string(k + 1) + ".txt"), alone.texts[k])
                << c.why << ": dump " << k + 1;
        EXPECT_EQ(ReadFile(prefix + "-" + c.program + ".log"), alone.log) << c.why;
        EXPECT_EQ(menu.standard_output, alone.standard_output) << c.why;
    }
}

// --- the command line ---------------------------------------------------------

struct Output {
    int status = -1;
    std::string out, err;
};

// Runs `path` with `args` and the given extra environment, waiting for its end.
Output RunWith(const std::string& path, std::vector<std::string> args, std::vector<std::string> env = {}) {
    const testsupport::TempFolder dir("launcher-test");
    const std::string out = (dir.path() / "out").string(), err = (dir.path() / "err").string();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "r", stdin) || !freopen(out.c_str(), "w", stdout) ||
            !freopen(err.c_str(), "w", stderr))
            _exit(126);
        for (std::string& e : env)
            putenv(e.data());
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(126);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

TEST(LauncherCommandLine, HelpAndVersion) {
    const std::string launcher = testsupport::ProgramPath("mathdemos");
    const Output help = RunWith(launcher, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Aufruf: mathdemos [PROGRAMM [--keys DATEI] [--replay ART] [--record DATEI]]\n", 0), 0u)
        << help.out;
    for (const auto& entry : launcher::kPrograms)
        EXPECT_NE(help.out.find("  " + std::string(entry.name) + " "), std::string::npos) << entry.name;
    EXPECT_EQ(help.err, "");
    const Output version = RunWith(launcher, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "mathdemos " MATHDEMOS_VERSION "\n");
    // Where standard output cannot be written, the answer is a failure.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/full", "w", stdout))
            _exit(126);
        execl(launcher.c_str(), launcher.c_str(), "--help", static_cast<char*>(nullptr));
        _exit(126);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 1) << "--help into a full disk";
}

TEST(LauncherCommandLine, OnlyTheSevenNamesStartAnything) {
    const std::string launcher = testsupport::ProgramPath("mathdemos");
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    const Case cases[] = {
        {{"foo"}, "an unknown name"},
        {{"../bin/pistab"}, "a path"},
        {{"/bin/sh"}, "an absolute path"},
        {{"pistab;sh"}, "a shell command"},
        {{"PISTAB"}, "names are exact"},
        {{""}, "an empty name"},
        {{"mathdemos"}, "the launcher itself"},
        {{"real6-eval"}, "a tool of the build"},
        {{"pistab", "countloop"}, "two names"},
        {{"--fast"}, "an unknown option"},
        {{"pistab", "--keys"}, "an option without its value"},
        {{"pistab", "--step", "x"}, "an unknown option after the name"},
        {{"--keys", "x.keys"}, "options only after a program"},
    };
    for (const Case& c : cases) {
        const Output run = RunWith(launcher, c.args, {"MATHDEMO_HOST=headless", "MATHDEMO_KEYS={Esc}"});
        EXPECT_EQ(run.status, 2) << c.why;
        EXPECT_EQ(run.out, "") << c.why;
        EXPECT_NE(run.err.find("mathdemos --help"), std::string::npos) << c.why << ": " << run.err;
    }
}

TEST(LauncherCommandLine, ProgramByNameIsTheProgram) {
    for (const char* program : {"countloop", "pistab", "probnet"}) {
        const testsupport::TempFolder dir("launcher-test");
        const std::string keys = "{Snap}0{Enter}{Esc}";
        const auto alone = RunHeadless(program, keys);
        const Output run = RunWith(
            testsupport::ProgramPath("mathdemos"), {program},
            {"MATHDEMO_HOST=headless", "MATHDEMO_KEYS=" + keys, "MATHDEMO_DUMP=" + (dir.path() / "d").string()});
        EXPECT_EQ(run.status, alone.exit_code) << program;
        EXPECT_EQ(run.out, alone.standard_output) << program;
        for (size_t k = 0; k < alone.texts.size(); ++k)
            EXPECT_EQ(ReadFile(dir.path() / ("d-" + std::to_string(k + 1) + ".txt")), alone.texts[k]) << program;
    }
}

// mathdemos PROGRAM --keys FILE: the program replays the file (on the headless
// host at once, as any script), and --record writes what it got.
TEST(LauncherCommandLine, AProgramWithAKeyScriptAndARecording) {
    const testsupport::TempFolder dir("launcher-keys");
    const std::string script = (dir.path() / "lesson.keys").string();
    std::ofstream(script) << "{Adapter none}\n{Wait 500}0{Enter}1{Enter}0.1{Enter}{Snap}";
    const std::string recording = (dir.path() / "again.keys").string();
    const Output run =
        RunWith(testsupport::ProgramPath("mathdemos"),
                {"countloop", "--keys", script, "--replay", "step", "--record", recording},
                {"MATHDEMO_HOST=headless", "MATHDEMO_KEYS={Esc}", "MATHDEMO_DUMP=" + (dir.path() / "d").string()});
    EXPECT_EQ(run.status, 124) << run.err;
    const auto alone = RunHeadless("countloop", "0{Enter}1{Enter}0.1{Enter}{Snap}");
    EXPECT_EQ(ReadFile(dir.path() / "d-1.txt"), alone.texts[0]);
    EXPECT_EQ(ReadFile(recording), "{Adapter none}\n{Wait 500}0{Enter}\n1{Enter}\n0.1{Enter}\n");
}

// Laid out as the package installs it: bin/mathdemos and libexec/mathdemos/PROGRAM.
// The programs are taken from libexec/mathdemos only, never from beside the
// launcher (where another package might have put a program of the same name).
TEST(LauncherCommandLine, InstalledLayout) {
    const testsupport::TempFolder root("launcher-test");
    fs::create_directories(root.path() / "bin");
    fs::create_directories(root.path() / "libexec/mathdemos");
    fs::copy_file(testsupport::ProgramPath("mathdemos"), root.path() / "bin/mathdemos");
    fs::copy_file(testsupport::ProgramPath("pistab"), root.path() / "libexec/mathdemos/pistab");
    {
        std::ofstream decoy(root.path() / "bin/pistab");
        decoy << "#!/bin/sh\ntouch " << (root.path() / "decoy-ran").string() << "\n";
    }
    fs::permissions(root.path() / "bin/pistab", fs::perms::owner_all);
    const std::string launcher = (root.path() / "bin/mathdemos").string();
    const std::vector<std::string> env = {"MATHDEMO_HOST=headless", "MATHDEMO_KEYS={Esc}"};

    const Output pistab = RunWith(launcher, {"pistab"}, env);
    EXPECT_EQ(pistab.status, 0) << pistab.err;
    EXPECT_FALSE(fs::exists(root.path() / "decoy-ran"));

    const Output missing = RunWith(launcher, {"countloop"}, env);
    EXPECT_EQ(missing.status, 127);
    EXPECT_NE(missing.err.find("libexec/mathdemos/countloop"), std::string::npos) << missing.err;

    // From the menu: the missing program ends a headless run the same way.
    const Output from_menu = RunWith(launcher, {}, {"MATHDEMO_HOST=headless", "MATHDEMO_KEYS={Enter}"});
    EXPECT_EQ(from_menu.status, 127);
    EXPECT_NE(from_menu.err.find("countloop"), std::string::npos) << from_menu.err;
}

} // namespace
