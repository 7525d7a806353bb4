// Encryption arguments and the private argument file.
#include "drivercore/backend/pdf_protection.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace backend {

namespace {

std::string yesNo(bool allowed) {
    return allowed ? "y" : "n";
}

} // namespace

std::vector<std::string> encryptionArguments(const PdfJobSettings& pdf, const std::string& randomOwner) {
    // A disabled user password gives an empty one even when a password is stored. The owner
    // password falls back to randomOwner when it is disabled or empty.
    const std::string user = pdf.userPasswordEnabled ? pdf.userPassword : std::string();
    const std::string owner =
        pdf.ownerPasswordEnabled && !pdf.ownerPassword.empty() ? pdf.ownerPassword : randomOwner;
    std::vector<std::string> arguments{"--encrypt", user, owner};
    // Level 4 gives 256-bit keys; every other level, unknown ones included, gives 128-bit keys
    // with AES.
    if (pdf.encryptionLevel == 4) {
        arguments.push_back("256");
    } else {
        arguments.insert(arguments.end(), {"128", "--use-aes=y"});
    }
    // allowChanging sets both other changes and assembly, and allowCommenting sets both
    // annotations and forms. The closing -- ends qpdf's encryption options.
    arguments.insert(arguments.end(),
                     {"--print=" + std::string(pdf.allowPrinting ? "full" : "none"),
                      "--extract=" + yesNo(pdf.allowCopying), "--modify-other=" + yesNo(pdf.allowChanging),
                      "--assemble=" + yesNo(pdf.allowChanging), "--annotate=" + yesNo(pdf.allowCommenting),
                      "--form=" + yesNo(pdf.allowCommenting), "--"});
    return arguments;
}

std::string randomPassword() {
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string password;
    // 32 digits with 16 values each give 128 random bits.
    for (int i = 0; i < 32; ++i) {
        password += "0123456789abcdef"[digit(source)];
    }
    return password;
}

std::optional<ArgumentFile>
ArgumentFile::write(const std::string& path, const std::vector<std::string>& arguments, std::string& error) {
    std::string text;
    // Every argument is checked before the file is created, so a line break leaves no file behind.
    for (const std::string& argument : arguments) {
        if (argument.find_first_of("\r\n") != std::string::npos) {
            error = "a PDF password or setting holds a line break, which qpdf cannot be given";
            return std::nullopt;
        }
        text += argument + "\n";
    }
    // O_EXCL fails when the path already exists instead of reusing that file; O_CLOEXEC keeps the
    // descriptor out of programs started later.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write qpdf's argument file " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Created right after the open, so every later failure return destroys it and unlinks the
    // half-written file.
    ArgumentFile file(path);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t done = ::write(fd, text.data() + written, text.size() - written);
        // An interrupted write is retried; a write of nothing counts as a failure, so the loop
        // cannot spin.
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            error = "cannot write qpdf's argument file " + path + ": " + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        written += static_cast<size_t>(done);
    }
    if (::close(fd) != 0) {
        error = "cannot write qpdf's argument file " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return file;
}

ArgumentFile::ArgumentFile(ArgumentFile&& other) noexcept : path_(std::move(other.path_)) {
    // The source is emptied so that only one holder unlinks the file.
    other.path_.clear();
}

ArgumentFile& ArgumentFile::operator=(ArgumentFile&& other) noexcept {
    if (this != &other) {
        // The file this object held is removed before it takes the other's.
        remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

ArgumentFile::~ArgumentFile() {
    remove();
}

void ArgumentFile::remove() {
    // Clearing the path makes a second call, or a call on a moved-from object, do nothing.
    if (!path_.empty()) {
        ::unlink(path_.c_str());
        path_.clear();
    }
}

} // namespace backend
