// Emptying the spool folder when the user discarded the waiting jobs, and the deletion of page files
// that it shares with playback.
#include "engine/spool_cleanup.h"

#include <windows.h>

#include <optional>
#include <set>

#include "engine/messages.h"
#include "platform/message_box.h"
#include "platform/scoped.h"
#include "settings/profile.h"
#include "settings/settings_keys.h"

namespace engine {

namespace {

// The first file of the folder that matches the pattern and is not among `skipped` (full path); a
// folder whose name matches is no spool file. Each call is a new search, so that a deletion never
// disturbs an enumeration in progress.
std::optional<std::string> firstMatch(const std::string& folder, const char* pattern,
                                      const std::set<std::string>& skipped = {}) {
    WIN32_FIND_DATAA entry{};
    platform::ScopedFind find(::FindFirstFileA((folder + "\\" + pattern).c_str(), &entry));
    if (!find) {
        return std::nullopt;
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !skipped.contains(entry.cFileName)) {
            return folder + "\\" + entry.cFileName;
        }
    } while (::FindNextFileA(find.get(), &entry));
    return std::nullopt;
}

std::string nameOf(const std::string& path) {
    return path.substr(path.find_last_of('\\') + 1);
}

// A PDF that cannot be deleted would be found first by every new search, so it is remembered and
// passed over; the pass ends when no other PDF is left.
void deletePdfFiles(const std::string& folder) {
    std::set<std::string> undeletable;
    while (auto file = firstMatch(folder, "*.pdf", undeletable)) {
        if (!::DeleteFileA(file->c_str())) {
            undeletable.insert(nameOf(*file));
        }
    }
}

[[nodiscard]] bool deleteJobFiles(EngineContext& context, const std::string& folder) {
    while (auto file = firstMatch(folder, "*.ini")) {
        platform::messageBox(context.ui, nullptr, *file, texts::kDeleteIniCaption,
                             MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST, platform::kEnglishButtons);
        if (!::DeleteFileA(file->c_str())) {
            showSpoolError(context, texts::kCannotDeleteIni);
            return false;
        }
    }
    return true;
}

} // namespace

bool deleteEmfFiles(EngineContext& context, const std::string& folder) {
    while (auto file = firstMatch(folder, "*.emf")) {
        if (!::DeleteFileA(file->c_str())) {
            showSpoolError(context, texts::kCannotDeleteEmf);
            return false;
        }
    }
    return true;
}

bool spoolCleanup(EngineContext& context, const std::string& folder) {
    if (!deleteEmfFiles(context, folder)) {
        return false;
    }
    deletePdfFiles(folder);
    if (!deleteJobFiles(context, folder)) {
        return false;
    }
    const auto settingsFile = settings::settingsFilePath(context.lookup());
    if (!settingsFile) {
        showError(context, texts::kNoAppIniPath);
        return true;
    }
    // Nothing more can be done when the flag cannot be written: the next run cleans an empty folder.
    (void)settings::writeString(*settingsFile, settings::section::kPrintJob, settings::key::kCancel,
                                settings::kOff);
    return true;
}

} // namespace engine
