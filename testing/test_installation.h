// A simulated installation: a temporary installation directory with its spool folder "Output",
// registered as "Installation Directory" under a key of HKEY_LOCAL_MACHINE (64-bit view). The key's
// previous value (or its absence) comes back when the holder ends.
#pragma once

#include <optional>
#include <string>

#include "testing/temp_folder.h"

namespace testing_support {

class TestInstallation {
public:
    // `folderName` is the installation directory's own name inside a fresh temporary folder.
    explicit TestInstallation(std::string key = "Software\\TandoraTests\\Installation",
                              const std::string& folderName = "Tandora");
    TestInstallation(const TestInstallation&) = delete;
    TestInstallation& operator=(const TestInstallation&) = delete;
    ~TestInstallation();

    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] const std::string& directory() const { return directory_; }
    [[nodiscard]] std::string spoolFolder() const { return directory_ + "\\Output"; }

private:
    TempFolder root_;
    std::string key_;
    std::string directory_;
    bool keyExisted_ = false;
    std::optional<std::string> previousValue_;
};

} // namespace testing_support
