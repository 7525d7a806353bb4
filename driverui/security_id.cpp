// The string SID of a session's user (or of the calling process), for the users hive of the registry.
#include "driverui/security_id.h"

#include <new>
#include <vector>

#include "driverui/error_log.h"
#include "platform/scoped.h"

namespace lumo_internal {
namespace {

// Traits for platform::Scoped so that the string from ConvertSidToStringSidW is released with
// LocalFree when its holder leaves scope, also on the bad_alloc path.
struct LocalMemoryTraits {
    using Value = HLOCAL;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::LocalFree(value); }
};

// Logs the call that just failed and leaves its error as the last error.
bool failed(const char* message) {
    logFailure(message, ::GetLastError());
    return false;
}

// bad_alloc sets no system error, so ERROR_NOT_ENOUGH_MEMORY is logged as the cause; the last
// error itself is not changed.
bool failedForMemory(const char* message) {
    logFailure(message, ERROR_NOT_ENOUGH_MEMORY);
    return false;
}

// kCallingProcess selects the process's own token; any other number is taken as a terminal session
// whose user token is queried.
bool openUserToken(SessionTokens& tokens, DWORD session, platform::ScopedHandle& token) {
    if (session == kCallingProcess) {
        if (!tokens.OpenProcessToken(::GetCurrentProcess(), TOKEN_DUPLICATE, token.receive())) {
            return failed("lumo_internal::getSecurityId(): failed to OpenProcessToken().");
        }
        return true;
    }
    if (!tokens.WTSQueryUserToken(session, token.receive())) {
        return failed("lumo_internal::getSecurityId(): failed to WTSQueryUserToken().");
    }
    return true;
}

} // namespace

bool getSecurityId(SessionTokens& tokens, std::wstring& sid, DWORD session) {
    platform::ScopedHandle token;
    if (!openUserToken(tokens, session, token)) {
        return false;
    }
    platform::ScopedHandle duplicate;
    // The queries run on a primary duplicate with query rights; the process token was opened with
    // TOKEN_DUPLICATE only.
    if (!tokens.DuplicateTokenEx(token.get(), TOKEN_QUERY | TOKEN_QUERY_SOURCE, nullptr,
                                 SecurityImpersonation, TokenPrimary, duplicate.receive())) {
        return failed("lumo_internal::getSecurityId(): failed to DuplicateTokenEx().");
    }
    DWORD needed = 0;
    // The sizing call must fail with ERROR_INSUFFICIENT_BUFFER and report the size in needed;
    // success or any other error is a failure.
    if (tokens.GetTokenInformation(duplicate.get(), TokenUser, nullptr, 0, &needed) ||
        ::GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        return failed("lumo_internal::getSecurityId(): failed to GetTokenInformation().");
    }
    std::vector<BYTE> buffer;
    try {
        buffer.resize(needed);
    } catch (const std::bad_alloc&) {
        return failedForMemory("lumo_internal::getSecurityId(): failed to std::vector::resize().");
    }
    if (!tokens.GetTokenInformation(duplicate.get(), TokenUser, buffer.data(), needed, &needed)) {
        return failed("lumo_internal::getSecurityId(): failed to GetTokenInformation().");
    }
    LPWSTR text = nullptr;
    // The buffer begins with a TOKEN_USER whose User.Sid points into the same buffer, so it must
    // stay alive until the conversion is done.
    if (!tokens.ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        return failed("lumo_internal::getSecurityId(): failed to ConvertSidToStringSid().");
    }
    const platform::Scoped<LocalMemoryTraits> textHolder(text);
    // sid is assigned only at the very end, so on every earlier failure it keeps its old content.
    try {
        sid.assign(text);
    } catch (const std::bad_alloc&) {
        return failedForMemory("lumo_internal::getSecurityId(): failed to std::wstring::assign().");
    }
    return true;
}

// Uses the real system calls; tests pass their own SessionTokens to the overload above.
bool getSecurityId(std::wstring& sid, DWORD session) {
    Win32SessionTokens tokens;
    return getSecurityId(tokens, sid, session);
}

bool getSecurityId(std::wstring& sid) {
    return getSecurityId(sid, kCallingProcess);
}

} // namespace lumo_internal
