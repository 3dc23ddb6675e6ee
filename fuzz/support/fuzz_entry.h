// The entry libFuzzer calls with each input; every target defines it.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Called once before the first input, by the targets that define it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
