// The readings of the settings file that both programs make, each with its own default.
#include "settings/settings_file.h"

#include "settings/profile.h"

namespace settings {

int readAvailable(const std::string& settingsFile, int slot, Program reader) {
    const int fallback = reader == Program::Engine ? engine_default::kAvailable : window_default::kAvailable;
    // Slot is the 1-based number: slot 3 reads "Available3". When that key is missing, the engine
    // gets 0 and the window gets 1.
    return readInt(settingsFile, section::kPrinters, slotKey(key::kAvailable, slot).c_str(), fallback);
}

int readPdfSwitch(const std::string& settingsFile, Program reader) {
    // INI keys ignore letter case, so both spellings reach the same entry; the two readers differ
    // only in which default they pass.
    return reader == Program::Engine
               ? readInt(settingsFile, section::kPdfFile, key::kPdfYes, engine_default::kPdfYes)
               : readInt(settingsFile, section::kPdfFile, key::kPdfYesWindow, window_default::kPdfYes);
}

int readInteractive(const std::string& settingsFile) {
    // There is one default for both programs: the engine's value equals the window's, both 0.
    return readInt(settingsFile, section::kInteractiveMode, key::kEnable, engine_default::kInteractive);
}

} // namespace settings
