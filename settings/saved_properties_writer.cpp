// Writing a printer slot's saved properties: the printer's own property sheet, and the device mode the
// user confirms kept in _Prop0 ... _Prop9 of the settings folder.
#include "settings/saved_properties_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/message_box.h"
#include "platform/text.h"
#include "settings/saved_properties.h"

namespace settings {

namespace {

constexpr char kLongNameWarning[] = "警告:プリンタ名が長いため設定が保存されない可能性があります。\n"
                                    "名前を29文字以下にしてください。";
constexpr char kCannotCloseRead[] = "Can not close file 'DEVMODE'.";
constexpr char kCannotOpen[] = "Cannot open  'DEVMODE' file";
constexpr char kCannotWrite[] = "Cannot write 'DEVMODE' file";
constexpr char kCannotClose[] = "Cannot close 'DEVMODE' file";

class Boxes {
public:
    explicit Boxes(const LookupContext& lookup)
        : ui_(lookup.ui), caption_(windowMessageCaption(lookup.language)) {}
    void show(const std::string& text) const {
        ui_.MessageBoxA(nullptr, text.c_str(), caption_.c_str(), MB_OK);
    }

private:
    platform::UserInterface& ui_;
    std::string caption_;
};

// Closes a file that was opened with fopen and says whether that went well.
bool closeFile(platform::ScopedCrtFile& file) {
    return std::fclose(file.release()) == 0;
}

// The saved file is offered to the sheet only when it was written for this printer and announces no
// more bytes than the driver's device mode has (the driver reads dmSize + dmDriverExtra of it).
bool belongsTo(const std::vector<BYTE>& buffer, size_t driverSize, const std::string& printerName) {
    DEVMODEA fixedPart{};
    std::memcpy(&fixedPart, buffer.data(), sizeof(fixedPart));
    const auto* savedName = reinterpret_cast<const char*>(fixedPart.dmDeviceName);
    return std::strncmp(savedName, printerName.c_str(), kComparedDeviceNameLength) == 0 &&
           size_t(fixedPart.dmSize) + fixedPart.dmDriverExtra <= driverSize;
}

} // namespace

bool writeSavedProperties(const LookupContext& lookup, platform::Spooler& spooler, platform::System& system,
                          HWND owner, platform::ScopedPrinter printer, const std::string& printerName,
                          int slot) {
    const Boxes boxes(lookup);
    std::string name = printerName;
    const LONG driverSize =
        spooler.DocumentPropertiesA(owner, printer.get(), name.data(), nullptr, nullptr, 0);
    if (driverSize <= 0) {
        // The driver gave no device mode: there is nothing to show or keep.
        boxes.show(
            platform::systemErrorText(system, ::GetLastError(), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)));
        return false;
    }
    // Never smaller than the fixed part, whose device name is looked at below.
    std::vector<BYTE> buffer(std::max<size_t>(size_t(driverSize), sizeof(DEVMODEA)), 0);
    auto* devMode = reinterpret_cast<DEVMODEA*>(buffer.data());

    const auto appData = applicationDataPath(lookup);
    if (!appData) {
        return false;
    }
    const std::string path = savedPropertiesPath(*appData, slot - 1);

    bool fileRead = false;
    if (platform::ScopedCrtFile saved(std::fopen(path.c_str(), "rb")); saved) {
        (void)std::fread(buffer.data(), 1, size_t(driverSize), saved.get());
        fileRead = true;
        if (!closeFile(saved)) {
            boxes.show(kCannotCloseRead);
        }
    }

    LONG result = 0;
    bool startFromDefaults = true;
    if (fileRead) {
        if (printerName.size() > kComparedDeviceNameLength) {
            boxes.show(platform::ansi(kLongNameWarning));
        }
        if (belongsTo(buffer, size_t(driverSize), printerName)) {
            result = spooler.DocumentPropertiesA(owner, printer.get(), name.data(), devMode, devMode,
                                                 DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
            startFromDefaults = false;
        }
    }
    if (startFromDefaults) {
        std::fill(buffer.begin(), buffer.end(), 0);
        result = spooler.DocumentPropertiesA(owner, printer.get(), name.data(), devMode, nullptr,
                                             DM_IN_PROMPT | DM_OUT_BUFFER);
        if (result == IDCANCEL) {
            return false;
        }
        result = spooler.DocumentPropertiesA(owner, printer.get(), name.data(), devMode, devMode,
                                             DM_IN_BUFFER | DM_OUT_BUFFER);
    }
    printer.reset();
    if (result != IDOK) {
        return false;
    }

    platform::ScopedCrtFile target(std::fopen(path.c_str(), "wb"));
    if (!target) {
        boxes.show(kCannotOpen);
        return false;
    }
    if (std::fwrite(buffer.data(), 1, size_t(driverSize), target.get()) != size_t(driverSize)) {
        boxes.show(kCannotWrite);
        (void)closeFile(target);
        return false;
    }
    if (!closeFile(target)) {
        boxes.show(kCannotClose);
        return false;
    }
    return true;
}

} // namespace settings
