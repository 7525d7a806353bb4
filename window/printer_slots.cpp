// The ten printer slot rows: enabling, saved properties, Setting, printer choice, memo, and CommitSlots.
#include "window/main_dialog.h"

namespace window {

void CTndMain_UIDlg::mapPrinterSlots() {}

void CTndMain_UIDlg::OnOK() {
    CommitSlots();
}

void CTndMain_UIDlg::CommitSlots() {}

int CTndMain_UIDlg::CountActivePrinters() {
    return 0;
}

void CTndMain_UIDlg::EditSlotProperties(int) {}

} // namespace window
