// What a written page shows: its header's frame, and where ink lands when the page is played into a
// bitmap as a printer would play it (the frame onto the sheet), in millimetres from the sheet's corner.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace drivercore_tests {

// The fixtures' folder of the sources, as a Windows path.
[[nodiscard]] std::string fixture(const std::string& name);

[[nodiscard]] std::optional<RECTL> emfFrame(const std::string& path);

struct InkBox {
    double left = 0; // millimetres
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The box of every pixel that is at least half dark in one colour when the page at `path` is played at
// `pixelsPerMm` onto a sheet of `sheetWidthMm` x `sheetHeightMm`, of which only the window from
// (`windowLeftMm`, `windowTopMm`), `windowWidthMm` x `windowHeightMm`, is drawn. Nothing when the page is
// blank there or cannot be opened.
struct PlayWindow {
    double sheetWidthMm;
    double sheetHeightMm;
    double pixelsPerMm = 2;
    double windowLeftMm = 0;
    double windowTopMm = 0;
    double windowWidthMm = 0; // 0: the whole sheet
    double windowHeightMm = 0;
};
[[nodiscard]] std::optional<InkBox> inkBox(const std::string& path, const PlayWindow& window);

// A pen that a page creates, in record order: from EMR_CREATEPEN (style and width of its LOGPEN) or
// EMR_EXTCREATEPEN (of its EXTLOGPEN32; a cosmetic pen there is one device pixel wide, whatever its width
// says).
struct PenOfPage {
    DWORD type;
    DWORD style;
    LONG width; // logical units
};
[[nodiscard]] std::vector<PenOfPage> pensOf(const std::string& path);

// A 24-bit BMP, white, with black from pixel column `left` to `right` (excluded) and row `top` to
// `bottom` (excluded, rows counted from the top), stored bottom-up as Ghostscript stores it.
[[nodiscard]] std::string bitmapWithBlackBox(int width, int height, int left, int top, int right, int bottom);

} // namespace drivercore_tests
