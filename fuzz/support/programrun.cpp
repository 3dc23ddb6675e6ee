// The whole-program fuzzing run.
#include "fuzz/support/programrun.h"

#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/keyhost.h"

#include <memory>
#include <string_view>

namespace fuzzsupport {

// Turns one fuzz input into one complete program run, from choosing the adapter and decoding the
// keys to judging the exit status.
platform::Adapter AdapterOf(std::uint8_t byte) {
    // Byte 0x13 is 19, and 19 % 16 = 3 selects None; remainders 4 to 15 select Vga.
    switch (byte % 16) {
    case 0: return platform::Adapter::Ega;
    case 1: return platform::Adapter::Herc;
    case 2: return platform::Adapter::Cga;
    case 3: return platform::Adapter::None;
    default: return platform::Adapter::Vga;
    }
}

void RunProgramOnKeys(platform::ProgramMain main, const std::uint8_t* data, std::size_t size,
                      const std::vector<platform::Key>& favourites, std::initializer_list<int> ends,
                      bool vary_adapter) {
    // Without a first byte, data[0] would read past the input and size - 1 would wrap to a huge
    // length.
    if (size == 0)
        return;
    const platform::Adapter adapter = vary_adapter ? AdapterOf(data[0]) : platform::Adapter::Vga;
    auto keys = KeysFromBytes(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), favourites);
    const int status = platform::RunOnHost(MakeKeyHost(std::move(keys)), adapter, main);
    bool allowed = status == kKeysExhausted;
    for (int end : ends)
        allowed = allowed || status == end;
    FUZZ_CHECK(allowed);
}

} // namespace fuzzsupport
