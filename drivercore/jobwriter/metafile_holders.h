// Scoped holders of the system's metafiles, used directly (the engine's go through the GDI seam).
#pragma once

#include <windows.h>

#include "platform/scoped.h"

namespace drivercore {

struct MetafileTraits {
    using Value = HENHMETAFILE;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::DeleteEnhMetaFile(value); }
};
using ScopedMetafile = platform::Scoped<MetafileTraits>;

// A metafile still being recorded: closing it finishes the file and releases its handle. A recording
// whose result counts is finished with CloseEnhMetaFile on `release()`.
struct RecordingMetafileTraits {
    using Value = HDC;
    static Value invalid() { return nullptr; }
    void close(Value dc) const {
        if (HENHMETAFILE metafile = ::CloseEnhMetaFile(dc)) {
            ::DeleteEnhMetaFile(metafile);
        }
    }
};
using ScopedRecordingMetafile = platform::Scoped<RecordingMetafileTraits>;

// Finishes a recording; false, with the last error, when the file could not be completed.
[[nodiscard]] inline bool finishRecording(ScopedRecordingMetafile& dc) {
    const ScopedMetafile metafile(::CloseEnhMetaFile(dc.release()));
    return metafile.valid();
}

} // namespace drivercore
