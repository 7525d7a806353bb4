// The seam of the security and terminal services calls that find a session user's SID: tests make
// single calls fail (Wine gives every session the caller's own token).
#pragma once

#include <windows.h>

namespace lumo_internal {

// Results and last error exactly as the functions of the same name give them.
class SessionTokens {
public:
    virtual ~SessionTokens() = default;

    virtual BOOL WTSQueryUserToken(ULONG session, PHANDLE token) = 0;
    virtual BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) = 0;
    virtual BOOL DuplicateTokenEx(HANDLE token, DWORD access, LPSECURITY_ATTRIBUTES attributes,
                                  SECURITY_IMPERSONATION_LEVEL level, TOKEN_TYPE type, PHANDLE duplicate) = 0;
    virtual BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID buffer,
                                     DWORD size, PDWORD needed) = 0;
    virtual BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* text) = 0;
    virtual BOOL ExpandEnvironmentStringsForUserW(HANDLE token, LPCWSTR source, LPWSTR buffer,
                                                  DWORD size) = 0;
};

class Win32SessionTokens : public SessionTokens {
public:
    BOOL WTSQueryUserToken(ULONG session, PHANDLE token) override;
    BOOL OpenProcessToken(HANDLE process, DWORD access, PHANDLE token) override;
    BOOL DuplicateTokenEx(HANDLE token, DWORD access, LPSECURITY_ATTRIBUTES attributes,
                          SECURITY_IMPERSONATION_LEVEL level, TOKEN_TYPE type, PHANDLE duplicate) override;
    BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID buffer,
                             DWORD size, PDWORD needed) override;
    BOOL ConvertSidToStringSidW(PSID sid, LPWSTR* text) override;
    BOOL ExpandEnvironmentStringsForUserW(HANDLE token, LPCWSTR source, LPWSTR buffer, DWORD size) override;
};

} // namespace lumo_internal
