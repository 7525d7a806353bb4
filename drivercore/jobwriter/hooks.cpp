// Running an application hook: its settings group read with the plug-in's own code, then the path
// delivered the way its transfer mode says.
#include "drivercore/jobwriter/hooks.h"

#include <algorithm>
#include <memory>

#include "drivercore/jobwriter/hook_transfer.h"
#include "platform/scoped.h"
#include "platform/text.h"

namespace drivercore {

namespace {

struct StageFacts {
    DWORD kind;         // the settings group's kind
    const char* name;   // as notes name the hook
    const char* subkey; // the group below the root key
    bool before;        // runs before the job goes on (waited for; a failure does not stop the job)
};

StageFacts factsOf(HookStage stage) {
    switch (stage) {
    case HookStage::Preprocessor:
        return {lumo::kPreprocessor, "pre-processor", "Application\\Preprocessor", true};
    case HookStage::Preconverter:
        return {lumo::kPreconverter, "pre-converter", "Application\\Preconverter", true};
    case HookStage::Postconverter:
        break;
    }
    return {lumo::kPostconverter, "post-converter", "Application\\Postconverter", false};
}

// Whether the group's key is in either hive: a group that is in neither was never set up.
bool groupSetUp(const std::string& rootKey, const char* subkey) {
    const std::string path = rootKey + "\\" + subkey;
    for (const HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        platform::ScopedRegKey key;
        if (::RegOpenKeyExA(hive, path.c_str(), 0, KEY_READ, key.receive()) == ERROR_SUCCESS) {
            return true;
        }
    }
    return false;
}

} // namespace

HookOutcome runHook(HookStage stage, const std::string& rootKey, const std::wstring& path,
                    platform::System& system) {
    const StageFacts facts = factsOf(stage);
    const std::string consequence =
        facts.before ? "the job went on without it" : "the job waits in the spool folder";
    // The records carry several kilobytes of text fields: kept off the stack.
    const auto settings = std::make_unique<lumo::ApplicationSettings>();
    if (!lumo::loadApplicationSettings(facts.kind, *settings, lumo::kCurrentUser | lumo::kLocalMachine,
                                       platform::widen(rootKey, CP_ACP), lumo::kCurrentSession, L"")) {
        HookOutcome outcome;
        // A pre hook set up in neither hive has simply never been switched on.
        if (facts.before && !groupSetUp(rootKey, facts.subkey)) {
            return outcome;
        }
        outcome.result = facts.before ? HookOutcome::Result::Off : HookOutcome::Result::Failed;
        outcome.note = std::string("the ") + facts.name + " settings (" + rootKey + "\\" + facts.subkey +
                       ") cannot be read; " + consequence;
        return outcome;
    }
    if (settings->enabled == 0) {
        return HookOutcome{};
    }
    const DWORD timeout =
        settings->timeout == 0 ? kDefaultHookTimeout : std::min(settings->timeout, kLongestHookTimeout);
    const HookCall call{facts.name, *settings, timeout, facts.before, consequence};
    switch (settings->transferMode) {
    case lumo::kTransferCommandLine:
        return deliverOnCommandLine(call, path, system);
    case lumo::kTransferCopyData:
        return deliverByCopyData(call, path, system);
    case lumo::kTransferPipe:
        return deliverByPipe(call, path, system);
    default:
        break;
    }
    return hookFailed(call, "the " + call.name + "'s transfer mode " +
                                std::to_string(settings->transferMode) + " is not one Tandora knows");
}

} // namespace drivercore
