// The operations real6-eval knows: a table of name, parameters and handler.
// To add an operation, add a handler and a row to the table in commands.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "mathcore/real6.h"

namespace real6eval {

// One parsed argument: a Real6 operand, an integer, or the verbatim text.
struct Argument {
    mathcore::Real6 real;
    std::int64_t integer = 0;
    std::string_view text;
};

// Parameter kinds, one letter each: 'r' Real6 operand (three words or a decimal
// text), 'i' 32-bit integer, 'w' a width, decimals or capacity (-1000..1000),
// 't' the rest of the line after one blank, verbatim.
struct Command {
    std::string_view name;
    std::string_view params;
    std::size_t required;      // leading params that must be given
    std::string_view synopsis; // for the usage line
    std::string (*run)(std::span<const Argument> args);
};

std::span<const Command> Commands();

// "HHHH HHHH HHHH" and the text of WriteReal at width 17.
std::string Show(mathcore::Real6 x);

} // namespace real6eval
