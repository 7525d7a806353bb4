// COemUI2: answers the printing system's OEM UI calls; only the private DEVMODE header, the
// document property pages and the hiding of the core driver's standard pages do anything.
#include "driverui/oem_ui.h"

#include <array>

#include "driverui/com_object.h"
#include "driverui/module_state.h"
#include "driverui/oem_guids.h"
#include "driverui/private_devmode.h"
#include "driverui/property_pages.h"

namespace {

// The title the property sheet header gets; the sheet only reads it.
wchar_t sheetTitle[] = L"Ovelle Page";

// Sets the thread's last error before returning E_FAIL, so a caller that checks GetLastError sees
// ERROR_INVALID_PARAMETER. GetInfo, DevMode and DocumentPropertySheets all share it.
HRESULT invalidParameter() {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
}

} // namespace

// Each object counts toward moduleInUse from construction to destruction. The caller that created
// it holds the first reference, because references_ starts at 1.
COemUI2::COemUI2() {
    lumo::objectCreated();
}

COemUI2::~COemUI2() {
    // coreHelper_ is set only by a successful PublishDriverInterface, which keeps the reference
    // that QueryInterface handed out. It is released once, here.
    if (coreHelper_ != nullptr) {
        coreHelper_->Release();
    }
    // The count drops only after the helper is released, so moduleInUse stays true while this
    // object still calls into the core driver.
    lumo::objectDestroyed();
}

HRESULT STDMETHODCALLTYPE COemUI2::QueryInterface(REFIID interfaceId, void** object) {
    return lumo::answerQueryInterface<IPrintOemUI2>(this, lumo::IID_IPrintOemUI2, interfaceId, object);
}

ULONG STDMETHODCALLTYPE COemUI2::AddRef() {
    return ULONG(::InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE COemUI2::Release() {
    // InterlockedDecrement returns the new value, so the single call that brings the count to zero
    // is the one that deletes.
    const LONG count = ::InterlockedDecrement(&references_);
    if (count != 0) {
        return ULONG(count);
    }
    delete this;
    return 0;
}

HRESULT STDMETHODCALLTYPE COemUI2::GetInfo(DWORD mode, PVOID buffer, DWORD size, PDWORD needed) {
    // Modes 2 and 4 are rejected here along with unknown ones. A null needed pointer fails before
    // anything is written.
    if (needed == nullptr || (mode != OEMGI_GETSIGNATURE && mode != OEMGI_GETVERSION &&
                              mode != OEMGI_GETREQUESTEDHELPERINTERFACES)) {
        return invalidParameter();
    }
    *needed = sizeof(DWORD);
    // *needed is set before this check, so a caller that passes size 0 or a null buffer learns it
    // needs 4 bytes and can call again.
    if (size < sizeof(DWORD) || buffer == nullptr) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return E_FAIL;
    }
    // The starting value is the answer for mode 5: the plug-in asks for IPrintCoreHelper, which
    // then arrives through PublishDriverInterface. Modes 1 and 3 overwrite it below.
    DWORD answer = OEMPUBLISH_IPRINTCOREHELPER;
    if (mode == OEMGI_GETSIGNATURE) {
        answer = lumo::kPrivateDevModeSignature;
    } else if (mode == OEMGI_GETVERSION) {
        answer = lumo::kPrivateDevModeVersion;
    }
    *static_cast<DWORD*>(buffer) = answer;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COemUI2::DevMode(DWORD mode, POEMDMPARAM param) {
    // Modes 0 and 5 and above fail here, so the switch's default branch can only see
    // OEMDM_VALIDATE.
    if (param == nullptr || mode < OEMDM_SIZE || mode > OEMDM_VALIDATE) {
        return invalidParameter();
    }
    const auto* in = static_cast<const OEM_DMEXTRAHEADER*>(param->pOEMDMIn);
    auto* out = static_cast<OEM_DMEXTRAHEADER*>(param->pOEMDMOut);
    switch (mode) {
    case OEMDM_SIZE:
        param->cbBufSize = lumo::kPrivateDevModeSize;
        break;
    case OEMDM_DEFAULT:
        if (out != nullptr) {
            lumo::writeDefaultHeader(*out);
        }
        break;
    case OEMDM_CONVERT:
        lumo::copyHeader(in, out);
        break;
    default: // OEMDM_VALIDATE: whatever came in, the output leaves as our default header
        // The copy runs first and the default header is then written over the output, so
        // validation never passes the input through.
        lumo::copyHeader(in, out);
        if (out != nullptr) {
            lumo::writeDefaultHeader(*out);
        }
        break;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COemUI2::PublishDriverInterface(IUnknown* driverInterface) {
    // A second publication keeps the first helper and queries nothing, so no second reference is
    // taken that the destructor would not release.
    if (coreHelper_ != nullptr) {
        return S_OK;
    }
    if (driverInterface == nullptr) {
        return E_FAIL;
    }
    void* helper = nullptr;
    const HRESULT result = driverInterface->QueryInterface(lumo::IID_IPrintCoreHelper, &helper);
    if (FAILED(result)) {
        // Leaving the pointer null lets a later publication try the query again.
        coreHelper_ = nullptr;
        return E_FAIL;
    }
    coreHelper_ = static_cast<IPrintCoreHelper*>(helper);
    return result;
}

HRESULT STDMETHODCALLTYPE COemUI2::CommonUIProp(DWORD, POEMCUIPPARAM) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COemUI2::DocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) {
    // A PROPSHEETUI_INFO of any other version is refused before Reason is read.
    if (info == nullptr || info->Version != PROPSHEETUI_INFO_VERSION) {
        return invalidParameter();
    }
    switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: {
        static constexpr std::array<DWORD, 16> allPages{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        // Passes page indices 0 through 15 to addPropPages and puts its return value in
        // info->Result for the sheet.
        info->Result = lumo::addPropPages(info, allPages);
        break;
    }
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
        if (lParam == 0) {
            return invalidParameter();
        }
        // The header only keeps a pointer, so the title has to live in static storage such as
        // sheetTitle to outlive this call.
        reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam)->pTitle = sheetTitle;
        info->Result = 1;
        break;
    case PROPSHEETUI_REASON_SET_RESULT:
        if (lParam == 0) {
            return invalidParameter();
        }
        // Hands the sheet's own result back unchanged as this call's result.
        info->Result = ULONG_PTR(reinterpret_cast<const SETRESULT_INFO*>(lParam)->Result);
        break;
    case PROPSHEETUI_REASON_GET_ICON:
        info->Result = 0;
        break;
    default: // PROPSHEETUI_REASON_DESTROY and reasons of later systems
        // Unknown reasons report 1 instead of failing, so a reason added by a later system does
        // not make the call return an error.
        info->Result = 1;
        break;
    }
    return S_OK;
}

// Returns S_OK without touching info, so the plug-in adds nothing to the device property sheets.
HRESULT STDMETHODCALLTYPE COemUI2::DevicePropertySheets(PPROPSHEETUI_INFO, LPARAM) {
    return S_OK;
}

// From here to DocumentEvent every method except HideStandardUI ignores its arguments and returns
// E_NOTIMPL.
HRESULT STDMETHODCALLTYPE COemUI2::DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUI2::DeviceCapabilities(POEMUIOBJ, HANDLE, PWSTR, WORD, PVOID, PDEVMODEW, PVOID,
                                                      DWORD, DWORD*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUI2::UpgradePrinter(DWORD, PBYTE) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUI2::PrinterEvent(PWSTR, INT, DWORD, LPARAM) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUI2::DriverEvent(DWORD, DWORD, LPBYTE, LPARAM) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUI2::QueryColorProfile(HANDLE, POEMUIOBJ, PDEVMODEW, PVOID, ULONG, VOID*,
                                                     ULONG*, FLONG*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUI2::FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUI2::UpdateExternalFonts(HANDLE, HANDLE, PWSTR) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUI2::QueryJobAttributes(HANDLE, PDEVMODE, DWORD, LPBYTE) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUI2::HideStandardUI(DWORD mode) {
    // Only the two modes declared in oem_interfaces.h get S_OK; any other value gets E_NOTIMPL.
    return mode == OEMCUIP_DOCPROP || mode == OEMCUIP_PRNPROP ? S_OK : E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COemUI2::DocumentEvent(HANDLE, HDC, INT, ULONG, PVOID, ULONG, PVOID, PINT) {
    return E_NOTIMPL;
}
