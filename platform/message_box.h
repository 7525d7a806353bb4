// The one message box helper of the programs, and the system's text for an error code.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/system.h"
#include "platform/user_interface.h"

namespace platform {

// Language identifiers that the boxes name for their buttons.
inline constexpr WORD kJapaneseButtons = 0x0011;
inline constexpr WORD kEnglishButtons = 0x0009;

// MessageBoxExA with texts already in their ANSI bytes (see platform::ansi).
int messageBox(UserInterface& ui, HWND owner, std::string_view text, std::string_view caption, UINT style,
               WORD language);

// FormatMessageA from the system table for the error code; empty when the system has no text.
[[nodiscard]] std::string systemErrorText(System& system, DWORD error, DWORD languageId);

} // namespace platform
