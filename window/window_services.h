// The platform services the settings window works with; the program's entry passes the real ones.
#pragma once

#include <string>

#include "platform/shell.h"
#include "platform/spooler.h"
#include "platform/system.h"
#include "platform/user_interface.h"
#include "settings/settings_keys.h"

namespace window {

struct WindowServices {
    platform::Spooler& spooler;
    platform::UserInterface& ui;
    platform::Shell& shell;
    platform::System& system;
    // The registry key (under HKEY_LOCAL_MACHINE) that names the installation directory.
    std::string installationKey = settings::kInstallationKey;
};

} // namespace window
