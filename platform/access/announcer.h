// What is new on a screen, for a polite live region: the lines that appeared
// or grew since the last look (a table row, a prompt, a message), as a
// terminal's screen-reader mode reads them. It stays short: more than a few
// new lines are told by their number and the last of them (a page of 23
// values is not read out one by one), and the echo of what was typed is left
// out, since the reader has already spoken the keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Announcer {
public:
    // At most this many new lines are read out as they are.
    static constexpr size_t kLinesReadOut = 3;
    // An announcement longer than this is cut at a word.
    static constexpr size_t kMaxLength = 400;

    // A character typed (UTF-8), whose echo is not told again; Backspace
    // takes the last one back.
    void Typed(std::string_view utf8);
    void TypedBackspace();

    // The lines shown now; gives what is new since the last call, empty for
    // nothing. The first call tells every line that is not blank.
    std::string Look(const std::vector<std::string>& lines);

private:
    std::vector<std::string> previous_;
    std::string typed_;
};

} // namespace platform
