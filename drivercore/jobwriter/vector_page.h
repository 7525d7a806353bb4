// A vector page as the converter (pstoedit) writes it: an EMF whose logical units are twentieths of a
// point from the page's top left corner. Its header's frame is the box of what was drawn, measured as if
// those logical units were the reference device's pixels, which they are not (the file's own mapping
// makes fifteen of them one pixel): played into a rectangle by that frame, the drawing lands shrunk
// in a corner. The page is therefore opened with its frame set to the whole page, converted through the
// file's own mapping, so that playing it into the page's place on the sheet puts every record where
// the page had it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "drivercore/jobwriter/metafile_holders.h"

namespace drivercore {

struct VectorPage {
    ScopedMetafile metafile;
    RECTL frame{};          // the whole page, hundredths of a millimetre of the reference device
    double unitOnFrame = 0; // the length of one logical unit across, in the same units, by the file's mapping
};

// The page of `widthTwips` x `heightTwips` from `path`, framed as the whole page; nothing, with the
// reason, when the file is missing, no EMF, or has a mapping this cannot place.
[[nodiscard]] std::optional<VectorPage> openVectorPage(const std::wstring& path, double widthTwips,
                                                       double heightTwips, std::string& error);

} // namespace drivercore
