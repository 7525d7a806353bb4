// The paper of a job as the job description file names it: paper code, form name and size.
#pragma once

#include <string>

namespace drivercore {

struct Paper {
    short code;           // DMPAPER_*, DMPAPER_USER for a size of the job's own
    std::string formName; // "PaperSizeName"
    int width;            // tenths of a millimetre, the short edge
    int length;           // tenths of a millimetre, the long edge
};

} // namespace drivercore
