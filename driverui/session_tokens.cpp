// The real security and terminal services calls behind the session token seam.
#include "driverui/session_tokens.h"

#include <sddl.h>
#include <userenv.h>
#include <wtsapi32.h>

namespace lumo_internal {

// Each member forwards its arguments unchanged to the global function of the same name, so results
// and last error come straight from the system.
BOOL Win32SessionTokens::WTSQueryUserToken(ULONG session, PHANDLE token) {
    return ::WTSQueryUserToken(session, token);
}

// getSecurityId calls this only for kCallingProcess, with the current process handle and
// TOKEN_DUPLICATE access.
BOOL Win32SessionTokens::OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) {
    return ::OpenProcessToken(process, access, token);
}

BOOL Win32SessionTokens::DuplicateTokenEx(HANDLE token, DWORD access, LPSECURITY_ATTRIBUTES attributes,
                                          SECURITY_IMPERSONATION_LEVEL level, TOKEN_TYPE type,
                                          PHANDLE duplicate) {
    return ::DuplicateTokenEx(token, access, attributes, level, type, duplicate);
}

BOOL Win32SessionTokens::GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass,
                                             LPVOID buffer, DWORD size, PDWORD needed) {
    return ::GetTokenInformation(token, informationClass, buffer, size, needed);
}

// The returned text is allocated with LocalAlloc and must be released with LocalFree;
// getSecurityId does that through its LocalMemoryTraits holder.
BOOL Win32SessionTokens::ConvertSidToStringSidW(PSID sid, LPWSTR* text) {
    return ::ConvertSidToStringSidW(sid, text);
}

// As with the system function, size counts characters of buffer, not bytes.
BOOL Win32SessionTokens::ExpandEnvironmentStringsForUserW(HANDLE token, LPCWSTR source, LPWSTR buffer,
                                                          DWORD size) {
    return ::ExpandEnvironmentStringsForUserW(token, source, buffer, size);
}

} // namespace lumo_internal
