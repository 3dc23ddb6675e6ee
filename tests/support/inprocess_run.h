// Runs a program's main routine in this process on the real headless host,
// with its dumps, event log and standard output kept in memory: the same
// HeadlessResult that RunHeadless gives for the program's binary, without a
// process, PNG files or a temporary folder, and many times faster.
//
//     #include "linode/linode.h"
//     const auto run = testsupport::RunInProcess(linode::Main, "x1{Enter}0{Enter}{Snap}{Esc}{Esc}",
//                                                testsupport::OnAdapter("ega"));
//
// The settings come from `options.env` as a binary reads them from the
// environment (MATHDEMO_ADAPTER, MATHDEMO_FAULT, MATHDEMO_KEYS_FILE, ...); a
// bad one gives exit status 2 and its message on standard_error, and the
// program does not start. The host is always the headless one (MATHDEMO_HOST
// is only checked), and the dumps go to memory (MATHDEMO_DUMP is not used).
// What the host ends the run with ("key script exhausted") is the run's
// standard_error. `timeout_seconds` is not used: a run that hangs is ended by
// the test's own timeout.
//
// A program's main routine comes from its library (NAME_program), declared
// in its header.
#pragma once

#include "platform/program.h"
#include "tests/support/headless_run.h"

#include <string_view>

namespace testsupport {

HeadlessResult RunInProcess(platform::ProgramMain main, std::string_view keys, const RunOptions& options = {});

// The same run, made at the first call and kept for the rest of the test
// binary, so that the tests that look at one run share it.
const HeadlessResult& CachedRunInProcess(platform::ProgramMain main, std::string_view keys,
                                         const RunOptions& options = {});

} // namespace testsupport
