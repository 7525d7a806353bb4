// The main window's placement as the placement file keeps it: ten integers joined by colons.
#include "window/placement.h"

#include <array>
#include <cstdio>

namespace window {

namespace {
// One format serves both directions so the parser and the writer keep the same field order; under
// sscanf %i also takes 0x hexadecimal and 0-led octal, while under snprintf it writes plain
// decimal.
constexpr char kPlacementFormat[] = "%i:%i:%i:%i:%i:%i:%i:%i:%i:%i";
}

std::optional<WINDOWPLACEMENT> parsePlacement(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::array<int, 10> numbers{};
    // sscanf returns how many fields it converted, so text such as "1:2:3" gives 3 and the whole
    // placement is refused rather than half filled; text after the tenth number is ignored.
    if (std::sscanf(text.c_str(), kPlacementFormat, &numbers[0], &numbers[1], &numbers[2], &numbers[3],
                    &numbers[4], &numbers[5], &numbers[6], &numbers[7], &numbers[8], &numbers[9]) != 10) {
        return std::nullopt;
    }
    WINDOWPLACEMENT placement{};
    // WINDOWPLACEMENT carries its own size, which the window placement calls check.
    placement.length = sizeof(WINDOWPLACEMENT);
    placement.flags = static_cast<UINT>(numbers[0]);
    placement.showCmd = static_cast<UINT>(numbers[1]);
    placement.ptMinPosition = {numbers[2], numbers[3]};
    placement.ptMaxPosition = {numbers[4], numbers[5]};
    placement.rcNormalPosition = {numbers[6], numbers[7], numbers[8], numbers[9]};
    return placement;
}

std::string formatPlacement(const WINDOWPLACEMENT& placement) {
    // Ten ints of at most 11 characters each ("-2147483648"), nine colons and the terminator need
    // 120 characters, so 160 leaves room.
    std::array<char, 160> text{};
    std::snprintf(
        text.data(), text.size(), kPlacementFormat, static_cast<int>(placement.flags),
        static_cast<int>(placement.showCmd), static_cast<int>(placement.ptMinPosition.x),
        static_cast<int>(placement.ptMinPosition.y), static_cast<int>(placement.ptMaxPosition.x),
        static_cast<int>(placement.ptMaxPosition.y), static_cast<int>(placement.rcNormalPosition.left),
        static_cast<int>(placement.rcNormalPosition.top), static_cast<int>(placement.rcNormalPosition.right),
        static_cast<int>(placement.rcNormalPosition.bottom));
    return text.data();
}

} // namespace window
