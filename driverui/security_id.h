// The string SID of a session's user, and environment references expanded for that user.
#pragma once

#include <windows.h>

#include <string>

#include "driverui/session_tokens.h"

namespace lumo_internal {

// The session number that stands for the calling process itself.
inline constexpr DWORD kCallingProcess = 0xFFFFFFFF;

// Fills sid with the user SID's string form; on failure logs the failed call, leaves sid as it
// was and returns false with the cause in the last error.
[[nodiscard]] bool getSecurityId(std::wstring& sid, DWORD session);
// The same for the calling process.
[[nodiscard]] bool getSecurityId(std::wstring& sid);
[[nodiscard]] bool getSecurityId(SessionTokens& tokens, std::wstring& sid, DWORD session);

// Every environment reference of path expanded with the session user's environment; empty when
// that cannot be done. Failures are not logged.
[[nodiscard]] std::wstring expandEnvironment(const std::wstring& path, DWORD session);
[[nodiscard]] std::wstring expandEnvironment(SessionTokens& tokens, const std::wstring& path, DWORD session);

} // namespace lumo_internal
