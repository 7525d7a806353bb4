// The application hooks: not yet run; every hook counts as off.
#include "drivercore/jobwriter/hooks.h"

namespace drivercore {

HookOutcome runHook(HookStage, const std::string&, const std::wstring&, platform::System&) {
    return HookOutcome{};
}

} // namespace drivercore
