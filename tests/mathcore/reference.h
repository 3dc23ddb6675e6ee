// A deliberately simple second implementation of Add, Multiply and Divide,
// written differently from mathcore's: mantissas as arrays of single bits with
// ripple-carry arithmetic, products by shift-and-add, quotients by restoring
// division one bit at a time. Used only to cross-check the real thing.
#pragma once

#include <cstdint>
#include <optional>

#include "mathcore/real6.h"

namespace reference {

// nullopt means overflow (fatal error 205 in mathcore).
std::optional<mathcore::Real6> Add(mathcore::Real6 a, mathcore::Real6 b);
std::optional<mathcore::Real6> Multiply(mathcore::Real6 a, mathcore::Real6 b);
// The caller guarantees b is not zero.
std::optional<mathcore::Real6> Divide(mathcore::Real6 a, mathcore::Real6 b);
// Nearest integer to |a|, halves up; the caller guarantees 128 <= e <= 159.
std::uint64_t RoundMagnitude(mathcore::Real6 a);
// |a| with the fraction cut off; the same guarantee.
std::uint64_t TruncMagnitude(mathcore::Real6 a);

} // namespace reference
