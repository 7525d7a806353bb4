// Fitting a page onto the job's paper.
#include "drivercore/jobwriter/page_fit.h"

#include <algorithm>
#include <cmath>

namespace drivercore {

RECT PageFit::pageRect() const {
    // Centred: as far from the right and bottom edges as from the left and top ones.
    return RECT{std::lround(left), std::lround(top), std::lround(sheet.right - left),
                std::lround(sheet.bottom - top)};
}

PageFit fitPage(const Paper& paper, int widthPt100, int heightPt100) {
    PageFit fit;
    fit.landscape = widthPt100 > heightPt100;
    // The paper is given in tenths of a millimetre; the frame is in hundredths.
    const LONG shortEdge = paper.width * 10;
    const LONG longEdge = paper.length * 10;
    fit.sheet = fit.landscape ? RECT{0, 0, longEdge, shortEdge} : RECT{0, 0, shortEdge, longEdge};
    fit.scale = std::min(double(fit.sheet.right) / widthPt100, double(fit.sheet.bottom) / heightPt100);
    fit.left = (fit.sheet.right - widthPt100 * fit.scale) / 2;
    fit.top = (fit.sheet.bottom - heightPt100 * fit.scale) / 2;
    return fit;
}

} // namespace drivercore
