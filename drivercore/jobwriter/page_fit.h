// Where a page goes on the job's paper: the paper turned to the page's orientation, the page scaled
// to fit whole (one scale for both directions) and centred. A page of the job's size fills the sheet.
#pragma once

#include <windows.h>

#include "drivercore/jobwriter/job_paper.h"

namespace drivercore {

struct PageFit {
    bool landscape = false;
    RECT sheet{}; // {0, 0, W, H}, hundredths of a millimetre: the paper in the page's orientation
    // The page on the sheet, in hundredths of a millimetre: its top left corner and the length of one
    // hundredth of a point of the page.
    double left = 0;
    double top = 0;
    double scale = 0;

    // The whole page on the sheet, rounded to hundredths of a millimetre.
    [[nodiscard]] RECT pageRect() const;
};

// `widthPt100` x `heightPt100` is the page as shown, in hundredths of a point; both positive.
[[nodiscard]] PageFit fitPage(const Paper& paper, int widthPt100, int heightPt100);

} // namespace drivercore
