// real6-eval: a calculator for Real6 operations, to explore and cross-check the
// arithmetic from outside. Reads standard input, one operation per line, and
// writes one line per operation:
//   add|sub|mul|div X Y, sqr|neg|abs|times10 X, scale X N, fromint N,
//   sqrt|ln|exp|sin|int|frac X,
//   ncdf X, nquant P              ->  "HHHH HHHH HHHH T" (words w0 w1 w2 and
//                                    the text at width 17), or "fail" where
//                                    the operation reports failure
//   cmp X Y                       ->  less | equal | greater
//   trunc X, round X              ->  the integer
//   write X W [D], str X W D C    ->  the text in double quotes
//   parse TEXT                    ->  "HHHH HHHH HHHH T rest=N" or "fail"
//   val TEXT                      ->  "HHHH HHHH HHHH T pos=N"
// An operand X is 0xHHHH,0xHHHH,0xHHHH (w0,w1,w2) or a decimal text read with
// ParseReal. TEXT is the rest of the line after one blank. A fatal error
// prints "error NNN"; a malformed line prints "usage: ..." in place of the
// result. Blank lines and lines starting with '#' are skipped. Exit status 0,
// 2 if any line was malformed, 1 where the output cannot be written (with a
// message); a reader that closes the pipe ends it quietly by SIGPIPE.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "mathcore/fatal.h"
#include "mathcore/realtext.h"

namespace real6eval {
namespace {

using mathcore::Real6;

std::vector<std::string_view> SplitBlanks(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::optional<std::uint16_t> ParseWord(std::string_view text) {
    if (text.size() < 3 || text.size() > 6 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    unsigned value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data() + 2, end, value, 16);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return std::uint16_t(value);
}

std::optional<Real6> ParseOperand(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::vector<std::string_view> words = [&] {
            std::vector<std::string_view> parts;
            std::size_t start = 0;
            for (std::size_t comma; (comma = text.find(',', start)) != std::string_view::npos; start = comma + 1)
                parts.push_back(text.substr(start, comma - start));
            parts.push_back(text.substr(start));
            return parts;
        }();
        if (words.size() != 3)
            return std::nullopt;
        const auto w0 = ParseWord(words[0]), w1 = ParseWord(words[1]), w2 = ParseWord(words[2]);
        if (!w0 || !w1 || !w2)
            return std::nullopt;
        return Real6::FromWords(*w0, *w1, *w2);
    }
    const mathcore::ParseResult parsed = mathcore::ParseReal(text);
    if (!parsed.ok() || parsed.unconsumed != 0)
        return std::nullopt;
    return parsed.value;
}

std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high)
        return std::nullopt;
    return value;
}

// The output line for one input line; sets malformed for a usage error.
std::string Evaluate(std::string_view line, bool& malformed) {
    auto usage = [&](const std::string& what) {
        malformed = true;
        return "usage: " + what;
    };
    const std::size_t name_end = line.find(' ');
    const std::string_view name = line.substr(0, name_end);
    const Command* command = nullptr;
    for (const Command& c : Commands()) {
        if (c.name == name)
            command = &c;
    }
    if (command == nullptr)
        return usage("unknown operation '" + std::string(name) + "'");

    std::vector<Argument> args;
    if (command->params == "t") {
        Argument a;
        a.text = name_end == std::string_view::npos ? std::string_view() : line.substr(name_end + 1);
        args.push_back(a);
    } else {
        std::vector<std::string_view> words =
            SplitBlanks(name_end == std::string_view::npos ? std::string_view() : line.substr(name_end));
        if (words.size() < command->required || words.size() > command->params.size())
            return usage(std::string(command->synopsis) + ": wrong number of arguments");
        for (std::size_t i = 0; i < words.size(); ++i) {
            Argument a;
            switch (command->params[i]) {
            case 'r': {
                const auto real = ParseOperand(words[i]);
                if (!real)
                    return usage(std::string(command->synopsis) + ": bad operand '" + std::string(words[i]) + "'");
                a.real = *real;
                break;
            }
            case 'i':
            case 'w': {
                const bool small = command->params[i] == 'w';
                const auto value = ParseInteger(words[i], small ? -1000 : INT32_MIN, small ? 1000 : INT32_MAX);
                if (!value)
                    return usage(std::string(command->synopsis) + ": bad integer '" + std::string(words[i]) + "'");
                a.integer = *value;
                break;
            }
            }
            args.push_back(a);
        }
    }
    try {
        return command->run(args);
    } catch (const mathcore::FatalError& error) {
        char code[8];
        std::snprintf(code, sizeof code, "%03d", error.code());
        return std::string("error ") + code;
    }
}

// Ends the program after a failed write to standard output: a closed pipe as
// it ends any other program (SIGPIPE, quietly, also where the signal was
// ignored when it started); any other error is reported, with status 1.
[[noreturn]] void OutputFailed() {
    if (errno == EPIPE) {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
    std::fprintf(stderr, "real6-eval: Die Ausgabe lässt sich nicht schreiben: %s\n", std::strerror(errno));
    std::exit(1);
}

// Writes `bytes` to standard output, all of them.
void WriteOut(std::string_view bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        OutputFailed();
}

void FlushOut() {
    if (std::fflush(stdout) != 0)
        OutputFailed();
}

} // namespace
} // namespace real6eval

// Input is read in large blocks and split into lines here, and the answers are
// collected and written in large blocks: a line at a time through the standard
// streams, with their flush at every read, costs more than the arithmetic. A
// line that spans many blocks is searched for its end only in the bytes that
// came since the last search, so that a long line costs its length once.
int main() {
    bool malformed = false;
    std::string input;
    std::string output;
    std::vector<char> block(1 << 16);
    std::size_t start = 0;
    std::size_t searched = 0; // input before this holds no line end after `start`
    auto evaluate_lines = [&](bool at_end) {
        for (;;) {
            std::size_t end = input.find('\n', std::max(start, searched));
            if (end == std::string::npos) {
                searched = input.size();
                if (!at_end || start == input.size())
                    return;
                end = input.size();
            }
            std::string_view line(input.data() + start, end - start);
            start = std::min(end + 1, input.size());
            searched = start;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.find_first_not_of(" \t") == std::string_view::npos || line[0] == '#')
                continue;
            output += real6eval::Evaluate(line, malformed);
            output += '\n';
        }
    };
    for (;;) {
        const std::size_t n = std::fread(block.data(), 1, block.size(), stdin);
        if (n == 0)
            break;
        input.erase(0, start);
        searched -= start;
        start = 0;
        input.append(block.data(), n);
        evaluate_lines(false);
        if (output.size() >= block.size()) {
            real6eval::WriteOut(output);
            output.clear();
        }
    }
    evaluate_lines(true);
    real6eval::WriteOut(output);
    real6eval::FlushOut();
    return malformed ? 2 : 0;
}
