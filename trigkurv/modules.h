// The nine modules of the menu keys F1 to F9. Each opens the graphics, runs
// until Esc, closes the graphics and returns that key's code, kEndModuleKey.
#pragma once

#include <cstdint>

namespace trigkurv {

int16_t ModuleSinX();
int16_t ModuleASinX();
int16_t ModuleSinXPlusC();
int16_t ModuleSinXPlusD();
int16_t ModuleSinBX();
int16_t ModuleGeneralSine();
int16_t ModuleSumOfSines();
int16_t ModuleProductOfSines();
int16_t ModuleLissajous();

} // namespace trigkurv
