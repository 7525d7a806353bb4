// The delivered PDF's security: qpdf's encryption arguments from the PDF converter's settings, and the
// private argument file that keeps the passwords off every command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drivercore/backend/job_settings.h"

namespace backend {

// qpdf's "--encrypt USER OWNER BITS ... --": AES-256 for encryption level 4, AES-128 for any other;
// the user password only when it is enabled (else empty: the PDF opens without one); the owner
// password when it is enabled and not empty, else `randomOwner`, so that the permissions hold.
// Printing, copying, changing (other changes and page assembly) and commenting (annotations and forms)
// as allowed.
[[nodiscard]] std::vector<std::string> encryptionArguments(const PdfJobSettings& pdf,
                                                           const std::string& randomOwner);

// 32 hexadecimal digits from the system's random source.
[[nodiscard]] std::string randomPassword();

// A file of arguments for qpdf's "@FILE", one a line, readable by the user alone (mode 0600) and
// removed when the holder ends.
class ArgumentFile {
public:
    // Nothing, with the reason, when an argument holds a line break (a line is one argument) or the
    // file cannot be written.
    [[nodiscard]] static std::optional<ArgumentFile>
    write(const std::string& path, const std::vector<std::string>& arguments, std::string& error);
    ArgumentFile(ArgumentFile&& other) noexcept;
    ArgumentFile& operator=(ArgumentFile&& other) noexcept;
    ArgumentFile(const ArgumentFile&) = delete;
    ArgumentFile& operator=(const ArgumentFile&) = delete;
    ~ArgumentFile();

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    explicit ArgumentFile(std::string path) : path_(std::move(path)) {}
    void remove();
    std::string path_;
};

} // namespace backend
