// Reading files and tools' messages.
#include "drivercore/backend/text_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fstream>
#include <sstream>

namespace backend {

// A file that cannot be opened gives the stream nothing to insert, so the result is empty.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no line feed left, the rest becomes empty and the loop ends. After a last line feed
        // the rest is empty too, so "one\n" gives only "one".
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Only one carriage return goes: "in\rside\r\r" becomes "in\rside\r".
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
    }
    return lines;
}

std::string firstLine(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Lines of only spaces, tabs and carriage returns are passed over; the line returned may
        // still end in "\r".
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            return line.size() > 200 ? line.substr(0, 200) : line;
        }
    }
    return {};
}

bool copyToFile(int input, const std::string& path, std::string& reason) {
    std::ofstream out(path, std::ios::binary);
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(input, buffer, sizeof(buffer));
        // A read that a signal interrupted is retried.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            reason = std::string("cannot read the job: ") + std::strerror(errno);
            return false;
        }
        // A read of zero bytes is the end of the input. A failed write also ends the loop and is
        // reported below through the stream's state, as is a file that could not be opened.
        if (got == 0 || !out.write(buffer, got)) {
            break;
        }
    }
    out.flush();
    if (!out) {
        reason = "cannot write the job into " + path + " (is the disk full?)";
        return false;
    }
    return true;
}

} // namespace backend
