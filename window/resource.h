// Resource and control identifiers of the settings window (shared by the .rc file and the code).
#pragma once

// Templates, strings, icon, bitmap and menu.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_TNDMAIN_UI_DIALOG 102
#define IDR_MAINFRAME 128
#define IDB_BANNER 129
#define IDR_MAIN_MENU 130
#define IDD_EDIT_PRTGRP 131
#define IDD_DLG_PDF 132

// The system menu's entry of the version dialog.
#define IDM_ABOUTBOX 0x0010

// Main dialog: the ten printer slot rows (enable check box, printer list, saved-properties check
// box, Setting button, memo box per row).
#define IDC_SLOT1_PRINTER 1000
#define IDC_SLOT2_PRINTER 1001
#define IDC_SLOT1_ENABLE 1002
#define IDC_SLOT2_ENABLE 1003
#define IDC_SLOT1_SETTING 1004
#define IDC_SLOT2_SETTING 1005
#define IDC_SLOT1_PROP 1006
#define IDC_SLOT2_PROP 1007
#define IDC_SLOT3_ENABLE 1008
#define IDC_SLOT3_PRINTER 1009
#define IDC_SLOT3_SETTING 1010
#define IDC_SLOT3_PROP 1011
#define IDC_SLOT4_PRINTER 1012
#define IDC_SLOT4_ENABLE 1013
#define IDC_SLOT4_PROP 1014
#define IDC_SLOT4_SETTING 1015
#define IDC_SLOT5_SETTING 1016
#define IDC_SLOT5_PROP 1017
#define IDC_SLOT5_PRINTER 1018
#define IDC_SLOT5_ENABLE 1019
#define IDC_SLOT1_MEMO 1020
#define IDC_SLOT2_MEMO 1023
#define IDC_SLOT3_MEMO 1024
#define IDC_SLOT4_MEMO 1025
#define IDC_SLOT5_MEMO 1026
#define IDC_SLOT6_MEMO 1027
#define IDC_SLOT6_ENABLE 1028
#define IDC_SLOT6_PRINTER 1029
#define IDC_SLOT6_PROP 1030
#define IDC_SLOT6_SETTING 1031
#define IDC_SLOT7_ENABLE 1035
#define IDC_SLOT7_PRINTER 1036
#define IDC_SLOT7_PROP 1037
#define IDC_SLOT7_SETTING 1038
#define IDC_SLOT7_MEMO 1039
#define IDC_SLOT8_ENABLE 1040
#define IDC_SLOT8_PRINTER 1041
#define IDC_SLOT8_PROP 1042
#define IDC_SLOT8_SETTING 1043
#define IDC_SLOT8_MEMO 1044
#define IDC_SLOT9_ENABLE 1050
#define IDC_SLOT9_PRINTER 1051
#define IDC_SLOT9_PROP 1052
#define IDC_SLOT9_SETTING 1053
#define IDC_SLOT9_MEMO 1054
#define IDC_SLOT10_ENABLE 1055
#define IDC_SLOT10_PRINTER 1056
#define IDC_SLOT10_PROP 1057
#define IDC_SLOT10_SETTING 1058
#define IDC_SLOT10_MEMO 1059

// Main dialog: print groups, waiting jobs, PDF options.
#define IDC_PRINT_GROUP 1021
#define IDC_EDIT_GROUPS 1022
#define IDC_PRINT 1032
#define IDC_INTERACTIVE 1033
#define IDC_JOB_COUNT 1034
#define IDC_PDF_ON 1045
#define IDC_PDF_FOLDER 1046
#define IDC_PDF_BROWSE 1047
#define IDC_PDF_OPEN 1049
#define IDC_PDF_DETAILS 1060

// Group dialog.
#define IDC_GROUP_LIST 1100
#define IDC_GROUP_NAME 1101
#define IDC_GROUP_SAVE 1102
#define IDC_GROUP_DELETE 1103
#define IDC_GROUP_CLOSE 1104

// PDF details dialog.
#define IDC_PDF_SAME_NAME 1110
#define IDC_PDF_DATE_NAME 1111
#define IDC_PDF_OVERWRITE 1112
#define IDC_PDF_SEQUENCE 1113

// Version dialog.
#define IDC_VERSION_TEXT 1120

// Menu commands.
#define ID_FILE_CLOSE 32772
#define ID_LOG_SWITCH 32786
#define ID_SHOW_LOG_FOLDER 32787
#define ID_PAPER_SIZE 32788
#define ID_HELP_OPEN 32789
#define ID_APP_VERSION 32790

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
