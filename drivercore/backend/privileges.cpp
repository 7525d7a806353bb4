// Looking up the job's user and dropping to that user's rights.
#include "drivercore/backend/privileges.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace backend {

// Looks the user up with the reentrant getpwnam_r in a 16 KiB buffer; a lookup error, a record too
// large for the buffer or an unknown user all give nullopt.
std::optional<Account> findAccount(const std::string& user) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    // The name and home are copied out before the buffer goes away; a null home directory becomes
    // an empty string.
    return Account{found->pw_uid, found->pw_gid, found->pw_name, found->pw_dir ? found->pw_dir : ""};
}

bool becomeUser(const Account& account, std::string& reason) {
    // Without root nothing can be dropped, so the call succeeds only when the process already is
    // the job's user.
    if (::geteuid() != 0) {
        if (::geteuid() == account.uid) {
            return true;
        }
        reason = "the backend runs as user " + std::to_string(::geteuid()) +
                 ", not as root, and cannot run the job as " + account.name +
                 " (install it owned by root with mode 0700)";
        return false;
    }
    // Groups and group come first: once setuid has left root, the process can no longer change its
    // supplementary groups or group id.
    if (::initgroups(account.name.c_str(), account.gid) != 0 || ::setgid(account.gid) != 0 ||
        ::setuid(account.uid) != 0) {
        reason = "cannot take the rights of user " + account.name + ": " + std::strerror(errno);
        return false;
    }
    // Root's rights must be gone for good, not only set aside.
    if (account.uid != 0 && (::setuid(0) == 0 || ::geteuid() == 0)) {
        reason = "the rights of root could not be given up";
        return false;
    }
    return true;
}

} // namespace backend
