// One page of a document as an EMF file, as the virtual printer's core leaves it in the spool folder.
#pragma once

#include <string>

#include "tools/submitter/document.h"

namespace submitter {

// The page drawn with GDI into an enhanced metafile at `path`. Its frame is the whole sheet in the
// page's orientation, which is how the engine tells a landscape page. False, with the last error,
// when the file cannot be made.
[[nodiscard]] bool writeEmfPage(const std::wstring& path, const Document& document, size_t pageIndex,
                                const Paper& paper);

} // namespace submitter
