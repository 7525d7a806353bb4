// Resource identifiers of the paper size tool's dialog.
#pragma once

#define IDD_QUILLET 100
#define IDC_QUILLET_PRINTER_LABEL 101
#define IDC_QUILLET_PRINTER 102
#define IDC_QUILLET_PAPERS_LABEL 103
#define IDC_QUILLET_PAPERS 104
#define IDC_QUILLET_CURRENT 105
#define IDC_QUILLET_SET 106
