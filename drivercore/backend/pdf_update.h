// The changes the PDF converter's settings make to the delivered PDF's document information and
// catalog, written as a qpdf JSON update (qpdf --update-from-json).
#pragma once

#include <string>

#include "drivercore/backend/job_settings.h"
#include "drivercore/backend/pdf_objects.h"

namespace backend {

// Whether the settings change the document information or the catalog at all.
[[nodiscard]] bool changesDocument(const PdfJobSettings& pdf);

// The update of `target` (the file qpdf writes from): its document information becomes that of
// `source` (the application's own; the same file unless Ghostscript rewrote it in between) with every
// non-empty title, author, subject, keywords, producer and creator of the settings in its place, as a
// new object; its catalog gets the page layout and page mode of the settings when they are 0 to 5 and
// otherwise keeps the source's. Values of the source that refer to its other objects are left out
// when the source is another file.
[[nodiscard]] std::string documentUpdate(const PdfObjects& target, const PdfObjects& source, bool sameFile,
                                         const PdfJobSettings& pdf);

} // namespace backend
