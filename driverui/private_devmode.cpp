// The plug-in's private DEVMODE part: nothing but the mandatory header.
#include "driverui/private_devmode.h"

#include <algorithm>
#include <cstring>

namespace lumo {

void writeDefaultHeader(OEM_DMEXTRAHEADER& out) {
    out.dwSize = kPrivateDevModeSize;
    out.dwSignature = kPrivateDevModeSignature;
    out.dwVersion = kPrivateDevModeVersion;
}

void copyHeader(const OEM_DMEXTRAHEADER* in, OEM_DMEXTRAHEADER* out) {
    if (in == nullptr || out == nullptr) {
        return;
    }
    if (in->dwSignature != out->dwSignature) {
        writeDefaultHeader(*out);
        return;
    }
    // The sizes inside the headers are data, not buffer sizes: the core driver gives us exactly
    // the header's size, so a larger size claimed by both parts must not take the copy past it.
    const size_t bytes = std::min<size_t>({in->dwSize, out->dwSize, sizeof(OEM_DMEXTRAHEADER)});
    std::memmove(out, in, bytes);
    out->dwSize = kPrivateDevModeSize;
    out->dwVersion = kPrivateDevModeVersion;
}

} // namespace lumo
