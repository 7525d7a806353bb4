// The "Converter" page: the output folder, threads, progress bar and the page layout on the sheet.
#include <windows.h>
#include <shlobj.h>

#include <array>

#include "driverui/dialog_controls.h"
#include "driverui/page_protocol.h"
#include "driverui/page_state.h"
#include "driverui/pages.h"
#include "driverui/resource.h"
#include "platform/scoped.h"

namespace lumo {
namespace {

// One character less than the record's field, so the terminating zero always fits: 1023 characters
// in a 1024-character folder field.
constexpr size_t kPathLimit = kPathCharacters - 1;
constexpr size_t kThreadsLimit = 3;

// A stored count missing from this list, such as 3, leaves the drop-down with no selection.
constexpr Choice kPagesPerSheet[] = {{1, L"1"}, {2, L"2"}, {4, L"4"}, {6, L"6"}, {9, L"9"}, {16, L"16"}};

ConverterSettings& record() {
    return pageState().converter;
}

// Loads from the local machine and current user keys with no INI overrides. The result is dropped,
// so after a failed load the page shows the cleared record's zeros and empty texts.
void initialise(HWND page) {
    (void)loadConverterSettings(record(), kLocalMachine | kCurrentUser, kProductKeyPath, kCurrentSession,
                                L"");
    limitText(page, IDC_CONVERTER_FOLDER, kPathLimit);
    limitText(page, IDC_CONVERTER_THREADS, kThreadsLimit);
    setText(page, IDC_CONVERTER_FOLDER, record().outputDirectory);
    setSignedNumber(page, IDC_CONVERTER_THREADS, record().threads);
    setChecked(page, IDC_CONVERTER_CLEANUP, record().cleanupOutput);
    setChecked(page, IDC_CONVERTER_PROGRESS, record().showProgress);
    setChecked(page, IDC_CONVERTER_BORDERS, record().drawBorders);
    fillChoices(page, IDC_CONVERTER_PAGES_PER_SHEET, kPagesPerSheet, record().pagesPerSheet);
}

// Scoped releases the list that SHBrowseForFolderW returns through CoTaskMemFree; null, returned
// on cancel, is the empty value.
struct ItemListTraits {
    using Value = PIDLIST_ABSOLUTE;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::CoTaskMemFree(value); }
};

// Starts the browser on the record's folder, passed as a path string, and puts the path of each
// newly selected folder into the status line.
int CALLBACK browseCallback(HWND browser, UINT message, LPARAM lParam, LPARAM startFolder) {
    if (message == BFFM_INITIALIZED) {
        ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, startFolder);
    } else if (message == BFFM_SELCHANGED) {
        std::array<wchar_t, MAX_PATH> path{};
        if (::SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path.data())) {
            ::SendMessageW(browser, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path.data()));
        }
    }
    return 0;
}

// A cancelled dialog or a selection without a file system path changes nothing. Otherwise the
// chosen folder replaces the record's folder and the edit's text.
void browse(HWND page) {
    std::array<wchar_t, MAX_PATH> displayName{};
    BROWSEINFOW browse{};
    browse.hwndOwner = page;
    browse.pszDisplayName = displayName.data();
    browse.lpszTitle = L"";
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_NEWDIALOGSTYLE;
    browse.lpfn = browseCallback;
    browse.lParam = reinterpret_cast<LPARAM>(record().outputDirectory);
    const platform::Scoped<ItemListTraits> chosen(::SHBrowseForFolderW(&browse));
    std::array<wchar_t, kPathCharacters> path{};
    if (!chosen || !::SHGetPathFromIDListEx(chosen.get(), path.data(), DWORD(path.size()), GPFIDL_DEFAULT)) {
        return;
    }
    std::copy(path.begin(), path.end(), record().outputDirectory);
    // Cut at the edit's limit, so the record keeps at most 1023 characters, the same as typed
    // text.
    record().outputDirectory[kPathLimit] = L'\0';
    setText(page, IDC_CONVERTER_FOLDER, record().outputDirectory);
    markChanged(page, pageState().converterChanged);
}

void takeCheck(HWND page, int control, DWORD& value) {
    value = isChecked(page, control);
    markChanged(page, pageState().converterChanged);
}

// Check boxes and the drop-down write the record at once. The edits only mark the page changed;
// their text reaches the record through takeTexts.
void command(HWND page, int control, int code) {
    switch (control) {
    case IDC_CONVERTER_CLEANUP:
        takeCheck(page, control, record().cleanupOutput);
        break;
    case IDC_CONVERTER_PROGRESS:
        takeCheck(page, control, record().showProgress);
        break;
    case IDC_CONVERTER_BORDERS:
        takeCheck(page, control, record().drawBorders);
        break;
    case IDC_CONVERTER_PAGES_PER_SHEET:
        // Only a confirmed selection counts. With nothing selected, the stored count and the
        // changed flag stay as they are.
        if (code == CBN_SELENDOK && selectedChoice(page, control, record().pagesPerSheet)) {
            markChanged(page, pageState().converterChanged);
        }
        break;
    case IDC_CONVERTER_FOLDER:
    case IDC_CONVERTER_THREADS:
        if (code == EN_CHANGE) {
            markChanged(page, pageState().converterChanged);
        }
        break;
    case IDC_CONVERTER_BROWSE:
        browse(page);
        break;
    default:
        break;
    }
}

// The folder and the threads always reach the record, saved or not.
void takeTexts(HWND page, bool) {
    readText(page, IDC_CONVERTER_FOLDER, record().outputDirectory, kPathLimit);
    record().threads = readNumber(page, IDC_CONVERTER_THREADS);
}

bool save() {
    // Writes to the current user only, while initialise also reads the local machine.
    return saveConverterSettings(record(), kCurrentUser, kProductKeyPath);
}

const PageBehaviour kBehaviour = {initialise, command, takeTexts, save, &pageState().converterChanged};

} // namespace

INT_PTR CALLBACK converterPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    return runPageProtocol(kBehaviour, page, message, wParam, lParam);
}

} // namespace lumo
