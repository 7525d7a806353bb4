// Control identifiers of the automation helper's target dialog, shared by its resources and tests.
#pragma once

#define IDD_TARGET 100
#define IDC_TARGET_CHECK 101
#define IDC_TARGET_COMBO 102
#define IDC_TARGET_EDIT 103
#define IDC_TARGET_LOG 104
#define IDC_TARGET_ASK 105
#define IDC_TARGET_DISABLED 106
#define IDC_TARGET_LIST 107
#define IDM_TARGET_COMMAND 40001
