// Spooler records laid out as the spooler fills a caller's buffer.
#include "testing/spooler_records.h"

#include <cstring>

namespace testing_support {

namespace {
// Rounds up to a multiple of 8: 13 becomes 16, 16 stays 16.
size_t aligned(size_t size) {
    return (size + 7) & ~size_t(7);
}
} // namespace

// The offset counts from the start of the structure added last, so each call must follow the add()
// it belongs to.
void SpoolerRecords::pointTo(size_t fieldOffset, const void* data, size_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    pointers_.push_back({last_ + fieldOffset, std::vector<BYTE>(bytes, bytes + size)});
}

BOOL SpoolerRecords::deliver(LPBYTE buffer, DWORD size, LPDWORD needed) const {
    // Records of 20 bytes and the string "A4" with its zero need 24 + 8 = 32 bytes.
    size_t total = aligned(records_.size());
    for (const auto& pointer : pointers_) {
        total += aligned(pointer.data.size());
    }
    if (needed != nullptr) {
        *needed = DWORD(total);
    }
    if (buffer == nullptr || size < total) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memset(buffer, 0, total);
    std::memcpy(buffer, records_.data(), records_.size());
    size_t cursor = aligned(records_.size());
    for (const auto& pointer : pointers_) {
        std::memcpy(buffer + cursor, pointer.data.data(), pointer.data.size());
        BYTE* target = buffer + cursor;
        // The field gets the blob's address inside the caller's buffer, which holds only while
        // that buffer lives.
        std::memcpy(buffer + pointer.field, &target, sizeof(target));
        cursor += aligned(pointer.data.size());
    }
    return TRUE;
}

} // namespace testing_support
