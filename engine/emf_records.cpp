// Whether a page's records can be played without reading past the page, going round for ever, writing
// past the player's table of objects or drawing at a scale no device has.
#include "engine/emf_records.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Stock objects are named by their number with the high bit set, not by a place in the table.
constexpr DWORD kStockObject = 0x80000000;

enum class ObjectUse { None, Creates, Uses };

// The records whose first field is a place in the player's object table. Place 0 stands for the
// metafile itself.
ObjectUse objectUse(DWORD type) {
    switch (type) {
    case EMR_CREATEPEN:
    case EMR_CREATEBRUSHINDIRECT:
    case EMR_EXTCREATEFONTINDIRECTW:
    case EMR_CREATEPALETTE:
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_EXTCREATEPEN:
    case EMR_CREATECOLORSPACE:
    case EMR_CREATECOLORSPACEW:
        return ObjectUse::Creates;
    case EMR_SELECTOBJECT:
    case EMR_DELETEOBJECT:
    case EMR_SELECTPALETTE:
    case EMR_SETPALETTEENTRIES:
    case EMR_RESIZEPALETTE:
    case EMR_SETCOLORSPACE:
    case EMR_DELETECOLORSPACE:
        return ObjectUse::Uses;
    default:
        return ObjectUse::None;
    }
}

bool placeFits(ObjectUse use, DWORD place, DWORD tableSize) {
    if (use == ObjectUse::Uses && (place & kStockObject) != 0) {
        return true;
    }
    return place >= 1 && place < tableSize;
}

// The player scales the records from the reference device's pixels by its size in millimetres. A size
// of zero or less, or fewer than half a pixel per millimetre (no screen or printer has so few),
// turns one record into a drawing thousands of times too large, which takes the system's player many
// seconds per page; such a header is damaged, not a device.
bool referenceDeviceIsSound(const ENHMETAHEADER& header) {
    const auto axisIsSound = [](LONG pixels, LONG millimetres) {
        return pixels > 0 && millimetres > 0 && 2 * LONGLONG(pixels) >= LONGLONG(millimetres);
    };
    return axisIsSound(header.szlDevice.cx, header.szlMillimeters.cx) &&
           axisIsSound(header.szlDevice.cy, header.szlMillimeters.cy);
}

} // namespace

bool recordsArePlayable(platform::Gdi& gdi, HENHMETAFILE metafile) {
    const UINT size = gdi.GetEnhMetaFileBits(metafile, 0, nullptr);
    if (size < offsetof(ENHMETAHEADER, cbPixelFormat)) {
        return false;
    }
    std::vector<BYTE> bytes(size, 0);
    if (gdi.GetEnhMetaFileBits(metafile, size, bytes.data()) != size) {
        return false;
    }
    ENHMETAHEADER header{};
    std::memcpy(&header, bytes.data(), std::min<size_t>(sizeof(header), bytes.size()));
    if (!referenceDeviceIsSound(header)) {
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
        const ObjectUse use = objectUse(record.iType);
        if (use != ObjectUse::None) {
            DWORD place = 0;
            if (record.nSize < sizeof(EMR) + sizeof(place)) {
                return false;
            }
            std::memcpy(&place, bytes.data() + offset + sizeof(EMR), sizeof(place));
            if (!placeFits(use, place, header.nHandles)) {
                return false;
            }
        }
        offset += record.nSize;
    }
    return true;
}

} // namespace engine
