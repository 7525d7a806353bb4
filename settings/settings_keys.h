// Names, sections, keys and defaults of the settings file and the placement file, in one place.
#pragma once

#include <string>
#include <string_view>

namespace settings {

// Files and folders.
inline constexpr char kFolderName[] = "Tandora"; // in the roaming application-data folder
inline constexpr char kSettingsFileName[] = "Tandi.ini";
inline constexpr char kPlacementFileName[] = "Place.ini";
inline constexpr char kSavedPropertiesFormat[] = "_Prop%d"; // %d = slot number - 1
inline constexpr char kLogFolderName[] = "Log";             // in the all-users folder's Tandora folder
inline constexpr char kSpoolFolderName[] = "Output";        // in the installation directory

// Installation directory: HKLM, 64-bit view.
inline constexpr char kInstallationKey[] = "Software\\Ombrix\\Tandora";
inline constexpr char kInstallationValue[] = "Installation Directory";

// Limits of the shared files' values (characters, without the terminating zero).
inline constexpr size_t kPathLimit = 259;        // a 260-byte path buffer
inline constexpr size_t kPrinterNameLimit = 127; // a 128-byte printer name buffer
inline constexpr size_t kInstallationDirectoryBytes = 256;
inline constexpr int kSlotCount = 10;

namespace section {
inline constexpr char kPrinters[] = "Printers";
inline constexpr char kMemo[] = "Memo";
inline constexpr char kPrintGroup[] = "Print Group";
inline constexpr char kPdfFile[] = "PDF File";
inline constexpr char kInteractiveMode[] = "Interactive Mode";
inline constexpr char kPrintJob[] = "Print Job";
// Placement file.
inline constexpr char kSettings[] = "Settings";
inline constexpr char kLogFile[] = "Log File";
} // namespace section

namespace key {
// "Printers" and "Memo": followed by the slot number 1 ... 10.
inline constexpr char kPrinter[] = "Printer";
inline constexpr char kAvailable[] = "Available";
inline constexpr char kProp[] = "prop";
// "Print Group".
inline constexpr char kCurrentSelected[] = "Current Selected";
inline constexpr char kAdded[] = "Added";
inline constexpr char kDeleted[] = "Deleted";
// "PDF File": the engine writes the switch as "yes", the window as "Yes"; INI keys ignore case.
inline constexpr char kPdfYes[] = "yes";
inline constexpr char kPdfYesWindow[] = "Yes";
inline constexpr char kFolder[] = "Folder";
inline constexpr char kSameName[] = "SameName.PDF";
inline constexpr char kDateTimeName[] = "yyyymmddmm.PDF";
inline constexpr char kOverwrite[] = "Overwrite";
inline constexpr char kSeqnumber[] = "Seqnumber";
// "Interactive Mode" and "Log File".
inline constexpr char kEnable[] = "Enable";
// "Print Job".
inline constexpr char kCancel[] = "Cancel";
// "Settings" of the placement file.
inline constexpr char kWindowPlacement[] = "TandiUIpos";
// "Log File" of the placement file.
inline constexpr char kPath[] = "Path";
} // namespace key

// Defaults when a key is missing: the two programs read some keys differently.
namespace engine_default {
inline constexpr int kAvailable = 0;
inline constexpr int kProp = 0;
inline constexpr int kPdfYes = 0;
inline constexpr int kSameName = 0;
inline constexpr int kDateTimeName = 0;
inline constexpr int kOverwrite = 0;
inline constexpr int kSeqnumber = 1;
inline constexpr int kInteractive = 0;
inline constexpr int kCancel = 0;
inline constexpr int kLog = 0;
} // namespace engine_default

namespace window_default {
inline constexpr int kAvailable = 1;
inline constexpr int kProp = 0;
inline constexpr int kPdfYes = 0;
inline constexpr int kSameName = 1;
inline constexpr int kOverwrite = 1;
inline constexpr int kInteractive = 0;
// The PDF details dialog reads each key of the two naming pairs on its own, with these defaults.
inline constexpr int kDetailsDateTimeName = 0;
inline constexpr int kDetailsOverwrite = 0;
inline constexpr int kDetailsSeqnumber = 1;
inline constexpr int kLog = 0;
} // namespace window_default

// The switch values as both programs write them.
inline constexpr char kOn[] = "1";
inline constexpr char kOff[] = "0";

// "Available" + 3 gives "Available3".
[[nodiscard]] inline std::string slotKey(std::string_view base, int slot) {
    return std::string(base) + std::to_string(slot);
}

} // namespace settings
