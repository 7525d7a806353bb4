// The page files that no printer consumed: removed after the dispatch when this job is the only one waiting.
#include "engine/leftover_pages.h"

#include <windows.h>

#include <array>
#include <optional>

#include "engine/playback_texts.h"
#include "engine/target_printers.h"
#include "platform/message_box.h"
#include "platform/scoped.h"

namespace engine {

namespace {

std::string folderOf(const std::string& path) {
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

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

// The first *.emf file of the folder (a fresh search each time, since the folder changes under it).
std::optional<std::string> firstPageFile(const std::string& folder) {
    WIN32_FIND_DATAA entry{};
    platform::ScopedFind find(::FindFirstFileA((folder + "\\*.emf").c_str(), &entry));
    if (!find) {
        return std::nullopt;
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return folder + "\\" + entry.cFileName;
        }
    } while (::FindNextFileA(find.get(), &entry));
    return std::nullopt;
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
    const std::string pageFolder = folderOf(jobFile);
    while (const auto pageFile = firstPageFile(pageFolder)) {
        if (!::DeleteFileA(pageFile->c_str())) {
            platform::messageBox(context.ui, nullptr, texts::kCannotDeletePageFiles, texts::kCleanupCaption,
                                 MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
            return;
        }
    }
}

} // namespace engine
