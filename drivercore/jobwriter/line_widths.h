// Line normalisation of the EMF page ("Converter\EMF"): pens narrower than the thin width are drawn at
// the thin width, pens wider than the thick width at the thick width, both measured on the job's page.
// A pen is changed by rewriting the record that creates it; the system plays the copy.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

namespace drivercore {

// Hundredths of a millimetre on the job's page; 0 sets no bound. The thick width applies only when it
// is not less than the thin width.
struct LineWidths {
    DWORD thin = 0;
    DWORD thick = 0;

    [[nodiscard]] bool changesAnything() const { return thin != 0 || thick != 0; }
};

// The EMR_CREATEPEN or EMR_EXTCREATEPEN `record` with its pen's width bounded by `widths`, where one
// logical unit of the record is `pageUnitsPerLogical` hundredths of a millimetre on the page; nothing
// when the record is no such pen, a null pen, or keeps its width. A hairline (width 0, or a cosmetic
// pen, one device pixel wide whatever the scale) counts as narrower than any thin width; a cosmetic
// pen of EMR_EXTCREATEPEN becomes a geometric one when widened, since only those have a width.
[[nodiscard]] std::optional<std::vector<BYTE>>
boundedPen(const ENHMETARECORD& record, const LineWidths& widths, double pageUnitsPerLogical);

} // namespace drivercore
