// The rows of trigkurv's 640x480 screen that the run tests read: the input row
// of prompts and fields, and the hint row below it.
#pragma once

namespace trigkurvtest {

constexpr int kInputRow = 461;
constexpr int kHintRow = 471;

} // namespace trigkurvtest
