// The page files that no printer consumed: removed after the dispatch when this job is the only one waiting.
#include "engine/leftover_pages.h"

#include <windows.h>

#include <array>
#include <optional>

#include "engine/spool_cleanup.h"
#include "engine/spool_paths.h"
#include "engine/target_printers.h"
#include "platform/scoped.h"

namespace engine {

namespace {

// The spool folder as the engine finds it: Output beside its own program file.
std::optional<std::string> spoolFolderBesideEngine(platform::System& system) {
    std::array<char, MAX_PATH + 1> program{};
    const DWORD length = system.GetModuleFileNameA(nullptr, program.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return std::nullopt;
    }
    return folderOf(std::string(program.data(), length)) + "\\Output";
}

int countJobFiles(const std::string& folder) {
    WIN32_FIND_DATAA entry{};
    platform::ScopedFind find(::FindFirstFileA((folder + "\\*.ini").c_str(), &entry));
    int count = 0;
    if (find) {
        do {
            ++count;
        } while (::FindNextFileA(find.get(), &entry));
    }
    return count;
}

} // namespace

void removeLeftoverPages(EngineContext& context, const std::string& jobFile) {
    if (CountTargetPrinters(context) != 0) {
        return;
    }
    const auto spoolFolder = spoolFolderBesideEngine(context.system);
    if (!spoolFolder || countJobFiles(*spoolFolder) != 1) {
        return;
    }
    // A page file that cannot be deleted has been reported there; the job goes on.
    (void)deleteEmfFiles(context, folderOf(jobFile));
}

} // namespace engine
