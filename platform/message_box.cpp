// The one message box helper of the programs, and the system's text for an error code.
#include "platform/message_box.h"

#include <array>

namespace platform {

int messageBox(UserInterface& ui, HWND owner, std::string_view text, std::string_view caption, UINT style,
               WORD language) {
    const std::string textCopy(text);
    const std::string captionCopy(caption);
    return ui.MessageBoxExA(owner, textCopy.c_str(), captionCopy.c_str(), style, language);
}

std::string systemErrorText(System& system, DWORD error, DWORD languageId) {
    std::array<char, 1024> buffer{};
    const DWORD length =
        system.FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                              languageId, buffer.data(), DWORD(buffer.size()), nullptr);
    return std::string(buffer.data(), length < buffer.size() ? length : 0);
}

} // namespace platform
