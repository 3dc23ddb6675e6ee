// Key storms against every program: long seeded random key scripts, weighted
// toward the keys each program reacts to, run under the headless host (in the
// asan build: under AddressSanitizer and UndefinedBehaviorSanitizer). Every
// run must end within a time bound, by running out of keys or by the
// program's own end, with an exit code the program may end with, with nothing
// on the standard error but the headless host's own line, and with a runtime
// error message exactly when the exit code is a runtime error.
//
// A storm counts the keys the program really took, not the keys it was given:
// runs go on until that count reaches MATHDEMOS_STORM_KEYS (default: 100000
// in a sanitizer build, 200000 otherwise). The weights are chosen so that the
// programs' own ends (Esc at the menu, F10, the final Enter) are rare, and a
// storm whose runs keep ending at the start fails. A failing run leaves its
// script as storm-PROGRAM-RUN.keys in the test's working directory and prints
// the command that replays it; with MATHDEMOS_STORM_KEEP set, every run leaves
// its script and its final screen (storm-PROGRAM-RUN.txt) there, for tuning.
#include "mathcore/fatal.h"
#include "tests/robustness/storm.h"
#include "tests/support/headless_run.h"
#include "tests/support/testsettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using robustness::Token;

struct StormProgram {
    const char* name;
    std::vector<Token> tokens;
    std::set<int> own_ends;            // exit codes of the program's own ends
    std::vector<const char*> adapters; // one per run, in turn
    int keys_per_run;
};

// Tokens every storm mixes in at a low weight: keys no dialogue of these
// programs uses, and extended keys of every kind.
std::vector<Token> WithStrays(std::vector<Token> tokens) {
    for (const char* stray :
         {"{Up}",  "{Down}",  "{Left}",  "{Right}", "{Home}", "{End}", "{PgUp}", "{PgDn}", "{Ins}", "{Del}", "{F11}",
          "{F12}", "{Alt+D}", "{Alt+X}", "{Tab}",   "x",      "Q",     "ä",      "ß",      "{{",    "~"})
        tokens.push_back(Token{stray, 1});
    return tokens;
}

std::vector<Token> Digits(int weight) {
    std::vector<Token> tokens;
    for (char d = '0'; d <= '9'; ++d)
        tokens.push_back(Token{std::string(1, d), weight});
    return tokens;
}

std::vector<Token> Join(std::vector<Token> a, const std::vector<Token>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Graphics programs run on every adapter in turn, VGA most often. Without a
// usable adapter they end with exit code 1: trigkurv after its VGA error box
// on anything but VGA, probnet and sampleval after their start-up message,
// linode at its first graphics operation (it does not test InitGraph).
const std::vector<const char*> kAdapters = {"vga", "ega", "vga", "herc", "vga", "cga", "vga", "none"};
const std::vector<const char*> kMostlyVga = {"vga", "vga", "vga", "vga", "vga", "vga", "vga", "ega",
                                             "vga", "vga", "vga", "vga", "vga", "vga", "vga", "none"};

// Every tenth run of a graphics program meets one of the graphics library's
// injected faults in turn (a registration or InitGraph failing), so that the
// failure paths get their share of keys too.
const std::vector<const char*> kFaults = {"register:EGA/VGA", "register:Herc",      "register:Triplex",
                                          "initgraph",        "register:SansSerif", "register:CGA"};
constexpr int kFaultEvery = 10;

// Weights: a program's own ends (Esc at a page break or in a menu, F10, the
// final Enter) are picked about once in a few thousand keys, so that most runs
// get deep into the program before they end.
const std::vector<StormProgram>& Programs() {
    static const std::vector<StormProgram> programs = {
        // Parameters, typed whole or key by key, then page breaks; Esc at a
        // page break is the usual end, 1E38 steps overflow (205).
        {"countloop",
         WithStrays(Join(Digits(30), {{"{Enter}", 100},
                                      {".", 40},
                                      {"-", 30},
                                      {"E", 15},
                                      {"e", 5},
                                      {"+", 5},
                                      {"{Bksp}", 40},
                                      {"{Space}", 2000},
                                      {"{Esc}", 1},
                                      {"0.1{Enter}", 60},
                                      {"1{Enter}", 30},
                                      {"-2.5{Enter}", 20},
                                      {"1E38{Enter}", 30},
                                      {"3E-39{Enter}", 5},
                                      {"1.5abc{Enter}", 10},
                                      {"1E$10{Enter}", 5},
                                      {"$", 5}})),
         {0, mathcore::RuntimeError::FloatOverflow},
         {"vga"},
         4000},
        // The tables need no keys; everything but Esc is read and ignored.
        {"pistab",
         WithStrays({{"{Enter}", 800}, {"{Space}", 800}, {"a", 800}, {"{F1}", 800}, {"{Esc}", 1}}),
         {0},
         {"vga"},
         4000},
        {"piunstab",
         WithStrays({{"{Enter}", 800}, {"{Space}", 800}, {"a", 800}, {"{F1}", 800}, {"{Esc}", 1}}),
         {0},
         {"vga"},
         4000},
        // Modules from the menu, coefficients, then mostly drawing keys.
        {"trigkurv",
         WithStrays(Join(Digits(6), {{"{F1}", 6},
                                     {"{F2}", 6},
                                     {"{F3}", 6},
                                     {"{F4}", 6},
                                     {"{F5}", 6},
                                     {"{F6}", 6},
                                     {"{F7}", 6},
                                     {"{F8}", 6},
                                     {"{F9}", 8},
                                     {"{F10}", 1},
                                     {"{Space}", 800},
                                     {"n", 12},
                                     {"N", 4},
                                     {"-", 12},
                                     {",", 8},
                                     {".", 8},
                                     {"{Enter}", 60},
                                     {"{Esc}", 8},
                                     {"{Bksp}", 12}})),
         {0, 1},
         kMostlyVga,
         4000},
        // Title, case menu, entries of C; the stage ends at Esc, 999 or a text
        // that is no number, the program at Esc in the menu.
        {"linode",
         WithStrays(Join(Digits(20), {{"0", 40},
                                      {"1", 40},
                                      {"2", 40},
                                      {"3", 40},
                                      {"4", 40},
                                      {"{Enter}", 160},
                                      {"e", 12},
                                      {"E", 12},
                                      {"+", 12},
                                      {"-", 24},
                                      {".", 20},
                                      {"{Esc}", 1},
                                      {"{Bksp}", 24},
                                      {"999", 4},
                                      {"1e40", 4},
                                      {"1e4999", 2},
                                      {"0.5{Enter}", 24},
                                      {"-1.5{Enter}", 24},
                                      {"150{Enter}", 8}})),
         {0, 1, mathcore::RuntimeError::FloatOverflow},
         kMostlyVga,
         4000},
        // Title pages, then the drawing and one typed line: Enter ends.
        {"probnet",
         WithStrays(Join(Digits(100), {{"{Enter}", 1}, {"{Bksp}", 800}, {"{Space}", 200}, {"{Esc}", 200}})),
         {0, 1},
         kAdapters,
         4000},
        {"sampleval",
         WithStrays(Join(Digits(100), {{"{Enter}", 1}, {"{Bksp}", 800}, {"{Space}", 200}, {"{Esc}", 200}})),
         {0, 1},
         kAdapters,
         4000},
    };
    return programs;
}

#ifdef MATHDEMOS_SANITIZED
constexpr int kDefaultKeys = 100000;
constexpr int kRunSeconds = 120;
#else
constexpr int kDefaultKeys = 200000;
constexpr int kRunSeconds = 60;
#endif
constexpr int kSnapEvery = 500;
constexpr int kScriptExhausted = 124;
// A storm may spend at most this many runs per 1000 keys it wants taken.
constexpr int kRunsPerThousandKeys = 2;

int KeysPerProgram() {
    if (const auto keys = testsupport::TestSetting("MATHDEMOS_STORM_KEYS"))
        return std::max(1, std::atoi(keys->c_str()));
    return kDefaultKeys;
}

bool IsRuntimeError(int code) {
    return code == mathcore::RuntimeError::DivisionByZero || code == mathcore::RuntimeError::FloatOverflow ||
           code == mathcore::RuntimeError::InvalidFloatOperation ||
           code == mathcore::RuntimeError::InvalidNumericFormat;
}

uint64_t Seed(const std::string& name, int run) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h ^ (static_cast<uint64_t>(run) << 32);
}

// What went wrong in a run, or an empty string.
std::string Fault(const StormProgram& program, const testsupport::HeadlessResult& run) {
    if (run.exit_code < 0)
        return "crashed (signal) or did not end within " + std::to_string(kRunSeconds) + " s";
    if (run.exit_code != kScriptExhausted && program.own_ends.count(run.exit_code) == 0)
        return "exit code " + std::to_string(run.exit_code) + " is not one the program may end with";
    const std::string expected_error = run.exit_code == kScriptExhausted ? "key script exhausted\n" : "";
    if (run.standard_error != expected_error)
        return "unexpected standard error output";
    const bool message = run.standard_output.find("Runtime error ") != std::string::npos;
    if (IsRuntimeError(run.exit_code) != message)
        return "runtime error message and exit code disagree";
    if (message &&
        run.standard_output.find("Runtime error " + std::to_string(run.exit_code) + " at ") == std::string::npos)
        return "the runtime error message names another code";
    return {};
}

// The text dumps of a run in `dir`: its snapshots and the final screen.
int TextDumps(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".txt")
            ++n;
    return n;
}

void Storm(const std::string& name) {
    const StormProgram* found = nullptr;
    for (const StormProgram& p : Programs())
        if (name == p.name)
            found = &p;
    ASSERT_NE(found, nullptr);
    const StormProgram& program = *found;
    ASSERT_TRUE(fs::exists(testsupport::ProgramPath(name))) << testsupport::ProgramPath(name);

    const int wanted = KeysPerProgram();
    const int max_runs = std::max(10, wanted / 1000 * kRunsPerThousandKeys);
    long long taken = 0;
    long long scripted = 0;
    int runs = 0;
    std::map<int, int> ends; // exit code -> runs
    const fs::path dumps = fs::temp_directory_path() / ("storm-" + name + "-" + std::to_string(getpid()));
    for (int run = 0; taken < wanted && run < max_runs; ++run) {
        robustness::Random random(Seed(name, run));
        const auto script = robustness::MakeStormScript(program.tokens, program.keys_per_run, kSnapEvery, random);
        const char* adapter = program.adapters[static_cast<size_t>(run) % program.adapters.size()];
        fs::remove_all(dumps);
        fs::create_directories(dumps);
        testsupport::RunOptions options;
        options.env = {{"MATHDEMO_DUMP", (dumps / "d").string()}, {"MATHDEMO_ADAPTER", adapter}};
        const bool graphics = program.adapters.size() > 1;
        if (graphics && run % kFaultEvery == kFaultEvery - 1)
            options.env.push_back({"MATHDEMO_FAULT", kFaults[static_cast<size_t>(run / kFaultEvery) % kFaults.size()]});
        options.timeout_seconds = kRunSeconds;
        const auto result = testsupport::RunHeadless(name, script.script, options);
        ++runs;
        ++ends[result.exit_code];
        scripted += script.keys;

        const std::string fault = Fault(program, result);
        if (!fault.empty()) {
            const std::string file = "storm-" + name + "-" + std::to_string(run) + ".keys";
            std::ofstream(file, std::ios::binary) << script.script;
            fs::remove_all(dumps);
            std::string setting = "MATHDEMO_ADAPTER=" + std::string(adapter);
            for (const auto& [variable, value] : options.env)
                if (variable == "MATHDEMO_FAULT")
                    setting += " MATHDEMO_FAULT=" + value;
            FAIL() << name << " run " << run << " (" << setting << "): " << fault << "\nexit code " << result.exit_code
                   << "\nstandard output:\n"
                   << result.standard_output.substr(0, 2000) << "\nstandard error:\n"
                   << result.standard_error.substr(0, 4000) << "\nreplay: MATHDEMO_HOST=headless " << setting
                   << " MATHDEMO_KEYS_FILE=$PWD/" << file << " " << testsupport::ProgramPath(name);
        }
        if (testsupport::TestSetting("MATHDEMOS_STORM_KEEP")) {
            const std::string base = "storm-" + name + "-" + std::to_string(run);
            std::ofstream(base + ".keys", std::ios::binary) << script.script;
            const fs::path last = dumps / ("d-" + std::to_string(TextDumps(dumps)) + ".txt");
            std::error_code ignored;
            fs::copy_file(last, base + ".txt", fs::copy_options::overwrite_existing, ignored);
        }
        if (result.exit_code == kScriptExhausted) {
            taken += script.keys;
        } else {
            const int snapshots = TextDumps(dumps) - 1; // the last dump is the end of the run
            if (snapshots > 0)
                taken += script.snap_keys[static_cast<size_t>(snapshots - 1)];
        }
    }
    fs::remove_all(dumps);

    std::ostringstream summary;
    summary << name << ": " << taken << " keys taken (" << scripted << " scripted) in " << runs << " runs; exit codes:";
    for (const auto& [code, count] : ends)
        summary << " " << code << "x" << count;
    std::cout << summary.str() << std::endl;
    testing::Test::RecordProperty("summary", summary.str());
    EXPECT_GE(taken, wanted) << "the runs end too early to reach the program's deep paths";
}

TEST(KeyStorm, countloop) { Storm("countloop"); }
TEST(KeyStorm, pistab) { Storm("pistab"); }
TEST(KeyStorm, piunstab) { Storm("piunstab"); }
TEST(KeyStorm, trigkurv) { Storm("trigkurv"); }
TEST(KeyStorm, linode) { Storm("linode"); }
TEST(KeyStorm, probnet) { Storm("probnet"); }
TEST(KeyStorm, sampleval) { Storm("sampleval"); }

} // namespace
