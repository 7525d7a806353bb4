// Spooler records (PRINTER_INFO_n, JOB_INFO_n) laid out as the spooler fills a caller's buffer: the
// structures first, then the strings and blobs they point to; too small a buffer gives the size needed.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

class SpoolerRecords {
public:
    // Appends one structure; records of one answer all have the same type.
    template <typename Record>
    void add(const Record& record) {
        last_ = records_.size();
        records_.resize(last_ + sizeof(Record));
        std::memcpy(records_.data() + last_, &record, sizeof(Record));
    }
    // The pointer field at `fieldOffset` of the last structure points to a copy of the bytes.
    void pointTo(size_t fieldOffset, const void* data, size_t size);
    void pointToString(size_t fieldOffset, const std::string& text) {
        pointTo(fieldOffset, text.c_str(), text.size() + 1);
    }

    // The two-call protocol: FALSE with ERROR_INSUFFICIENT_BUFFER and the size needed when the buffer
    // is missing or short, TRUE when the records were copied.
    BOOL deliver(LPBYTE buffer, DWORD size, LPDWORD needed) const;

private:
    struct Pointer {
        size_t field; // offset of the pointer field among the records
        std::vector<BYTE> data;
    };
    std::vector<BYTE> records_;
    std::vector<Pointer> pointers_;
    size_t last_ = 0;
};

} // namespace testing_support
