// What every step of one engine run works with: the seam, the message language and lookups.
#pragma once

#include "platform/gdi.h"
#include "platform/language.h"
#include "platform/shell.h"
#include "platform/spooler.h"
#include "platform/system.h"
#include "platform/user_interface.h"
#include "settings/locations.h"

namespace engine {

struct EngineContext {
    platform::Spooler& spooler;
    platform::Gdi& gdi;
    platform::UserInterface& ui;
    platform::Shell& shell;
    platform::System& system;
    platform::Language language = platform::Language::English;
    // Where the installation directory is registered (under HKEY_LOCAL_MACHINE); tests use their own key.
    const char* installationKey = settings::kInstallationKey;

    // The settings lookups as the engine makes them (its own failure messages).
    [[nodiscard]] settings::LookupContext lookup() const {
        return {shell, ui, language, settings::Program::Engine};
    }
};

} // namespace engine
