// The host for fuzzing a program's dialogue in process: the scripted host of
// the tests (tests/support/scripted_host.h) with the keys taken from the fuzz
// input, no pictures wanted and nothing recorded. It ends the run
// (RunAborted, status 124) when the input has no keys left, also where the
// program only asks whether a key is there, as the headless host does when
// its script runs out.
//
// Each input byte is one key. Bytes below 0x80 are the character codes
// themselves, except 0, which makes the next byte the scan code of an extended
// key; bytes from 0x80 on pick from `favourites`, the keys the dialogue under
// test reacts to, so that a short input already gets far.
#pragma once

#include "platform/host.h"
#include "tests/support/scripted_host.h"

#include <memory>
#include <string_view>
#include <vector>

namespace fuzzsupport {

std::vector<platform::Key> KeysFromBytes(std::string_view bytes, const std::vector<platform::Key>& favourites);

std::unique_ptr<testsupport::ScriptedHost> MakeKeyHost(std::vector<platform::Key> keys);

inline constexpr int kKeysExhausted = testsupport::kNoKeyLeft;

} // namespace fuzzsupport
