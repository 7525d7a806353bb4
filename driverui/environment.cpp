// Environment references of a stored path expanded for a session's user (or the calling process).
#include <array>

#include "driverui/security_id.h"
#include "platform/scoped.h"

namespace lumo_internal {
namespace {

constexpr DWORD kExpandedCharacters = 2048;

} // namespace

std::wstring expandEnvironment(SessionTokens& tokens, const std::wstring& path, DWORD session) {
    // A failed expansion leaves the buffer zero and so gives the empty text.
    std::array<wchar_t, kExpandedCharacters> buffer{};
    if (session == kCallingProcess) {
        if (::ExpandEnvironmentStringsW(path.c_str(), buffer.data(), kExpandedCharacters) >
            kExpandedCharacters) {
            return {};
        }
    } else {
        platform::ScopedHandle token;
        if (!tokens.WTSQueryUserToken(session, token.receive())) {
            return {};
        }
        platform::ScopedHandle duplicate;
        if (!tokens.DuplicateTokenEx(token.get(), MAXIMUM_ALLOWED, nullptr, SecurityIdentification,
                                     TokenPrimary, duplicate.receive())) {
            return {};
        }
        if (!tokens.ExpandEnvironmentStringsForUserW(duplicate.get(), path.c_str(), buffer.data(),
                                                     kExpandedCharacters)) {
            return {};
        }
    }
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}

std::wstring expandEnvironment(const std::wstring& path, DWORD session) {
    Win32SessionTokens tokens;
    return expandEnvironment(tokens, path, session);
}

} // namespace lumo_internal
