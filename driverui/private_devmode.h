// The plug-in's private DEVMODE part: nothing but the mandatory header, since every setting of the
// plug-in lives in the registry.
#pragma once

#include "driverui/oem_interfaces.h"

namespace lumo {

// 'OVLD' read as a multi-character constant.
inline constexpr DWORD kPrivateDevModeSignature = 0x4F564C44;
inline constexpr DWORD kPrivateDevModeVersion = 1;
inline constexpr DWORD kPrivateDevModeSize = sizeof(OEM_DMEXTRAHEADER);

void writeDefaultHeader(OEM_DMEXTRAHEADER& out);
// Takes over the input part when it carries our signature, otherwise resets the output part.
void copyHeader(const OEM_DMEXTRAHEADER* in, OEM_DMEXTRAHEADER* out);

} // namespace lumo
