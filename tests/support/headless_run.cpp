// Spawning a program under the headless host and reading its dumps.
#include "tests/support/headless_run.h"

#include "tests/support/pngfile.h"
#include "tests/support/wait.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testsupport {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx). An "ü" is two
// bytes but fills one screen column, so padding by size() would leave its row one column short.
size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

// The static empty string gives the returned reference something lasting to point to when the run
// dumped no text.
const std::string& HeadlessResult::final_text() const {
    static const std::string none;
    return texts.empty() ? none : texts.back();
}

RunOptions OnAdapter(std::string adapter) {
    RunOptions options;
    options.env = {{"MATHDEMO_ADAPTER", std::move(adapter)}};
    return options;
}

std::string ProgramPath(std::string_view name) { return std::string(MATHDEMOS_BIN_DIR) + "/" + std::string(name); }

// Runs the program in a child process with a temporary directory for its dumps and output, waits
// for it, and reads everything back before the directory is removed. A name without a slash is
// looked up among the built programs; anything else is used as a path.
HeadlessResult RunHeadless(std::string_view program, std::string_view keys, const RunOptions& options) {
    const std::string path = program.find('/') == std::string_view::npos ? ProgramPath(program) : std::string(program);
    std::string dir_template = (fs::temp_directory_path() / "headless-run-XXXXXX").string();
    if (mkdtemp(dir_template.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    const fs::path dir = dir_template;
    const std::string prefix = (dir / "dump").string();

    std::vector<std::pair<std::string, std::string>> env_vars = {{"MATHDEMO_HOST", "headless"},
                                                                 {"MATHDEMO_DUMP", prefix}};
    // With a key file given in the options, MATHDEMO_KEYS is not set and the keys argument has no
    // effect.
    const bool keys_from_file = std::any_of(options.env.begin(), options.env.end(),
                                            [](const auto& v) { return v.first == "MATHDEMO_KEYS_FILE"; });
    if (!keys_from_file)
        env_vars.push_back({"MATHDEMO_KEYS", std::string(keys)});
    // Options win over the defaults above: an entry with a known name replaces its value, so no
    // variable is listed twice.
    for (const auto& extra : options.env) {
        bool replaced = false;
        for (auto& v : env_vars)
            if (v.first == extra.first) {
                v.second = extra.second;
                replaced = true;
            }
        if (!replaced)
            env_vars.push_back(extra);
    }
    std::vector<std::string> env_strings;
    // Inherited MATHDEMO_ variables are dropped, so settings in the developer's shell cannot
    // change a test's result.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "MATHDEMO_", 9) != 0)
            env_strings.emplace_back(*e);
    for (const auto& [name, value] : env_vars)
        env_strings.push_back(name + "=" + value);
    // These pointers lead into env_strings, so they are collected only once that vector is
    // complete; growing it could move the strings. execve needs the closing null pointer.
    std::vector<char*> envp;
    for (auto& s : env_strings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    const std::string out_path = (dir / "stdout").string();
    const std::string err_path = (dir / "stderr").string();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (!freopen("/dev/null", "r", stdin) || !freopen(out_path.c_str(), "w", stdout) ||
            !freopen(err_path.c_str(), "w", stderr))
            _exit(127);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        execve(path.c_str(), argv, envp.data());
        // Reached only when execve fails. _exit leaves without running the exit handlers copied
        // from the test process, and the caller sees exit code 127.
        _exit(127);
    }

    HeadlessResult result;
    const std::optional<int> status = WaitForExit(pid, std::chrono::seconds(options.timeout_seconds));
    // After a timeout the child is killed and then waited for, so that no zombie remains. In this
    // case, and when a signal ended the program, exit_code keeps its initial value.
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    } else if (WIFEXITED(*status)) {
        result.exit_code = WEXITSTATUS(*status);
    }

    result.standard_output = ReadFile(out_path);
    result.standard_error = ReadFile(err_path);
    // Dumps are numbered from 1 and the first missing text file ends the list. Each text adds one
    // image entry, so texts[i] and images[i] belong to the same dump.
    for (int k = 1;; ++k) {
        const fs::path text = prefix + "-" + std::to_string(k) + ".txt";
        if (!fs::exists(text))
            break;
        result.texts.push_back(ReadFile(text));
        LoadPng(prefix + "-" + std::to_string(k) + ".png", result.images.emplace_back());
    }
    result.log = ReadFile(prefix + ".log");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return result;
}

// Builds the expected text of a screen of 25 rows by 80 columns, each row ended by a newline.
// Screen({"abc"}) gives "abc" with 77 blanks and then 24 blank rows. Longer rows or extra rows are
// not cut, so they make a comparison fail.
std::string Screen(std::initializer_list<std::string_view> rows) {
    std::string out;
    int count = 0;
    for (std::string_view row : rows) {
        out += row;
        const size_t length = Utf8Length(row);
        if (length < 80)
            out.append(80 - length, ' ');
        out += '\n';
        ++count;
    }
    for (; count < 25; ++count)
        out += std::string(80, ' ') + '\n';
    return out;
}

std::string Padded(std::string_view row) {
    std::string out(row);
    const size_t length = Utf8Length(row);
    if (length < 80)
        out.append(80 - length, ' ');
    return out;
}

// Rows count from 1. A number outside the text, 0 included, gives an empty string.
std::string Row(const std::string& text, int row) {
    std::istringstream lines(text);
    std::string line;
    for (int r = 1; std::getline(lines, line); ++r)
        if (r == row)
            return line;
    return {};
}

} // namespace testsupport
