// Rewriting the pen records of a page for line normalisation.
#include "drivercore/jobwriter/line_widths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drivercore/jobwriter/pen_record.h"

namespace drivercore {

namespace {

// The width on the page the pen is drawn at instead, or nothing when it keeps its own.
std::optional<double> boundedWidthOnPage(double widthOnPage, const LineWidths& widths) {
    // A width below the thin bound is raised to it. For example, with thin 20, a pen 5 wide on the
    // page is drawn at 20. A hairline (0) is below any nonzero thin width.
    if (widths.thin != 0 && widthOnPage < widths.thin) {
        return widths.thin;
    }
    // The thick bound counts only when it is not less than thin. With thin 50 and thick 30, only
    // the thin bound applies.
    if (widths.thick != 0 && widths.thick >= widths.thin && widthOnPage > widths.thick) {
        return widths.thick;
    }
    return std::nullopt;
}

// The logical width for a width on the page: at least one unit, as a width of 0 is a hairline.
LONG logicalWidth(double widthOnPage, double pageUnitsPerLogical) {
    // The width is rounded to the nearest logical unit. Without the floor of 1, a bound smaller
    // than half a unit would round to 0, which is a hairline.
    return std::max(1L, std::lround(widthOnPage / pageUnitsPerLogical));
}

template <typename Record>
Record readRecord(const ENHMETARECORD& record) {
    Record copy{};
    // Only sizeof(Record) bytes are copied, so callers check nSize before calling.
    std::memcpy(&copy, &record, sizeof(Record));
    return copy;
}

template <typename Record>
std::vector<BYTE> withRecord(const ENHMETARECORD& record, const Record& changed, size_t changedSize) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    // The whole record of nSize bytes is copied, and then only its first changedSize bytes are
    // overwritten. Anything after the fixed part, such as a style array, is kept.
    std::vector<BYTE> copy(bytes, bytes + record.nSize);
    std::memcpy(copy.data(), &changed, changedSize);
    return copy;
}

std::optional<std::vector<BYTE>> boundedCreatePen(const ENHMETARECORD& record, const LineWidths& widths,
                                                  double pageUnitsPerLogical) {
    if (record.nSize < sizeof(EMRCREATEPEN)) {
        return std::nullopt;
    }
    auto pen = readRecord<EMRCREATEPEN>(record);
    if ((pen.lopn.lopnStyle & PS_STYLE_MASK) == PS_NULL) {
        return std::nullopt;
    }
    // A negative width is taken as 0, a hairline.
    const LONG width = std::max(0L, pen.lopn.lopnWidth.x);
    const auto bounded = boundedWidthOnPage(width * pageUnitsPerLogical, widths);
    // Nothing is returned when the bound rounds back to the pen's own width. For example, with
    // thick 30 at 2.54 per unit, width 12 is 30.48 on the page, and 30/2.54 rounds to 12 again.
    if (!bounded || logicalWidth(*bounded, pageUnitsPerLogical) == width) {
        return std::nullopt;
    }
    pen.lopn.lopnWidth.x = logicalWidth(*bounded, pageUnitsPerLogical);
    return withRecord(record, pen, sizeof(pen));
}

std::optional<std::vector<BYTE>> boundedExtCreatePen(const ENHMETARECORD& record, const LineWidths& widths,
                                                     double pageUnitsPerLogical) {
    if (record.nSize < kExtCreatePenSize) {
        return std::nullopt;
    }
    ExtCreatePenRecord pen{};
    // Only the fixed part is read. The record's longer tail is restored by withRecord.
    std::memcpy(&pen, &record, kExtCreatePenSize);
    const DWORD lineStyle = pen.elp.elpPenStyle & PS_STYLE_MASK;
    if (lineStyle == PS_NULL) {
        return std::nullopt;
    }
    const bool cosmetic = (pen.elp.elpPenStyle & PS_TYPE_MASK) == PS_COSMETIC;
    // A cosmetic pen counts as width 0, so any thin bound widens it. A geometric width is clamped
    // to the LONG range before it is scaled.
    const LONG width = cosmetic ? 0 : LONG(std::min<DWORD>(pen.elp.elpWidth, 0x7FFFFFFF));
    const auto bounded = boundedWidthOnPage(width * pageUnitsPerLogical, widths);
    // A cosmetic pen is always rewritten once bounded, since it must turn geometric to get a
    // width.
    if (!bounded || (!cosmetic && logicalWidth(*bounded, pageUnitsPerLogical) == width)) {
        return std::nullopt;
    }
    if (cosmetic) {
        // Alternate pixels exist only for cosmetic pens; the nearest geometric style is dotted.
        pen.elp.elpPenStyle = PS_GEOMETRIC | (lineStyle == PS_ALTERNATE ? PS_DOT : lineStyle) |
                              (pen.elp.elpPenStyle & (PS_ENDCAP_MASK | PS_JOIN_MASK));
    }
    pen.elp.elpWidth = DWORD(logicalWidth(*bounded, pageUnitsPerLogical));
    return withRecord(record, pen, kExtCreatePenSize);
}

} // namespace

std::optional<std::vector<BYTE>> boundedPen(const ENHMETARECORD& record, const LineWidths& widths,
                                            double pageUnitsPerLogical) {
    // !(x > 0) also turns away NaN, as well as zero and negative scales.
    if (!widths.changesAnything() || !(pageUnitsPerLogical > 0)) {
        return std::nullopt;
    }
    switch (record.iType) {
    case EMR_CREATEPEN:
        return boundedCreatePen(record, widths, pageUnitsPerLogical);
    case EMR_EXTCREATEPEN:
        return boundedExtCreatePen(record, widths, pageUnitsPerLogical);
    default:
        return std::nullopt;
    }
}

} // namespace drivercore
