// The paper forms tool's run: the forms on "Corvallo", the paper report and A4 as its default paper.
#pragma once

#include <windows.h>

#include <string>

#include "platform/spooler.h"
#include "platform/user_interface.h"

namespace paperforms {

// The whole run. The only message is the missing printer; every other failure is silent. The paper
// report (three lines per paper) is appended to `report` for the caller's standard output.
void runPaperFormsTool(platform::Spooler& spooler, platform::UserInterface& ui, std::string& report);

// AddForm level 1 of every form in table order; a form the printer already has stays as it is.
void addPaperForms(platform::Spooler& spooler, HANDLE printer);

// The papers of "Corvallo" as DeviceCapabilities gives them: code, name and size per paper.
[[nodiscard]] std::string paperReport(platform::Spooler& spooler);

// A4 as the default paper of "Corvallo" through GetPrinter and SetPrinter level 2.
void makeA4DefaultPaper(platform::Spooler& spooler);

} // namespace paperforms
