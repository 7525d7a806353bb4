// Writing state messages for CUPS.
#include "drivercore/backend/status.h"

#include <cstdio>

namespace backend {

namespace {

// The line is built whole and written with a single fputs, then flushed, so CUPS reads each
// message at once as one line.
void say(const char* level, std::string_view text) {
    const std::string line = std::string(level) + ": Tandora: " + oneLine(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

} // namespace

std::string oneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        // The cast keeps bytes of 0x80 and above (UTF-8) as they are; only the control bytes below
        // 0x20 and DEL become blanks.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return line;
}

void info(std::string_view text) {
    say("INFO", text);
}

void error(std::string_view text) {
    say("ERROR", text);
}

// An empty message writes nothing. Only kCupsOk is said as INFO; every other exit code, retry
// included, is said as ERROR.
int report(const Verdict& verdict) {
    if (!verdict.message.empty()) {
        if (verdict.exitCode == kCupsOk) {
            info(verdict.message);
        } else {
            error(verdict.message);
        }
    }
    return verdict.exitCode;
}

} // namespace backend
