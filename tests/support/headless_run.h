// Runs a program binary under the headless host and collects what it left:
// exit status, standard output and error, every text and picture dump, and the
// event log. For end-to-end tests of the programs:
//
//     auto run = testsupport::RunHeadless("countloop", "0{Enter}1{Enter}0.1{Enter}");
//     EXPECT_EQ(run.exit_code, 124);               // the script ran out at a key wait
//     EXPECT_EQ(run.final_text(), testsupport::Screen({"row 1", "row 2"}));
//     EXPECT_EQ(run.images.back().At(10, 20), testsupport::kLightGrey);   // pixels.h
//
// Every run gets a fresh temporary directory for its dumps, removed afterwards.
// The same runs in process, much faster, are RunInProcess (inprocess_run.h).
#pragma once

#include "tests/support/rgbimage.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

struct HeadlessResult {
    int exit_code = -1; // -1 when the program died of a signal or timed out
    std::string standard_output;
    std::string standard_error;
    std::vector<std::string> texts; // the K-th text dump at texts[K-1]: 25 rows of 80, UTF-8
    std::vector<RgbImage> images;   // the K-th picture dump, same order
    std::string log;                // the speaker, bell and delay events
    const std::string& final_text() const;
};

struct RunOptions {
    // Extra environment, e.g. {"MATHDEMO_ADAPTER", "herc"}; overrides the defaults.
    // With MATHDEMO_KEYS_FILE among them, MATHDEMO_KEYS is not set (and `keys` unused).
    std::vector<std::pair<std::string, std::string>> env;
    int timeout_seconds = 120;
};

// Options for a run on `adapter` (a value of MATHDEMO_ADAPTER).
RunOptions OnAdapter(std::string adapter);

// The path of a program of this build (build/<preset>/bin/<name>).
std::string ProgramPath(std::string_view name);

// Runs the program (a name of this build or a path) with MATHDEMO_HOST=headless,
// MATHDEMO_KEYS=keys and a dump prefix in a temporary directory.
HeadlessResult RunHeadless(std::string_view program, std::string_view keys, const RunOptions& options = {});

// A whole text screen from its first rows (UTF-8): each row padded with blanks
// to 80 characters, missing rows blank, every row ending in a line feed.
std::string Screen(std::initializer_list<std::string_view> rows);
// One row (UTF-8) padded with blanks to 80 characters, as Row gives it.
std::string Padded(std::string_view row);
// One row of a text dump (1-based), without its line feed.
std::string Row(const std::string& text, int row);

} // namespace testsupport
