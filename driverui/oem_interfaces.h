// The printer-driver OEM UI plug-in interfaces and structures, which mingw-w64 does not ship: this
// header stands in for the Windows DDK's prcomoem.h, declared from the documented slot order and layouts.
#pragma once

#ifndef UNICODE
#error "the OEM UI interfaces carry wide texts: build the plug-in with UNICODE"
#endif

#include <windows.h>
#include <objbase.h>
#include <prsht.h>
// DeviceCapabilities and DocumentEvent are W/A macros of wingdi.h and winspool.h: include both
// first so that every user of this header sees the same method names.
#include <winspool.h>
#include <compstui.h>

// IPrintOemCommon::GetInfo modes.
inline constexpr DWORD OEMGI_GETSIGNATURE = 1;
// COemUI2::GetInfo answers only modes 1, 3 and 5. Mode 2, mode 4 and any unknown mode fail with
// ERROR_INVALID_PARAMETER.
inline constexpr DWORD OEMGI_GETINTERFACEVERSION = 2;
inline constexpr DWORD OEMGI_GETVERSION = 3;
inline constexpr DWORD OEMGI_GETPUBLISHERINFO = 4;
inline constexpr DWORD OEMGI_GETREQUESTEDHELPERINTERFACES = 5;

// The helper interface a plug-in may ask the core driver to publish (GetInfo mode 5).
inline constexpr DWORD OEMPUBLISH_IPRINTCOREHELPER = 1;

// IPrintOemCommon::DevMode modes.
inline constexpr DWORD OEMDM_SIZE = 1;
// COemUI2::DevMode checks for these four modes as the single range OEMDM_SIZE to OEMDM_VALIDATE,
// so the values must stay consecutive. Mode 4 then reaches its switch as the default branch.
inline constexpr DWORD OEMDM_DEFAULT = 2;
inline constexpr DWORD OEMDM_CONVERT = 3;
inline constexpr DWORD OEMDM_VALIDATE = 4;

// IPrintOemUI2::HideStandardUI modes.
inline constexpr DWORD OEMCUIP_DOCPROP = 1;
// COemUI2::HideStandardUI returns S_OK for this value and for OEMCUIP_DOCPROP, and E_NOTIMPL for
// any other mode.
inline constexpr DWORD OEMCUIP_PRNPROP = 2;

// The header every plug-in's private DEVMODE part starts with.
struct OEM_DMEXTRAHEADER {
    // COemUI2::DevMode reads and writes whole headers through this layout, so the three DWORDs
    // must keep this order and width.
    DWORD dwSize;
    DWORD dwSignature;
    DWORD dwVersion;
};
using POEM_DMEXTRAHEADER = OEM_DMEXTRAHEADER*;

// The block of IPrintOemCommon::DevMode.
struct OEMDMPARAM {
    DWORD cbSize;
    PVOID pdriverobj;
    HANDLE hPrinter;
    HANDLE hModule;
    // COemUI2::DevMode reads pOEMDMIn and pOEMDMOut as OEM_DMEXTRAHEADER pointers and checks the
    // output for null before writing a default through it.
    PDEVMODEW pPublicDMIn;
    PDEVMODEW pPublicDMOut;
    PVOID pOEMDMIn;
    PVOID pOEMDMOut;
    // Mode OEMDM_SIZE answers by storing kPrivateDevModeSize here. The other modes leave the field
    // as the caller set it.
    DWORD cbBufSize;
};
using POEMDMPARAM = OEMDMPARAM*;

// Structures the plug-in only passes through: declared, never looked into.
struct OEMUIOBJ;
using POEMUIOBJ = OEMUIOBJ*;
// These are incomplete types, so only pointers to them can be formed. Code that reads a member
// will not compile until the full structure is declared.
struct OEMCUIPPARAM;
using POEMCUIPPARAM = OEMCUIPPARAM*;
struct DEVQUERYPRINT_INFO;
using PDEVQUERYPRINT_INFO = DEVQUERYPRINT_INFO*;

// The texts here are narrow PCSTR, unlike the wide strings of the UI interfaces; the helper's
// feature and option names use the same type.
struct PRINT_FEATURE_OPTION {
    PCSTR pszFeature;
    PCSTR pszOption;
};

// A COM caller reaches each method by its slot in the table, and the slot is the order of
// declaration. Inserting, removing or reordering a method here or in a derived interface moves
// every later slot, and the core driver would then call the wrong method.
struct IPrintOemCommon : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) = 0;
    virtual HRESULT STDMETHODCALLTYPE DevMode(DWORD mode, POEMDMPARAM param) = 0;
};

// Its slots follow GetInfo and DevMode. Every method is pure virtual, so COemUI2 has to override
// each one, even those that only return E_NOTIMPL.
struct IPrintOemUI : public IPrintOemCommon {
    virtual HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* driverInterface) = 0;
    virtual HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD mode, POEMCUIPPARAM param) = 0;
    virtual HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE DevQueryPrintEx(POEMUIOBJ object, PDEVQUERYPRINT_INFO info,
                                                      PDEVMODEW publicDevMode, PVOID oemDevMode) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ object, HANDLE printer, PWSTR deviceName,
                                                         WORD capability, PVOID output,
                                                         PDEVMODEW publicDevMode, PVOID oemDevMode, DWORD old,
                                                         DWORD* result) = 0;
    // UpgradePrinter, PrinterEvent and DriverEvent hold their slots even though COemUI2 returns
    // E_NOTIMPL for them.
    virtual HRESULT STDMETHODCALLTYPE UpgradePrinter(DWORD level, PBYTE upgradeInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE PrinterEvent(PWSTR printerName, INT driverEvent, DWORD flags,
                                                   LPARAM lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE DriverEvent(DWORD driverEvent, DWORD level, LPBYTE driverInfo,
                                                  LPARAM lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryColorProfile(HANDLE printer, POEMUIOBJ object,
                                                        PDEVMODEW publicDevMode, PVOID oemDevMode,
                                                        ULONG queryMode, VOID* profileData,
                                                        ULONG* profileDataSize, FLONG* profileFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND window, UINT message, WPARAM wParam,
                                                           LPARAM lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateExternalFonts(HANDLE printer, HANDLE heap, PWSTR cartridges) = 0;
};

// Adds three slots after UpdateExternalFonts. COemUI2 derives from this interface and answers its
// QueryInterface with IID_IPrintOemUI2.
struct IPrintOemUI2 : public IPrintOemUI {
    virtual HRESULT STDMETHODCALLTYPE QueryJobAttributes(HANDLE printer, PDEVMODE devMode, DWORD level,
                                                         LPBYTE attributeInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE HideStandardUI(DWORD mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE DocumentEvent(HANDLE printer, HDC dc, INT escape, ULONG inSize,
                                                    PVOID in, ULONG outSize, PVOID out, PINT result) = 0;
};

// The core driver's helper; the plug-in only holds it.
struct IPrintCoreHelper : public IUnknown {
    // COemUI2 never calls these methods. It only stores the pointer after PublishDriverInterface
    // and releases it in its destructor, so the slot order matters only for the IUnknown part.
    virtual HRESULT STDMETHODCALLTYPE GetOption(const DEVMODEW* devMode, DWORD size, PCSTR feature,
                                                PCSTR* option) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetOptions(DEVMODEW* devMode, DWORD size, BOOL resolveConflicts,
                                                 const PRINT_FEATURE_OPTION* pairs, DWORD pairCount,
                                                 PDWORD pairsWritten, PDWORD result) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumConstrainedOptions(const DEVMODEW* devMode, DWORD size,
                                                             PCSTR feature, PCSTR** options,
                                                             DWORD* optionCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE WhyConstrained(const DEVMODEW* devMode, DWORD size, PCSTR feature,
                                                     PCSTR option, const PRINT_FEATURE_OPTION** constraints,
                                                     DWORD* constraintCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumFeatures(PCSTR** features, DWORD* featureCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumOptions(PCSTR feature, PCSTR** options, DWORD* optionCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFontSubstitution(PCWSTR trueTypeFont, PCWSTR* deviceFont) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFontSubstitution(PCWSTR trueTypeFont, PCWSTR deviceFont) = 0;
    // This is the last slot. Anything added to the helper must go after it.
    virtual HRESULT STDMETHODCALLTYPE CreateInstanceOfMSXMLObject(REFCLSID classId, IUnknown* outer,
                                                                  DWORD context, REFIID interfaceId,
                                                                  void** object) = 0;
};
