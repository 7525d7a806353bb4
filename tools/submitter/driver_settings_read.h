// The few driver settings the submitter acts on, read as the driver core reads them: the post-converter
// it starts for each job and whether the PDF converter is on.
//
// Interim: the plug-in's settings model (lumo::loadApplicationSettings with kind 2 and
// lumo::loadPdfSettings, hive set 3, session -1, no INI file) is the one reader of these values. Until
// it can be linked here, this file reads them in the same order (current user, then local machine,
// 64-bit view; a group key missing from the local machine fails the load) and is the only place to
// switch over.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace submitter {

// Group "Application\Postconverter".
struct PostConverterSettings {
    DWORD enabled = 0;
    std::wstring executable;         // as stored
    std::wstring expandedExecutable; // environment references expanded for this user
    DWORD transferMode = 0;          // 0 command line, 1 WM_COPYDATA, 3 named pipe
};

// Nothing when the group cannot be loaded (the driver core then starts nothing).
[[nodiscard]] std::optional<PostConverterSettings> loadPostConverterSettings(const std::string& rootKey);

// "Converter\PDF" "Enabled"; false when the group cannot be loaded.
[[nodiscard]] bool pdfConverterEnabled(const std::string& rootKey);

} // namespace submitter
