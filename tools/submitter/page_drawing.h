// One page of a document drawn with GDI onto any device context: a metafile being recorded or a printer.
#pragma once

#include <windows.h>

#include "tools/submitter/document.h"
#include "tools/submitter/page_layout.h"

namespace submitter {

// Draws page `pageIndex` in tenths of a millimetre from the device's top left corner (the mapping mode
// is set here from the device's resolution), with the page's size as it is oriented.
void drawPage(HDC dc, const Document& document, size_t pageIndex, PageSize size);

} // namespace submitter
