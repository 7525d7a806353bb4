// A user's Tandora set-up as the backend finds it: the file that names the user's Wine prefix, the
// display of the user's session and the environment in which the job writer runs there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

// Where a user's set-up file lies: the pattern with "%u" replaced by the user name and "%h" by the
// home folder. The default pattern is kDefaultSetupPattern; a print service with set-ups of its own
// names another in the environment variable TANDORA_USER_SETUP.
inline constexpr char kDefaultSetupPattern[] = "%h/.config/tandora/printer.conf";
[[nodiscard]] std::string setupFilePath(std::string_view pattern, std::string_view user,
                                        std::string_view home);

struct UserSetup {
    std::string winePrefix;                                                 // WINEPREFIX, required
    std::string wine = "wine";                                              // TANDORA_WINE
    std::string jobWriter = "C:\\Program Files\\Tandora\\TndJobWriter.exe"; // TANDORA_JOB_WRITER
    std::string workFolder;               // TANDORA_WORK; empty: HOME/.cache/tandora
    std::string display;                  // DISPLAY, empty when none is named
    std::vector<std::string> environment; // every other NAME=VALUE, WINEPREFIX and DISPLAY too
};

// The set-up file's text: "NAME=VALUE" lines, blank lines and "#" comments. Nothing, with the
// reason, when a line is not of that form or WINEPREFIX is missing or not an absolute path.
[[nodiscard]] std::optional<UserSetup> parseSetup(std::string_view text, std::string& error);

// The environment the job writer runs in: a plain PATH, HOME, USER and LOGNAME of the user, then
// the set-up's own variables (which may replace them).
[[nodiscard]] std::vector<std::string> wineEnvironment(const UserSetup& setup, std::string_view user,
                                                       std::string_view home);

// The value of NAME in such an environment, or empty.
[[nodiscard]] std::string valueOf(const std::vector<std::string>& environment, std::string_view name);

// Whether an X display named like ":0", ":1.0" or "unix:2" accepts a connection on its local socket
// under socketFolder (normally /tmp/.X11-unix). Displays of other hosts are taken as reachable.
[[nodiscard]] bool displayReachable(std::string_view display, const std::string& socketFolder);

} // namespace backend
