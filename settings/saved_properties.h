// Saved printer properties: the device mode a printer slot keeps in the settings folder (_Prop0 ... _Prop9).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace settings {

// What the engine may do with a slot's saved properties file.
enum class SavedPropertiesUse {
    Used,       // the file's device mode replaces the printer's defaults
    NotUsed,    // switch off or no file: the printer's defaults, with the job's copies
    NotOpened,  // the file is there but cannot be opened: the defaults already fetched, without the job's
                // copies
    ReadFailed, // the file cannot be read whole, or cannot hold a device mode: the printer is skipped
};

struct SavedProperties {
    SavedPropertiesUse use = SavedPropertiesUse::NotUsed;
    std::vector<BYTE> devMode; // the whole file when it is used
};

// The saved properties file of a slot index 0 ... 9 below the roaming application-data folder.
[[nodiscard]] std::string savedPropertiesPath(const std::string& appDataFolder, int slotIndex);

// Reads slot index 0 ... 9 as the print engine does, from the settings file's own folder: the switch
// "prop" n of the settings file, then the file itself. A used device mode is at least a whole DEVMODEA,
// its fixed part reaches past dmFormName, and it holds the dmSize + dmDriverExtra bytes that it
// announces, so the engine may write into its fields and a driver may read all of it. Needs no look-up
// of the application-data folder (and so shows nothing).
[[nodiscard]] SavedProperties readSavedPropertiesBeside(const std::string& settingsFile, int slotIndex);

} // namespace settings
