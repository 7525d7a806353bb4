// COemUI2, the plug-in object that the printing system drives through IPrintOemUI2.
#pragma once

#include "driverui/oem_interfaces.h"

// Implements all of IPrintOemUI2, including IUnknown, in one class. Its lifetime follows the
// reference count alone, and construction and destruction update the module's object count.
class COemUI2 : public IPrintOemUI2 {
public:
    COemUI2();
    // Copying is deleted because a copy would duplicate references_ and coreHelper_, and two
    // objects would then release the same helper.
    COemUI2(const COemUI2&) = delete;
    COemUI2& operator=(const COemUI2&) = delete;

    // QueryInterface hands out this object for IPrintOemUI2. AddRef and Release change references_
    // with interlocked operations, because the printing system may call from several threads.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) override;
    HRESULT STDMETHODCALLTYPE DevMode(DWORD mode, POEMDMPARAM param) override;

    // Called once the core driver can publish its helper, after GetInfo mode 5 asked for it. Only
    // the first successful call stores a pointer.
    HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* driverInterface) override;
    HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD mode, POEMCUIPPARAM param) override;
    HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) override;
    HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) override;
    HRESULT STDMETHODCALLTYPE DevQueryPrintEx(POEMUIOBJ object, PDEVQUERYPRINT_INFO info,
                                              PDEVMODEW publicDevMode, PVOID oemDevMode) override;
    HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ object, HANDLE printer, PWSTR deviceName,
                                                 WORD capability, PVOID output, PDEVMODEW publicDevMode,
                                                 PVOID oemDevMode, DWORD old, DWORD* result) override;
    HRESULT STDMETHODCALLTYPE UpgradePrinter(DWORD level, PBYTE upgradeInfo) override;
    HRESULT STDMETHODCALLTYPE PrinterEvent(PWSTR printerName, INT driverEvent, DWORD flags,
                                           LPARAM lParam) override;
    HRESULT STDMETHODCALLTYPE DriverEvent(DWORD driverEvent, DWORD level, LPBYTE driverInfo,
                                          LPARAM lParam) override;
    HRESULT STDMETHODCALLTYPE QueryColorProfile(HANDLE printer, POEMUIOBJ object, PDEVMODEW publicDevMode,
                                                PVOID oemDevMode, ULONG queryMode, VOID* profileData,
                                                ULONG* profileDataSize, FLONG* profileFlags) override;
    HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) override;
    HRESULT STDMETHODCALLTYPE UpdateExternalFonts(HANDLE printer, HANDLE heap, PWSTR cartridges) override;

    HRESULT STDMETHODCALLTYPE QueryJobAttributes(HANDLE printer, PDEVMODE devMode, DWORD level,
                                                 LPBYTE attributeInfo) override;
    // Returning S_OK here is the plug-in's answer for both property-sheet kinds.
    HRESULT STDMETHODCALLTYPE HideStandardUI(DWORD mode) override;
    HRESULT STDMETHODCALLTYPE DocumentEvent(HANDLE printer, HDC dc, INT escape, ULONG inSize, PVOID in,
                                            ULONG outSize, PVOID out, PINT result) override;

protected:
    // Only Release destroys the object; the destructor's slots follow the interface's own.
    virtual ~COemUI2();

private:
    // Starts at 1 for the creator and changes only through InterlockedIncrement and
    // InterlockedDecrement. The object deletes itself when the count reaches 0.
    volatile LONG references_ = 1;
    // A reference owned by this object: null until PublishDriverInterface succeeds, and released
    // in the destructor.
    IPrintCoreHelper* coreHelper_ = nullptr;
};
