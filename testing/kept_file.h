// A file of the user's profile kept as it was: a test may change or remove it, and the end of the
// holder's scope puts the old content back (or removes the file when there was none).
#pragma once

#include <optional>
#include <string>

namespace testing_support {

class KeptFile {
public:
    explicit KeptFile(std::string path);
    KeptFile(const KeptFile&) = delete;
    KeptFile& operator=(const KeptFile&) = delete;
    ~KeptFile();

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
    std::optional<std::string> before_;
};

} // namespace testing_support
