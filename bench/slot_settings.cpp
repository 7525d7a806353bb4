// The settings a benchmark's programs read: printer slots, saved properties, nothing else switched on.
#include "bench/slot_settings.h"

#include <windows.h>

#include "platform/spooler.h"
#include "platform/win32/win32_platform.h"
#include "settings/settings_keys.h"
#include "testing/temp_folder.h"

namespace bench {

namespace {

// The printer's current default device mode, or empty.
std::string defaultDevMode(const std::string& printer) {
    // Returns an empty string when the printer cannot be opened, when the size query gives zero or
    // less, or when the filling call does not return IDOK.
    platform::win32::Win32Spooler spooler;
    std::string name = printer;
    const platform::ScopedPrinter handle = platform::openPrinter(spooler, name.c_str());
    if (!handle) {
        return {};
    }
    const LONG size = spooler.DocumentPropertiesA(nullptr, handle.get(), name.data(), nullptr, nullptr, 0);
    if (size <= 0) {
        return {};
    }
    // The string is only a byte buffer of the reported size, passed to the call as the device
    // mode.
    std::string bytes(size_t(size), '\0');
    if (spooler.DocumentPropertiesA(nullptr, handle.get(), name.data(),
                                    reinterpret_cast<DEVMODEA*>(bytes.data()), nullptr,
                                    DM_OUT_BUFFER) != IDOK) {
        return {};
    }
    return bytes;
}

} // namespace

// Writes every slot from 1 to kSlotCount. A filled slot gets its printer, Available=1 and prop=1
// when savedProperties is set; an empty slot gets an empty name and zeros. For example, three
// printers with savedProperties fill slots 1 to 3 and write _Prop0 to _Prop2.
std::string writeSlotSettings(const std::string& settingsFolder, const std::vector<std::string>& printers,
                              bool savedProperties) {
    std::string text = "[Printers]\r\n";
    for (int slot = 1; slot <= settings::kSlotCount; ++slot) {
        const std::string n = std::to_string(slot);
        const bool filled = size_t(slot) <= printers.size();
        text += "Printer" + n + "=" + (filled ? printers[size_t(slot - 1)] : "") + "\r\nAvailable" + n + "=" +
                (filled ? "1" : "0") + "\r\nprop" + n + "=" + (filled && savedProperties ? "1" : "0") +
                "\r\n";
        // A missing device mode returns before the settings file is written, but _Prop files from
        // earlier slots stay on disk.
        if (filled && savedProperties) {
            const std::string devMode = defaultDevMode(printers[size_t(slot - 1)]);
            if (devMode.empty()) {
                return "no device mode of " + printers[size_t(slot - 1)];
            }
            // The file index is zero-based while the slot keys start at 1.
            testing_support::writeFile(settingsFolder + "\\_Prop" + std::to_string(slot - 1), devMode);
        }
    }
    text += "[Memo]\r\n";
    // Writes one note for each given printer.
    for (size_t slot = 1; slot <= printers.size(); ++slot) {
        text += "Printer" + std::to_string(slot) + "=Notes on slot " + std::to_string(slot) + "\r\n";
    }
    // A current group keeps the settings window from putting the default printer into slot 1.
    text += "[Print Group]\r\nCurrent Selected=Default\r\n[PDF File]\r\nyes=0\r\n[Interactive "
            "Mode]\r\nEnable=0\r\n";
    // The settings file is written last, only after every properties file has been written.
    testing_support::writeFile(settingsFolder + "\\" + settings::kSettingsFileName, text);
    return {};
}

} // namespace bench
