// The program core of the web site: every program of the site in one
// WebAssembly module, so that the pages share its code and its download. The
// page names the program it shows (the page setting "program"); main() runs
// that one on the web host, as a program's own executable would.
#include "coreprograms.h"
#include "platform/program.h"

#include <array>

extern "C" {
int mathdemo_setting(const char* name, char* value, int size);
void mathdemo_finish(int exit_code, int runtime_error, const char* message);
}

int main() {
    std::array<char, 64> name{};
    if (mathdemo_setting("program", name.data(), static_cast<int>(name.size())) != 0) {
        for (const CoreProgram& program : kCorePrograms)
            if (program.name == name.data())
                return platform::RunProgram(program.main, program.title);
    }
    mathdemo_finish(2, 0, "Diese Seite nennt kein Programm, das es hier gibt.");
    return 2;
}
