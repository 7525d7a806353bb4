// The EMR_EXTCREATEPEN record as an EMF file holds it, and playing it as the file means it. The file's
// pen description has a 32-bit hatch field (EXTLOGPEN32); the EXTLOGPEN of EMREXTCREATEPEN in a 64-bit
// program has a pointer-sized one and so other offsets. Wine 8's 64-bit playback reads the record with
// those offsets and makes no pen (ERROR_INVALID_PARAMETER), so the lines after it would be drawn with
// the pen before.
#pragma once

#include <windows.h>

#include <cstddef>

namespace drivercore {

struct ExtCreatePenRecord {
    EMR emr;
    DWORD ihPen;
    DWORD offBmi;
    DWORD cbBmi;
    DWORD offBits;
    DWORD cbBits;
    EXTLOGPEN32 elp;
};
// Up to the first dash length, which a pen without dashes need not have.
inline constexpr size_t kExtCreatePenSize =
    offsetof(ExtCreatePenRecord, elp) + offsetof(EXTLOGPEN32, elpStyleEntry);

// Makes the pen of an EMR_EXTCREATEPEN record of `handleCount` handles into its slot of `handles`, as
// the system's playback would. False, with nothing made, for a pen filled with a pattern bitmap (the
// system's playback is left to that one) or a record that does not hold what it says.
[[nodiscard]] bool playExtCreatePen(HANDLETABLE* handles, const ENHMETARECORD& record, UINT handleCount);

} // namespace drivercore
