// The target printers of a job: the enabled printer slots of the settings file, and their count.
#include "engine/target_printers.h"

#include <windows.h>

#include "engine/messages.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "settings/profile.h"
#include "settings/settings_file.h"

namespace engine {

TargetPrinters LoadTargetPrinters(EngineContext&, const std::string& settingsFile) {
    using settings::Program;
    TargetPrinters targets;
    for (int index = 0; index < settings::kSlotCount; ++index) {
        const int slot = index + 1;
        const int available = settings::readAvailable(settingsFile, slot, Program::Engine);
        targets.available[index] = available;
        // Any value but 0 is on: counted as one, so that "-1" and "1" do not cancel out, nor do large
        // values overflow the sum.
        const int on = available != 0 ? 1 : 0;
        targets.availableSum += on;
        if (on == 0) {
            continue;
        }
        std::string name = settings::readString(settingsFile, settings::section::kPrinters,
                                                settings::slotKey(settings::key::kPrinter, slot).c_str(), "",
                                                settings::kPrinterNameLimit + 1);
        if (!name.empty()) {
            targets.names[index] = std::move(name);
            targets.targetCount += on;
        }
    }
    targets.pdfSwitch = settings::readPdfSwitch(settingsFile, Program::Engine);
    return targets;
}

void readSavedPropertiesOfTargets(TargetPrinters& targets, const std::string& settingsFile) {
    for (size_t slot = 0; slot < targets.names.size(); ++slot) {
        if (targets.available[slot] != 0 && !targets.names[slot].empty()) {
            targets.savedProperties[slot] = settings::readSavedPropertiesBeside(settingsFile, int(slot));
        }
    }
}

int CountTargetPrinters(EngineContext& context) {
    const auto settingsFile = settings::settingsFilePath(context.lookup());
    if (!settingsFile) {
        // With the count unknown, the page files are kept for the printers that may still need them.
        platform::messageBox(context.ui, nullptr, texts::kNoAppIniPathRecount,
                             platform::ansi(texts::kRecountCaption), MB_ICONERROR,
                             platform::kJapaneseButtons);
        return 1;
    }
    return LoadTargetPrinters(context, *settingsFile).targetCount;
}

} // namespace engine
