// Whether a page's records can be played: a damaged EMF whose record sizes lie would make the system
// read past the page or go round one record for ever, and one whose objects lie outside the table its
// header announces would make it write past that table.
#pragma once

#include <windows.h>

#include "platform/gdi.h"

namespace engine {

// The metafile's bytes, as the system holds them, walked record by record: each record is at least a
// type and a size long, a whole number of DWORDs, and ends within the metafile; the walk ends at the
// end-of-file record or at the metafile's end; a record that creates, selects or deletes an object
// names a place within the header's nHandles (or a stock object). False when the bytes cannot be had
// or a record breaks these rules.
[[nodiscard]] bool recordsArePlayable(platform::Gdi& gdi, HENHMETAFILE metafile);

} // namespace engine
