// The ten printer slot rows: their controls, and the slot table the handlers keep in step with them.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "settings/settings_keys.h"
#include "window/resource.h"

namespace window {

struct SlotControls {
    int slot; // 1 ... 10
    int enable;
    int printer;
    int prop;
    int setting;
    int memo;
};

inline constexpr std::array<SlotControls, settings::kSlotCount> kSlotControls = {{
    {1, IDC_SLOT1_ENABLE, IDC_SLOT1_PRINTER, IDC_SLOT1_PROP, IDC_SLOT1_SETTING, IDC_SLOT1_MEMO},
    {2, IDC_SLOT2_ENABLE, IDC_SLOT2_PRINTER, IDC_SLOT2_PROP, IDC_SLOT2_SETTING, IDC_SLOT2_MEMO},
    {3, IDC_SLOT3_ENABLE, IDC_SLOT3_PRINTER, IDC_SLOT3_PROP, IDC_SLOT3_SETTING, IDC_SLOT3_MEMO},
    {4, IDC_SLOT4_ENABLE, IDC_SLOT4_PRINTER, IDC_SLOT4_PROP, IDC_SLOT4_SETTING, IDC_SLOT4_MEMO},
    {5, IDC_SLOT5_ENABLE, IDC_SLOT5_PRINTER, IDC_SLOT5_PROP, IDC_SLOT5_SETTING, IDC_SLOT5_MEMO},
    {6, IDC_SLOT6_ENABLE, IDC_SLOT6_PRINTER, IDC_SLOT6_PROP, IDC_SLOT6_SETTING, IDC_SLOT6_MEMO},
    {7, IDC_SLOT7_ENABLE, IDC_SLOT7_PRINTER, IDC_SLOT7_PROP, IDC_SLOT7_SETTING, IDC_SLOT7_MEMO},
    {8, IDC_SLOT8_ENABLE, IDC_SLOT8_PRINTER, IDC_SLOT8_PROP, IDC_SLOT8_SETTING, IDC_SLOT8_MEMO},
    {9, IDC_SLOT9_ENABLE, IDC_SLOT9_PRINTER, IDC_SLOT9_PROP, IDC_SLOT9_SETTING, IDC_SLOT9_MEMO},
    {10, IDC_SLOT10_ENABLE, IDC_SLOT10_PRINTER, IDC_SLOT10_PROP, IDC_SLOT10_SETTING, IDC_SLOT10_MEMO},
}};

[[nodiscard]] constexpr const SlotControls& slotControls(int slot) {
    return kSlotControls[static_cast<size_t>(slot - 1)];
}

// What the window last took over for a slot: the printer name and the enabled flag.
struct SlotEntry {
    std::string printerName;
    int enabled = 0;
};
using SlotTable = std::array<SlotEntry, settings::kSlotCount>;

[[nodiscard]] inline SlotEntry& slotEntry(SlotTable& table, int slot) {
    return table[static_cast<size_t>(slot - 1)];
}

// The highest slot that names a printer; the former value when no slot does.
[[nodiscard]] inline int lastUsedSlot(const SlotTable& table, int former) {
    int last = former;
    bool any = false;
    for (int slot = 1; slot <= settings::kSlotCount; ++slot) {
        if (!table[static_cast<size_t>(slot - 1)].printerName.empty()) {
            last = slot;
            any = true;
        }
    }
    return any ? last : former;
}

// Enter writes at most this many bytes of a memo; leaving the box writes it whole.
inline constexpr size_t kCommittedMemoLimit = 254;

// The memo as Enter writes it: cut to whole characters of the code page, since half of a double-byte
// character would leave a broken one in the settings file.
[[nodiscard]] inline std::string committedMemo(std::string_view memo, UINT codePage) {
    return platform::cutWholeCharacters(memo, kCommittedMemoLimit, codePage);
}

// Which row ArrangeRows hides and which row the window's height is fitted to (0: none), for the last
// used slot: one empty row stays offered below the last used one.
struct RowArrangement {
    int hiddenRow = 0;
    int fittedRow = 0;
};

[[nodiscard]] constexpr RowArrangement rowArrangement(int lastUsed) {
    if (lastUsed < 1 || lastUsed > settings::kSlotCount) {
        return {};
    }
    const int fitted = lastUsed >= settings::kSlotCount - 1 ? settings::kSlotCount : lastUsed + 1;
    return {fitted < settings::kSlotCount ? fitted + 1 : 0, fitted};
}

} // namespace window
