// Reading a user's set-up file and checking that the user's session can be reached.
#include "drivercore/backend/user_setup.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "drivercore/backend/text_files.h"

namespace backend {

namespace {

// Cuts spaces, tabs and carriage returns at both ends: "  a b \r" gives "a b", and a line of only
// those gives empty.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A name is letters, digits and underscores and does not start with a digit: "1ABC" fails, "_X1"
// passes.
bool validName(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

// Matching on "NAME=" keeps "PATH" from matching "PATHX=...". An existing variable is replaced in
// place, so each name appears once and the later setting wins.
void setValue(std::vector<std::string>& environment, std::string_view name, std::string_view value) {
    const std::string prefix = std::string(name) + "=";
    for (std::string& variable : environment) {
        if (variable.compare(0, prefix.size(), prefix) == 0) {
            variable = prefix + std::string(value);
            return;
        }
    }
    environment.push_back(prefix + std::string(value));
}

} // namespace

std::string setupFilePath(std::string_view pattern, std::string_view user, std::string_view home) {
    std::string path;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Only "%u" and "%h" are replaced; a "%" before any other character, or at the end, is
        // copied as it stands.
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'u' || pattern[i + 1] == 'h')) {
            path += pattern[i + 1] == 'u' ? user : home;
            ++i;
        } else {
            path += pattern[i];
        }
    }
    return path;
}

std::optional<UserSetup> parseSetup(std::string_view text, std::string& error) {
    UserSetup setup;
    const std::vector<std::string_view> lines = linesOf(text);
    // number starts at 1 and counts blank and comment lines too, so the error names the line by
    // its place in the file.
    for (size_t number = 1; number <= lines.size(); ++number) {
        const std::string_view line = trimmed(lines[number - 1]);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const size_t equals = line.find('=');
        // Without "=" the whole line stands as the name, but the check below rejects it anyway.
        const std::string_view name =
            equals == std::string_view::npos ? line : trimmed(line.substr(0, equals));
        if (equals == std::string_view::npos || !validName(name)) {
            error = "line " + std::to_string(number) + " is not NAME=VALUE";
            return std::nullopt;
        }
        // The value may be empty here; only the checks after the loop reject an empty TANDORA_WINE
        // or TANDORA_JOB_WRITER.
        const std::string value(trimmed(line.substr(equals + 1)));
        // The three TANDORA_ names only fill fields and never reach the environment. Every other
        // name does, and WINEPREFIX and DISPLAY also go into their fields.
        if (name == "TANDORA_WINE") {
            setup.wine = value;
        } else if (name == "TANDORA_JOB_WRITER") {
            setup.jobWriter = value;
        } else if (name == "TANDORA_WORK") {
            setup.workFolder = value;
        } else {
            if (name == "WINEPREFIX") {
                setup.winePrefix = value;
            } else if (name == "DISPLAY") {
                setup.display = value;
            }
            setValue(setup.environment, name, value);
        }
    }
    // The check runs after all the lines, so WINEPREFIX may stand on any line, and a later line
    // replaces an earlier one.
    if (setup.winePrefix.empty() || setup.winePrefix[0] != '/') {
        error = "it names no WINEPREFIX (an absolute path)";
        return std::nullopt;
    }
    // Both have defaults, so they are empty only when the file sets them to nothing.
    if (setup.wine.empty() || setup.jobWriter.empty()) {
        error = "TANDORA_WINE and TANDORA_JOB_WRITER must not be empty";
        return std::nullopt;
    }
    return setup;
}

std::vector<std::string> wineEnvironment(const UserSetup& setup, std::string_view user,
                                         std::string_view home) {
    std::vector<std::string> environment;
    // The plain values go in first, so the set-up's own variables, set after them through
    // setValue, replace them, as HOME does.
    setValue(environment, "PATH", "/usr/local/bin:/usr/bin:/bin");
    setValue(environment, "HOME", home);
    setValue(environment, "USER", user);
    setValue(environment, "LOGNAME", user);
    for (const std::string& variable : setup.environment) {
        // Every entry was written by setValue as "NAME=VALUE", so the "=" is always found.
        const size_t equals = variable.find('=');
        setValue(environment, variable.substr(0, equals), variable.substr(equals + 1));
    }
    return environment;
}

std::string valueOf(const std::vector<std::string>& environment, std::string_view name) {
    const std::string prefix = std::string(name) + "=";
    for (const std::string& variable : environment) {
        // setValue keeps names unique, so the first match is the only one. A missing name and an
        // empty value both give empty.
        if (variable.compare(0, prefix.size(), prefix) == 0) {
            return variable.substr(prefix.size());
        }
    }
    return {};
}

bool displayReachable(std::string_view display, const std::string& socketFolder) {
    std::string_view rest = display;
    // Only "unix" is removed and the colon stays: "unix:7" becomes ":7".
    if (rest.substr(0, 5) == "unix:") {
        rest.remove_prefix(4);
    }
    // A name without a leading colon, such as "otherhost:0", returns true, and so does an empty
    // name.
    if (rest.empty() || rest[0] != ':') {
        return true;
    }
    rest.remove_prefix(1);
    // A screen after a dot is dropped, so "7.0" gives "7". Anything but digits, as in ":x",
    // returns false.
    const std::string number(rest.substr(0, rest.find('.')));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const std::string path = socketFolder + "/X" + number;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path and its terminating zero must fit in sun_path.
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // Only a socket that something listens on accepts the connection. A socket file left with no
    // listener refuses it, which gives false.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

} // namespace backend
