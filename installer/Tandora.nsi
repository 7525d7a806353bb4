; The Tandora installer: programs, help files, spool folder, driver settings, Start menu and uninstaller.
; Built by the CMake target TandoraSetup: makensis -INPUTCHARSET UTF8 -DBIN_DIR=<built programs>
; -DOUT_FILE=<installer> [-DQUILLET] Tandora.nsi
Unicode true
; The product is 64-bit only, and so is the installer: it does not even start on a 32-bit Windows, and
; it sees the 64-bit registry and Program Files natively (SetRegView 64 says so all the same).
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh

!ifndef BIN_DIR | OUT_FILE
    !error "makensis needs -DBIN_DIR=<folder of the built programs> and -DOUT_FILE=<installer path>"
!endif

!define PRODUCT "Tandora"
!define ROOT_KEY "Software\Ombrix\Tandora"
!define POSTCONVERTER_KEY "${ROOT_KEY}\Application\Postconverter"
!define CONVERTER_KEY "${ROOT_KEY}\Converter"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tandora"
; The settings window starts the paper size tool by its bare name; App Paths is where the shell looks.
!define QUILLET_APP_PATH_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\Quillet.exe"

; Start menu entries, in the language of the installation; the uninstaller removes both.
!define MENU_FOLDER "$SMPROGRAMS\Tandora"
!define SETTINGS_LINK_JA "タンドラ３ 設定ウインドウ"
!define SETTINGS_LINK_EN "Tandora 3 Settings"
!define HELP_LINK_JA "タンドラ３ ヘルプ"
!define HELP_LINK_EN "Tandora 3 Help"
!define UNINSTALL_LINK_JA "Tandora のアンインストール"
!define UNINSTALL_LINK_EN "Uninstall Tandora"

Name "Tandora 3"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES64\Tandora"
; An update goes where the product already is.
InstallDirRegKey HKLM "${ROOT_KEY}" "Installation Directory"
BrandingText "Tandora 3"
ShowInstDetails show
ShowUninstDetails show

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString WindowOpen ${LANG_ENGLISH} "Please close the Tandora settings window, then press OK."
LangString WindowOpen ${LANG_JAPANESE} "タンドラの設定ウインドウを閉じてから OK を押してください。"

; A running settings window keeps its program file open, so that it could be neither replaced nor
; removed. Silent runs give up at once (exit code 2) instead of waiting for a user.
!macro WaitForSettingsWindowClosed
    ${Do}
        FindWindow $0 "#32770" "Tandora 3(Setting Window)"
        ${If} $0 == 0
            FindWindow $0 "#32770" "タンドラ３(設定ウインドウ)"
        ${EndIf}
        ${If} $0 == 0
            ${Break}
        ${EndIf}
        MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "$(WindowOpen)" /SD IDCANCEL IDOK +2
        Quit
    ${Loop}
!macroend

Function .onInit
    SetRegView 64
    !insertmacro WaitForSettingsWindowClosed
FunctionEnd

Function un.onInit
    SetRegView 64
    !insertmacro WaitForSettingsWindowClosed
FunctionEnd

Section "Tandora" SectionMain
    SectionIn RO
    SetRegView 64
    SetShellVarContext all

    SetOutPath "$INSTDIR"
    File "${BIN_DIR}/Tandora.exe"
    File "${BIN_DIR}/Tnd3UI.exe"
    File "${BIN_DIR}/Ovelle.dll"
    File "${BIN_DIR}/Formalto.exe"
    ; The driver core's job writer: the CUPS backend runs it in the printing user's prefix for each job.
    File "${BIN_DIR}/TndJobWriter.exe"
!ifdef QUILLET
    File "${BIN_DIR}/Quillet.exe"
!endif
    File "${BIN_DIR}/Help.pdf"
    File "${BIN_DIR}/HelpEn.pdf"

    ; The spool folder: the print engine and the settings window run as the user and delete the
    ; finished jobs there, so the users may change its files (Program Files alone would not let them).
    CreateDirectory "$INSTDIR\Output"
    nsExec::ExecToLog '"$SYSDIR\icacls.exe" "$INSTDIR\Output" /grant *S-1-5-32-545:(OI)(CI)M'
    Pop $0

    WriteRegStr HKLM "${ROOT_KEY}" "Installation Directory" "$INSTDIR"
    ; The driver starts the print engine for every job and writes each job into the spool folder.
    WriteRegDWORD HKLM "${POSTCONVERTER_KEY}" "Enabled" 1
    WriteRegStr HKLM "${POSTCONVERTER_KEY}" "Executable File" "$INSTDIR\Tandora.exe"
    WriteRegDWORD HKLM "${POSTCONVERTER_KEY}" "Transfer Mode" 0
    WriteRegDWORD HKLM "${CONVERTER_KEY}" "Enabled" 1
    WriteRegStr HKLM "${CONVERTER_KEY}" "Output Directory" "$INSTDIR\Output"
    ; Every settings group must exist here: the property pages read the user's values first and this
    ; machine's after them, and a group missing in both would load as zeros (converter off, no pages).
    WriteRegDWORD HKLM "${ROOT_KEY}\Application\Preprocessor" "Enabled" 0
    WriteRegDWORD HKLM "${ROOT_KEY}\Application\Preconverter" "Enabled" 0
    ; The driver always makes the EMF pages the engine prints; "Save to EMF" (a copy of them in the
    ; user's Documents) is off until the user asks for it. The settings window's PDF option delivers
    ; the PDF file that the driver makes.
    WriteRegDWORD HKLM "${CONVERTER_KEY}\EMF" "Enabled" 0
    WriteRegDWORD HKLM "${CONVERTER_KEY}\PDF" "Enabled" 1
!ifdef QUILLET
    WriteRegStr HKLM "${QUILLET_APP_PATH_KEY}" "" "$INSTDIR\Quillet.exe"
    WriteRegStr HKLM "${QUILLET_APP_PATH_KEY}" "Path" "$INSTDIR"
!endif

    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tandora 3"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Ombrix"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tnd3UI.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

    ; Started by hand the settings window needs "/m"; without it, it closes when no job waits.
    CreateDirectory "${MENU_FOLDER}"
    ${If} $LANGUAGE == ${LANG_JAPANESE}
        CreateShortCut "${MENU_FOLDER}\${SETTINGS_LINK_JA}.lnk" "$INSTDIR\Tnd3UI.exe" "/m"
        CreateShortCut "${MENU_FOLDER}\${HELP_LINK_JA}.lnk" "$INSTDIR\Help.pdf"
        CreateShortCut "${MENU_FOLDER}\${UNINSTALL_LINK_JA}.lnk" "$INSTDIR\Uninstall.exe"
    ${Else}
        CreateShortCut "${MENU_FOLDER}\${SETTINGS_LINK_EN}.lnk" "$INSTDIR\Tnd3UI.exe" "/m"
        CreateShortCut "${MENU_FOLDER}\${HELP_LINK_EN}.lnk" "$INSTDIR\HelpEn.pdf"
        CreateShortCut "${MENU_FOLDER}\${UNINSTALL_LINK_EN}.lnk" "$INSTDIR\Uninstall.exe"
    ${EndIf}
SectionEnd

; Removes what the installation brought and nothing of the user's: the settings folder in the user's
; profile, the job logs, waiting jobs in the spool folder and files the user put into the folder stay.
Section "Uninstall"
    SetRegView 64
    SetShellVarContext all

    Delete "$INSTDIR\Tandora.exe"
    Delete "$INSTDIR\Tnd3UI.exe"
    Delete "$INSTDIR\Ovelle.dll"
    Delete "$INSTDIR\Formalto.exe"
    Delete "$INSTDIR\TndJobWriter.exe"
    Delete "$INSTDIR\Quillet.exe"
    Delete "$INSTDIR\Help.pdf"
    Delete "$INSTDIR\HelpEn.pdf"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR\Output"
    RMDir "$INSTDIR"

    ; The registry and the Start menu belong to the installation the registry names: after the product
    ; was installed again into another folder, the old folder's uninstaller leaves them to the new one.
    ReadRegStr $0 HKLM "${ROOT_KEY}" "Installation Directory"
    ${If} $0 != ""
    ${AndIf} $0 != $INSTDIR
        DetailPrint "The registry names the installation in $0: its settings stay."
        Return
    ${EndIf}

    Delete "${MENU_FOLDER}\${SETTINGS_LINK_JA}.lnk"
    Delete "${MENU_FOLDER}\${HELP_LINK_JA}.lnk"
    Delete "${MENU_FOLDER}\${UNINSTALL_LINK_JA}.lnk"
    Delete "${MENU_FOLDER}\${SETTINGS_LINK_EN}.lnk"
    Delete "${MENU_FOLDER}\${HELP_LINK_EN}.lnk"
    Delete "${MENU_FOLDER}\${UNINSTALL_LINK_EN}.lnk"
    RMDir "${MENU_FOLDER}"

    ReadRegStr $0 HKLM "${QUILLET_APP_PATH_KEY}" ""
    ${If} $0 == "$INSTDIR\Quillet.exe"
        DeleteRegKey HKLM "${QUILLET_APP_PATH_KEY}"
    ${EndIf}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"

    DeleteRegValue HKLM "${ROOT_KEY}" "Installation Directory"
    DeleteRegValue HKLM "${POSTCONVERTER_KEY}" "Enabled"
    DeleteRegValue HKLM "${POSTCONVERTER_KEY}" "Executable File"
    DeleteRegValue HKLM "${POSTCONVERTER_KEY}" "Transfer Mode"
    DeleteRegValue HKLM "${CONVERTER_KEY}" "Enabled"
    DeleteRegValue HKLM "${CONVERTER_KEY}" "Output Directory"
    DeleteRegValue HKLM "${ROOT_KEY}\Application\Preprocessor" "Enabled"
    DeleteRegValue HKLM "${ROOT_KEY}\Application\Preconverter" "Enabled"
    DeleteRegValue HKLM "${CONVERTER_KEY}\EMF" "Enabled"
    DeleteRegValue HKLM "${CONVERTER_KEY}\PDF" "Enabled"
    ; Keys go only when nothing else is left in them: values an administrator added stay.
    DeleteRegKey /ifempty HKLM "${ROOT_KEY}\Application\Preprocessor"
    DeleteRegKey /ifempty HKLM "${ROOT_KEY}\Application\Preconverter"
    DeleteRegKey /ifempty HKLM "${POSTCONVERTER_KEY}"
    DeleteRegKey /ifempty HKLM "${ROOT_KEY}\Application"
    DeleteRegKey /ifempty HKLM "${CONVERTER_KEY}\EMF"
    DeleteRegKey /ifempty HKLM "${CONVERTER_KEY}\PDF"
    DeleteRegKey /ifempty HKLM "${CONVERTER_KEY}"
    DeleteRegKey /ifempty HKLM "${ROOT_KEY}"
    DeleteRegKey /ifempty HKLM "Software\Ombrix"
SectionEnd
