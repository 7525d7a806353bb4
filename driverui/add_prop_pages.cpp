// Builds the plug-in's page set for the document property sheet.
#include <windows.h>
#include <commctrl.h>

#include <exception>
#include <vector>

#include "driverui/error_log.h"
#include "driverui/module_state.h"
#include "driverui/page_state.h"
#include "driverui/pages.h"
#include "driverui/product_key.h"
#include "driverui/property_pages.h"
#include "driverui/resource.h"

namespace lumo {
namespace {

// A page the plug-in can offer. The id is matched against the caller's requested ids, and
// hideValue names the registry value that can hide the page.
struct PageDefinition {
    DWORD id;
    const wchar_t* title;
    int templateId;
    DLGPROC procedure;
    const wchar_t* hideValue;
};

// The sheet's order follows the caller's pageIds, not this table. Ids missing from the table are
// skipped.
constexpr PageDefinition kPages[] = {
    {2, L"Application", IDD_APPLICATION, applicationPageProc, L"Application: Hide page"},
    {3, L"EMF", IDD_EMF, emfPageProc, L"EMF: Hide page"},
    {8, L"PDF", IDD_PDF, pdfPageProc, L"PDF: Hide page"},
    {12, L"Converter", IDD_CONVERTER, converterPageProc, L"Converter: Hide page"},
    {15, L"About", IDD_ABOUT, aboutPageProc, L"About: Hide page"},
};

// Linear search of kPages; nullptr for an id that is not listed.
const PageDefinition* pageNamed(DWORD id) {
    for (const PageDefinition& page : kPages) {
        if (page.id == id) {
            return &page;
        }
    }
    return nullptr;
}

// PSP_USETITLE makes pszTitle replace the template's caption. The title points at a string
// literal, so it outlives the page.
PROPSHEETPAGEW preparePage(const PageDefinition& definition) {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(page);
    page.dwFlags = PSP_USETITLE;
    page.hInstance = moduleHandle();
    page.pszTemplate = MAKEINTRESOURCEW(definition.templateId);
    page.pfnDlgProc = definition.procedure;
    page.pszTitle = definition.title;
    return page;
}

void addPages(PPROPSHEETUI_INFO info, std::span<const DWORD> pageIds) {
    PageState& state = pageState();
    // The shared page state is filled before any page exists, because the About page reads
    // versionText when it initialises.
    state.sheetCaption = L"Tandora properties";
    state.versionText = readProductVersion(kProductKeyPath);

    std::vector<PROPSHEETPAGEW> prepared;
    for (const DWORD id : pageIds) {
        const PageDefinition* definition = pageNamed(id);
        // Unknown ids and pages hidden in the registry are dropped before anything is created.
        if (definition != nullptr && !isPageHidden(kProductKeyPath, definition->hideValue)) {
            prepared.push_back(preparePage(*definition));
        }
    }
    std::vector<HPROPSHEETPAGE> created;
    for (const PROPSHEETPAGEW& page : prepared) {
        // CreatePropertySheetPageW may return null. Such a handle still goes to the sheet below
        // and is not destroyed if the sheet refuses it.
        created.push_back(::CreatePropertySheetPageW(&page));
    }
    for (const HPROPSHEETPAGE page : created) {
        // Each page is handed to the common property sheet; a result of zero means the sheet did
        // not take it.
        if (info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE,
                                  reinterpret_cast<LPARAM>(page), 0) == 0) {
            // The error code is taken before logging and set again afterwards, so the code from
            // the failed add survives the log call.
            const DWORD error = ::GetLastError();
            lumo_internal::logError("AddPropPages", 211,
                                    "addPropPages(): failed to CPSFUNC_ADD_PROPSHEETPAGES", error);
            // A page the sheet did not take would otherwise never be freed.
            if (page != nullptr) {
                ::DestroyPropertySheetPage(page);
            }
            ::SetLastError(error);
        }
    }
}

} // namespace

// 1 is returned on every path, including when there is nothing to add to.
ULONG_PTR addPropPages(PPROPSHEETUI_INFO info, std::span<const DWORD> pageIds) {
    if (info == nullptr || info->pfnComPropSheet == nullptr) {
        // Without the sheet's callback no page can be added.
        return 1;
    }
    try {
        addPages(info, pageIds);
    } catch (const std::exception&) {
        // Out of memory while listing pages: the sheet shows what it already has.
    }
    return 1;
}

} // namespace lumo
