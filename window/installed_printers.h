// The installed printers that the ten printer lists offer.
#pragma once

#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/spooler.h"
#include "platform/user_interface.h"

namespace window {

// The virtual printer itself, which no slot may print to.
inline constexpr char kVirtualPrinterName[] = "Tandora";

// The local and connected printers in the spooler's order; empty after "Printer is not found.".
[[nodiscard]] std::vector<std::string>
ListInstalledPrinters(platform::Spooler& spooler, platform::UserInterface& ui, platform::Language language);

// Whether a listed printer may be offered in a slot: never the virtual printer, and never a printer
// whose name the settings file could not hold whole (the engine would look for a cut name).
[[nodiscard]] bool offeredInSlots(const std::string& printerName);

} // namespace window
