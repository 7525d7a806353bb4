// The answers both in-memory spooler doubles give alike.
#include "testing/spooler_answers.h"

#include <algorithm>
#include <cstring>

namespace testing_support {

namespace {

// Each DC_PAPERNAMES entry takes this fixed width in the output buffer.
constexpr size_t kPaperNameBytes = 64;

// Writes one entry per paper into the caller's output, when there is one; the number of papers.
template <typename Item>
int deliverList(const std::vector<PaperEntry>& papers, LPSTR output, Item item) {
    // With a null output only the count is returned; a caller uses this to size its buffer before
    // a second call.
    if (output != nullptr) {
        for (size_t i = 0; i < papers.size(); ++i) {
            item(papers[i], output, i);
        }
    }
    return int(papers.size());
}

} // namespace

std::vector<BYTE> makeDevMode(const std::string& device, short paperSize, short orientation, short copies,
                              WORD driverExtra) {
    // The whole buffer starts as 0xA5 bytes, and the fixed part is then overwritten by a zeroed
    // DEVMODEA, so only the driverExtra tail keeps that fill.
    std::vector<BYTE> bytes(sizeof(DEVMODEA) + driverExtra, 0xA5);
    DEVMODEA mode{};
    // The name is cut to one byte under the field's size, so the zeroed last byte always ends it.
    std::memcpy(mode.dmDeviceName, device.data(), std::min(device.size(), sizeof(mode.dmDeviceName) - 1));
    mode.dmSpecVersion = DM_SPECVERSION;
    mode.dmSize = sizeof(DEVMODEA);
    mode.dmDriverExtra = driverExtra;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_FORMNAME;
    mode.dmOrientation = orientation;
    mode.dmPaperSize = paperSize;
    mode.dmCopies = copies;
    // The form name is "A4" whatever paperSize is passed.
    std::memcpy(mode.dmFormName, "A4", 3);
    std::memcpy(bytes.data(), &mode, sizeof(mode));
    return bytes;
}

DEVMODEA devModeFields(const std::vector<BYTE>& bytes) {
    DEVMODEA mode{};
    // At most the fixed part is copied; a shorter vector leaves the remaining fields zero.
    std::memcpy(&mode, bytes.data(), std::min(bytes.size(), sizeof(mode)));
    return mode;
}

std::optional<int> paperList(const std::vector<PaperEntry>& papers, WORD capability, LPSTR output) {
    switch (capability) {
    case DC_PAPERNAMES:
        return deliverList(papers, output, [](const PaperEntry& paper, LPSTR out, size_t i) {
            // Shorter names are NUL-padded to the slot; a name of 64 bytes or more fills its slot
            // with no terminating NUL.
            char* slot = out + i * kPaperNameBytes;
            std::memset(slot, 0, kPaperNameBytes);
            std::memcpy(slot, paper.name.data(), std::min(paper.name.size(), kPaperNameBytes));
        });
    case DC_PAPERS:
        return deliverList(papers, output, [](const PaperEntry& paper, LPSTR out, size_t i) {
            std::memcpy(out + i * sizeof(WORD), &paper.code, sizeof(WORD));
        });
    case DC_PAPERSIZE:
        return deliverList(papers, output, [](const PaperEntry& paper, LPSTR out, size_t i) {
            std::memcpy(out + i * sizeof(POINT), &paper.size, sizeof(POINT));
        });
    // nullopt marks a capability that is not a paper list, which the caller has to answer itself.
    default:
        return std::nullopt;
    }
}

BOOL deliverDefaultPrinter(const std::string& name, LPSTR buffer, LPDWORD size) {
    if (name.empty()) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const DWORD needed = DWORD(name.size() + 1);
    // A null buffer or size, or a size that is too small, fails with ERROR_INSUFFICIENT_BUFFER and
    // reports the needed count (name plus NUL) wherever size can be written.
    if (buffer == nullptr || size == nullptr || *size < needed) {
        if (size != nullptr) {
            *size = needed;
        }
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, name.c_str(), needed);
    *size = needed;
    return TRUE;
}

BOOL addForm(std::vector<std::string>& forms, const std::string& name) {
    // A name that is already present fails with ERROR_FILE_EXISTS and leaves the list unchanged;
    // names are compared byte for byte.
    if (std::find(forms.begin(), forms.end(), name) != forms.end()) {
        ::SetLastError(ERROR_FILE_EXISTS);
        return FALSE;
    }
    forms.push_back(name);
    return TRUE;
}

HANDLE PrinterHandles::open(const std::string& printer, ACCESS_MASK access) {
    // Handles are successive values of next_ and are never reused after a close; the access mask
    // is stored so that find can report it.
    const auto handle = reinterpret_cast<HANDLE>(next_++);
    entries_[handle] = {printer, access};
    return handle;
}

bool PrinterHandles::close(HANDLE handle) {
    // Closing an unknown or already closed handle fails with ERROR_INVALID_HANDLE.
    if (entries_.erase(handle) == 0) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return true;
}

const PrinterHandles::Entry* PrinterHandles::find(HANDLE handle) const {
    const auto found = entries_.find(handle);
    return found == entries_.end() ? nullptr : &found->second;
}

} // namespace testing_support
