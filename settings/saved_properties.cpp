// Saved printer properties: the device mode a printer slot keeps in the settings folder (_Prop0 ... _Prop9).
#include "settings/saved_properties.h"

#include <cstddef>
#include <cstring>

#include "platform/scoped.h"
#include "settings/locations.h"
#include "settings/profile.h"
#include "settings/settings_keys.h"

namespace settings {

namespace {

// dmSize and dmDriverExtra are 16-bit: no device mode is longer than this.
constexpr ULONGLONG kLongestDevMode = 2 * 0xFFFFull;

// The engine writes paper, orientation and copies into the fixed part and the driver reads
// dmSize + dmDriverExtra bytes: a shorter file would let both run past the buffer. A fixed part that
// ends before dmFormName would take the engine's paper values for the driver's private data.
bool holdsDevMode(const std::vector<BYTE>& bytes) {
    if (bytes.size() < sizeof(DEVMODEA)) {
        return false;
    }
    DEVMODEA fixedPart{};
    std::memcpy(&fixedPart, bytes.data(), sizeof(fixedPart));
    return fixedPart.dmSize >= offsetof(DEVMODEA, dmLogPixels) &&
           size_t(fixedPart.dmSize) + fixedPart.dmDriverExtra <= bytes.size();
}

// The whole file, or nothing when fewer bytes arrive than its length.
bool readWhole(HANDLE file, std::vector<BYTE>& bytes) {
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(file, &length) || ULONGLONG(length.QuadPart) > kLongestDevMode) {
        return false;
    }
    bytes.assign(size_t(length.QuadPart), 0);
    size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD got = 0;
        if (!::ReadFile(file, bytes.data() + filled, DWORD(bytes.size() - filled), &got, nullptr) ||
            got == 0) {
            return false;
        }
        filled += got;
    }
    return true;
}

// The switch of the slot in the settings file, then the file at `path`.
SavedProperties readSavedPropertiesFile(const std::string& settingsFile, const std::string& path,
                                        int slotIndex) {
    const int enabled = readInt(settingsFile, section::kPrinters, slotKey(key::kProp, slotIndex + 1).c_str(),
                                engine_default::kProp);
    if (enabled == 0 || ::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return {SavedPropertiesUse::NotUsed, {}};
    }
    // The settings window may have the file open for writing at this moment: share everything.
    platform::ScopedFile file(::CreateFileA(path.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return {SavedPropertiesUse::NotOpened, {}};
    }
    SavedProperties result{SavedPropertiesUse::Used, {}};
    if (!readWhole(file.get(), result.devMode) || !holdsDevMode(result.devMode)) {
        return {SavedPropertiesUse::ReadFailed, {}};
    }
    return result;
}

} // namespace

std::string savedPropertiesPath(const std::string& appDataFolder, int slotIndex) {
    return appDataFolder + "\\" + kFolderName + "\\" + savedPropertiesFileName(slotIndex);
}

SavedProperties readSavedPropertiesBeside(const std::string& settingsFile, int slotIndex) {
    const std::string folder = settingsFile.substr(0, settingsFile.find_last_of('\\') + 1);
    return readSavedPropertiesFile(settingsFile, folder + savedPropertiesFileName(slotIndex), slotIndex);
}

} // namespace settings
