// The class and interface identifiers of the plug-in's COM entry.
#pragma once

#include <windows.h>

namespace lumo {

// {ABCE80D7-9F46-11D1-882A-00C04FB961EC}: the only class the plug-in serves.
inline constexpr GUID CLSID_OEMUI = {
    0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
// {292515F9-B54B-489B-9275-BAB56821395E}
inline constexpr GUID IID_IPrintOemUI2 = {
    0x292515F9, 0xB54B, 0x489B, {0x92, 0x75, 0xBA, 0xB5, 0x68, 0x21, 0x39, 0x5E}};
// {A89EC53E-3905-49C6-9C1A-C0A88117FDB6}
inline constexpr GUID IID_IPrintCoreHelper = {
    0xA89EC53E, 0x3905, 0x49C6, {0x9C, 0x1A, 0xC0, 0xA8, 0x81, 0x17, 0xFD, 0xB6}};

} // namespace lumo
