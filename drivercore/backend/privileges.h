// Becoming the user who printed: the backend starts as root (CUPS runs a backend that only root may
// execute as root) and does nothing for a job until it has only that user's rights.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace backend {

struct Account {
    uid_t uid;
    gid_t gid;
    std::string name;
    std::string home;
};

[[nodiscard]] std::optional<Account> findAccount(const std::string& user);

// Takes the account's groups, group and user for good (real, effective and saved ids). False with the
// reason when that fails or when this process runs as another, unprivileged user already.
[[nodiscard]] bool becomeUser(const Account& account, std::string& reason);

} // namespace backend
