// How tnd-hook-probe.exe records the bytes it received, shared by the probe and the tests that read
// its record.
#pragma once

#include <string>
#include <string_view>

namespace drivercore_tests {

// Two lower-case hexadecimal digits a byte.
[[nodiscard]] inline std::string hexBytes(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 15]);
    }
    return text;
}

} // namespace drivercore_tests
