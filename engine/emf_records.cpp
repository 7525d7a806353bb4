// Whether a page's records can be played without reading past the page or going round for ever.
#include "engine/emf_records.h"

#include <cstring>
#include <vector>

namespace engine {

bool recordsArePlayable(platform::Gdi& gdi, HENHMETAFILE metafile) {
    const UINT size = gdi.GetEnhMetaFileBits(metafile, 0, nullptr);
    if (size == 0) {
        return false;
    }
    std::vector<BYTE> bytes(size, 0);
    if (gdi.GetEnhMetaFileBits(metafile, size, bytes.data()) != size) {
        return false;
    }
    size_t offset = 0;
    while (offset < bytes.size()) {
        if (bytes.size() - offset < sizeof(EMR)) {
            return false;
        }
        EMR record{};
        std::memcpy(&record, bytes.data() + offset, sizeof(record));
        if (record.nSize < sizeof(EMR) || record.nSize % sizeof(DWORD) != 0 ||
            record.nSize > bytes.size() - offset) {
            return false;
        }
        if (record.iType == EMR_EOF) {
            return true;
        }
        offset += record.nSize;
    }
    return true;
}

} // namespace engine
