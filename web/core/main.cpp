// The program core of the web site: every program of the site in one
// WebAssembly module, so that the pages share its code and its download. Each
// program's own main() is compiled under the name PROGRAM_main
// (web/core/CMakeLists.txt); the page names the program it shows (the page
// setting "program"), and main() runs that one.
#include <array>
#include <cstring>
#include <string_view>

extern "C" {
int mathdemo_setting(const char* name, char* value, int size);
void mathdemo_finish(int exit_code, int runtime_error, const char* message);
}

#define MATHDEMOS_CORE_PROGRAM(name) int name##_main();
#include "coreprograms.inc"
#undef MATHDEMOS_CORE_PROGRAM

namespace {

struct CoreProgram {
    std::string_view name;
    int (*main)();
};

constexpr CoreProgram kPrograms[] = {
#define MATHDEMOS_CORE_PROGRAM(name) {#name, name##_main},
#include "coreprograms.inc"
#undef MATHDEMOS_CORE_PROGRAM
};

} // namespace

int main() {
    std::array<char, 64> name{};
    if (mathdemo_setting("program", name.data(), static_cast<int>(name.size())) != 0) {
        for (const CoreProgram& program : kPrograms)
            if (program.name == name.data())
                return program.main();
    }
    mathdemo_finish(2, 0, "Diese Seite nennt kein Programm, das es hier gibt.");
    return 2;
}
