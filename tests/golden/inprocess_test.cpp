// The golden runs of one program (GOLDEN_PROGRAM, its main routine in
// namespace GOLDEN_NAMESPACE) made in process, one after the other in one
// process, against the files the binaries recorded: exit status, standard
// output and error, every text dump byte for byte, every picture pixel for
// pixel, and the log. This holds the in-process runs of the tests
// (tests/support/inprocess_run.h) to the program binaries, and shows that a
// run after others in the same process starts as a fresh one does.
#include GOLDEN_HEADER
#include "tests/support/inprocess_run.h"
#include "tests/support/pngfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testsupport::HeadlessResult;

struct GoldenRun {
    std::string name, adapter, keys;
    int line = 0;
};

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

// The runs of this program in runs.txt (NAME PROGRAM ADAPTER KEYS, as golden.sh reads them).
std::vector<GoldenRun> RunsOfThisProgram() {
    std::ifstream file(GOLDEN_DIR "/runs.txt");
    std::vector<GoldenRun> runs;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        GoldenRun run;
        std::string program;
        fields >> run.name >> program >> run.adapter;
        std::getline(fields, run.keys);
        run.keys = Trimmed(run.keys);
        run.line = number;
        if (program == GOLDEN_PROGRAM)
            runs.push_back(run);
    }
    return runs;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// result.txt as golden.sh writes it.
std::string ResultText(const HeadlessResult& run) {
    return "exit status " + std::to_string(run.exit_code) + "\nstandard output, " +
           std::to_string(run.standard_output.size()) + " bytes:\n" + run.standard_output + "standard error, " +
           std::to_string(run.standard_error.size()) + " bytes:\n" + run.standard_error;
}

#define GOLDEN_TEST(suite, name) TEST(suite, name)

GOLDEN_TEST(GOLDEN_SUITE, EveryRunMatchesTheRecordedFiles) {
    const std::vector<GoldenRun> runs = RunsOfThisProgram();
    ASSERT_FALSE(runs.empty()) << "no run of " GOLDEN_PROGRAM " in " GOLDEN_DIR "/runs.txt";
    for (const GoldenRun& golden : runs) {
        SCOPED_TRACE("run '" + golden.name + "' (runs.txt:" + std::to_string(golden.line) + ")");
        const fs::path expected = fs::path(GOLDEN_DIR) / "expected" / golden.name;
        testsupport::RunOptions options;
        if (golden.adapter != "-")
            options.env = {{"MATHDEMO_ADAPTER", golden.adapter}};
        const HeadlessResult run = testsupport::RunInProcess(GOLDEN_NAMESPACE::Main, golden.keys, options);

        EXPECT_EQ(ResultText(run), ReadFile(expected / "result.txt"));
        size_t dumps = 0;
        while (fs::exists(expected / ("dump-" + std::to_string(dumps + 1) + ".txt")))
            ++dumps;
        ASSERT_EQ(run.texts.size(), dumps);
        ASSERT_EQ(run.images.size(), dumps);
        for (size_t k = 1; k <= dumps; ++k) {
            SCOPED_TRACE("dump " + std::to_string(k));
            const std::string base = (expected / ("dump-" + std::to_string(k))).string();
            EXPECT_EQ(run.texts[k - 1], ReadFile(base + ".txt"));
            testsupport::RgbImage picture;
            ASSERT_TRUE(testsupport::LoadPng(base + ".png", picture)) << "cannot read " << base << ".png";
            EXPECT_EQ(run.images[k - 1].width, picture.width);
            EXPECT_EQ(run.images[k - 1].height, picture.height);
            EXPECT_TRUE(run.images[k - 1].rgb == picture.rgb) << "the pixels differ";
        }
        const fs::path log = expected / "dump.log";
        EXPECT_EQ(run.log, fs::exists(log) ? ReadFile(log) : "");
    }
}

} // namespace
