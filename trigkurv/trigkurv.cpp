// trigkurv: explores the general sine function y = a sin(b x + c) + d piece by
// piece, and Lissajous figures. The introduction and the menu are text screens;
// each module opens the VGA graphics mode and closes it again on Esc.
#include "trigkurv/trigkurv.h"

#include "platform/calls/textcalls.h"
#include "trigkurv/keys.h"
#include "trigkurv/menu.h"
#include "trigkurv/modules.h"

#include <array>

namespace trigkurv {

namespace {

using Module = int16_t (*)();

// The modules of the menu keys F1 to F9, in the order of their scan codes.
constexpr std::array<Module, 9> kModules = {
    ModuleSinX,        ModuleASinX,      ModuleSinXPlusC,      ModuleSinXPlusD, ModuleSinBX,
    ModuleGeneralSine, ModuleSumOfSines, ModuleProductOfSines, ModuleLissajous,
};

} // namespace

void Main() {
    ShowIntroduction();
    int16_t key = SelectModule();
    while (key != kEndProgramScan) {
        // A module's Esc is not a menu key, so the menu follows it.
        if (key >= kFirstModuleScan && key <= kLastModuleScan)
            key = kModules[static_cast<size_t>(key - kFirstModuleScan)]();
        else
            key = SelectModule();
    }
    platform::ClrScr();
    platform::NormVideo();
}

} // namespace trigkurv
