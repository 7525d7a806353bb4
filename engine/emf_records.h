// Whether a page's records can be played: a damaged EMF whose record sizes lie would make the system
// read past the page or go round one record for ever, and one whose objects lie outside the table its
// header announces would make it write past that table; and one whose reference device has no size, or
// fewer than half a pixel per millimetre, would make it draw each page thousands of times too large.
#pragma once

#include <windows.h>

#include "platform/gdi.h"

namespace engine {

// The metafile's bytes, as the system holds them, walked record by record: each record is at least a
// type and a size long, a whole number of DWORDs, and ends within the metafile; the walk ends at the
// end-of-file record or at the metafile's end; a record that creates, selects or deletes an object
// names a place within the header's nHandles (or a stock object); the header's szlDevice and
// szlMillimeters are positive with at least half a pixel per millimetre on each axis. False when the
// bytes cannot be had or a record or the header breaks these rules.
[[nodiscard]] bool recordsArePlayable(platform::Gdi& gdi, HENHMETAFILE metafile);

} // namespace engine
