// Reading files and tools' messages.
#include "drivercore/backend/text_files.h"

#include <fstream>
#include <sstream>

namespace backend {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string firstLine(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t\r") != std::string::npos) {
            return line.size() > 200 ? line.substr(0, 200) : line;
        }
    }
    return {};
}

} // namespace backend
