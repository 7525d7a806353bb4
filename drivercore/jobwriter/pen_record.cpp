// Playing the extended pen records of a page.
#include "drivercore/jobwriter/pen_record.h"

#include <cstring>
#include <vector>

namespace drivercore {

bool playExtCreatePen(HANDLETABLE* handles, const ENHMETARECORD& record, UINT handleCount) {
    if (record.iType != EMR_EXTCREATEPEN || record.nSize < kExtCreatePenSize) {
        return false;
    }
    ExtCreatePenRecord pen{};
    std::memcpy(&pen, &record, kExtCreatePenSize);
    const size_t dashes = pen.elp.elpNumEntries;
    if (pen.offBmi != 0 || pen.cbBmi != 0 || pen.ihPen == 0 || pen.ihPen >= handleCount ||
        dashes > (record.nSize - kExtCreatePenSize) / sizeof(DWORD)) {
        return false;
    }
    std::vector<DWORD> lengths(dashes);
    std::memcpy(lengths.data(), reinterpret_cast<const BYTE*>(&record) + kExtCreatePenSize,
                dashes * sizeof(DWORD));
    const LOGBRUSH brush{pen.elp.elpBrushStyle, pen.elp.elpColor, pen.elp.elpHatch};
    // As the system's playback: a pen the system refuses leaves its slot empty, and the slot's earlier
    // object (a file that reuses a slot without deleting) is the file's own leak.
    handles->objectHandle[pen.ihPen] = ::ExtCreatePen(pen.elp.elpPenStyle, pen.elp.elpWidth, &brush,
                                                      DWORD(dashes), dashes != 0 ? lengths.data() : nullptr);
    return true;
}

} // namespace drivercore
