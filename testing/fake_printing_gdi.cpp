// The in-memory printer GDI: device contexts of the fake printers, documents, pages and metafiles.
#include "testing/fake_printing.h"

#include <algorithm>
#include <cstring>

namespace testing_support {

namespace {

// Copies the whole DEVMODEA as raw bytes: the public part (dmSize) followed by the driver's
// private tail (dmDriverExtra). A null mode gives an empty vector, so recorded calls can tell "no
// device mode" apart from a given one.
std::vector<BYTE> devModeBytes(const DEVMODEA* mode) {
    if (mode == nullptr) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const BYTE*>(mode);
    return {bytes, bytes + mode->dmSize + mode->dmDriverExtra};
}

// Landscape needs both conditions: DM_ORIENTATION must be marked valid in dmFields, and
// dmOrientation must be DMORIENT_LANDSCAPE. An orientation value without its dmFields bit reads as
// portrait.
bool isLandscape(const std::vector<BYTE>& devMode) {
    const DEVMODEA fields = devModeFields(devMode);
    return (fields.dmFields & DM_ORIENTATION) != 0 && fields.dmOrientation == DMORIENT_LANDSCAPE;
}

// A landscape page turns the device's x and y values round.
int rotated(int index) {
    // Each pair maps an x index to its y partner and back. For example, GetDeviceCaps(HORZRES) on
    // a landscape page looks up the printer's VERTRES entry. Any index not listed passes through
    // unchanged.
    static const std::pair<int, int> pairs[] = {{HORZRES, VERTRES},
                                                {HORZSIZE, VERTSIZE},
                                                {LOGPIXELSX, LOGPIXELSY},
                                                {PHYSICALWIDTH, PHYSICALHEIGHT},
                                                {PHYSICALOFFSETX, PHYSICALOFFSETY}};
    for (const auto& [x, y] : pairs) {
        if (index == x) {
            return y;
        }
        if (index == y) {
            return x;
        }
    }
    return index;
}

// The header of a metafile of two records: itself and the end-of-file record.
ENHMETAHEADER headerOf(const RECTL& frame) {
    // Zero-initialised so unset fields read 0. nBytes counts exactly this header plus one EMREOF,
    // which is the layout GetEnhMetaFileBits writes back to back. rclFrame is the only field taken
    // from the test's data.
    ENHMETAHEADER header{};
    header.iType = EMR_HEADER;
    header.nSize = sizeof(ENHMETAHEADER);
    header.rclFrame = frame;
    header.dSignature = ENHMETA_SIGNATURE;
    header.nVersion = 0x10000;
    header.nBytes = sizeof(ENHMETAHEADER) + sizeof(EMREOF);
    header.nRecords = 2;
    header.nHandles = 1;
    // Drawn for the screen, as a page made without a reference DC is (Wine's null driver).
    header.szlDevice = {1024, 768};
    header.szlMillimeters = {271, 203};
    header.szlMicrometers = {271000, 203000};
    return header;
}

} // namespace

// Unknown or already deleted handles set ERROR_INVALID_HANDLE and give null. The callers still
// record the call before failing, so the test sees attempts on bad handles too.
FakePrinting::DeviceContext* FakePrinting::context(HDC dc) {
    const auto found = deviceContexts_.find(dc);
    if (found == deviceContexts_.end()) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &found->second;
}

// Names the printer of the most recently created DC that is still open. This tags metafile calls,
// which take no DC. It is empty when no DC is open.
std::string FakePrinting::currentPrinter() const {
    return contextOrder_.empty() ? std::string() : deviceContexts_.at(contextOrder_.back()).printer;
}

HDC FakePrinting::CreateDCA(LPCSTR, LPCSTR device, LPCSTR, const DEVMODEA* devMode) {
    const std::string name = device != nullptr ? device : "";
    PrintCall call{"CreateDCA", name, name};
    call.devMode = devModeBytes(devMode);
    // When record returns true, the call fails here before any state changes, as every method in
    // this file does.
    if (record(call)) {
        return nullptr;
    }
    const MemoryPrinter* target = printer(name);
    if (target == nullptr) {
        ::SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    // DC handles and metafile handles come from the same counter, nextHandle_, so an HDC and an
    // HENHMETAFILE never share a value.
    const HDC dc = reinterpret_cast<HDC>(nextHandle_++);
    DeviceContext state;
    state.printer = name;
    // A null device mode falls back to the printer's default, so later pages and GetDeviceCaps
    // always have a device mode to read.
    state.devMode = devMode != nullptr ? call.devMode : target->defaultDevMode;
    deviceContexts_[dc] = std::move(state);
    contextOrder_.push_back(dc);
    return dc;
}

int FakePrinting::StartDocA(HDC dc, const DOCINFOA* docInfo) {
    DeviceContext* state = context(dc);
    const std::string name =
        docInfo != nullptr && docInfo->lpszDocName != nullptr ? docInfo->lpszDocName : "";
    if (record(PrintCall("StartDocA", state != nullptr ? state->printer : "", name)) || state == nullptr) {
        return SP_ERROR;
    }
    // A DC holds at most one open document; document is its index into documents, or -1 for none.
    // A second StartDocA before EndDoc or AbortDoc fails.
    if (state->document >= 0) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    state->document = int(documents.size());
    PrintedDocument document;
    document.printer = state->printer;
    document.name = name;
    documents.push_back(std::move(document));
    // The job number comes from nextJob_ and is independent of the document's index in documents.
    return nextJob_++;
}

int FakePrinting::StartPage(HDC dc) {
    DeviceContext* state = context(dc);
    if (record(PrintCall("StartPage", state != nullptr ? state->printer : "")) || state == nullptr) {
        return SP_ERROR;
    }
    // A page needs an open document and no page already in progress, so StartPage twice without
    // EndPage fails.
    if (state->document < 0 || state->inPage) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    state->inPage = true;
    PrintedPage page;
    // The page keeps the device mode in force when it starts. ResetDCA cannot change it
    // afterwards, because ResetDCA is refused while a page is open.
    page.devMode = state->devMode;
    documents[size_t(state->document)].pages.push_back(std::move(page));
    return 1;
}

int FakePrinting::EndPage(HDC dc) {
    DeviceContext* state = context(dc);
    if (record(PrintCall("EndPage", state != nullptr ? state->printer : "")) || state == nullptr) {
        return SP_ERROR;
    }
    if (!state->inPage) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    state->inPage = false;
    // inPage is only true while a document is open, so the index is valid. back() is the page that
    // StartPage pushed.
    documents[size_t(state->document)].pages.back().ended = true;
    return 1;
}

int FakePrinting::EndDoc(HDC dc) {
    DeviceContext* state = context(dc);
    if (record(PrintCall("EndDoc", state != nullptr ? state->printer : "")) || state == nullptr) {
        return SP_ERROR;
    }
    if (state->document < 0) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // EndDoc does not need EndPage first. A page left open keeps ended false, which lets the test
    // detect it.
    documents[size_t(state->document)].end = PrintedDocument::End::Ended;
    state->document = -1;
    state->inPage = false;
    return 1;
}

int FakePrinting::AbortDoc(HDC dc) {
    DeviceContext* state = context(dc);
    if (record(PrintCall("AbortDoc", state != nullptr ? state->printer : "")) || state == nullptr) {
        return SP_ERROR;
    }
    if (state->document < 0) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // The document and any pages it already has stay in documents, marked Aborted instead of
    // Ended.
    documents[size_t(state->document)].end = PrintedDocument::End::Aborted;
    state->document = -1;
    state->inPage = false;
    return 1;
}

HDC FakePrinting::ResetDCA(HDC dc, const DEVMODEA* devMode) {
    DeviceContext* state = context(dc);
    PrintCall call{"ResetDCA", state != nullptr ? state->printer : ""};
    call.devMode = devModeBytes(devMode);
    if (record(call) || state == nullptr) {
        return nullptr;
    }
    // As in GDI, a page in progress keeps its device mode.
    if (state->inPage) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A null device mode leaves the current one in place, and the call still succeeds and returns
    // the same DC.
    if (devMode != nullptr) {
        state->devMode = call.devMode;
    }
    return dc;
}

BOOL FakePrinting::DeleteDC(HDC dc) {
    DeviceContext* state = context(dc);
    if (record(PrintCall("DeleteDC", state != nullptr ? state->printer : "")) || state == nullptr) {
        return FALSE;
    }
    deviceContexts_.erase(dc);
    // The DC is also dropped from contextOrder_, so currentPrinter falls back to the newest DC
    // still open. The documents this DC printed stay in documents.
    contextOrder_.erase(std::remove(contextOrder_.begin(), contextOrder_.end(), dc), contextOrder_.end());
    return TRUE;
}

int FakePrinting::GetDeviceCaps(HDC dc, int index) {
    DeviceContext* state = context(dc);
    PrintCall call{"GetDeviceCaps", state != nullptr ? state->printer : ""};
    call.number = DWORD(index);
    if (record(std::move(call)) || state == nullptr) {
        return 0;
    }
    const MemoryPrinter* target = printer(state->printer);
    // Capabilities come from the printer's caps table, with x and y swapped for a landscape device
    // mode. An index missing from the table gives 0.
    const int asked = isLandscape(state->devMode) ? rotated(index) : index;
    const auto found = target->caps.find(asked);
    return found == target->caps.end() ? 0 : found->second;
}

BOOL FakePrinting::SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    DeviceContext* state = context(dc);
    PrintCall call{"SetViewportOrgEx", state != nullptr ? state->printer : ""};
    call.point = {x, y};
    if (record(std::move(call)) || state == nullptr) {
        return FALSE;
    }
    // previous receives the origin set by the last SetViewportOrgEx on this DC, before it is
    // replaced.
    if (previous != nullptr) {
        *previous = state->origin;
    }
    // Like Windows NT, neither ResetDC nor a new page sets the origin back.
    state->origin = {x, y};
    return TRUE;
}

HENHMETAFILE FakePrinting::GetEnhMetaFileA(LPCSTR path) {
    const std::string name = path != nullptr ? path : "";
    if (record(PrintCall("GetEnhMetaFileA", currentPrinter(), name))) {
        return nullptr;
    }
    // Only paths registered in metafiles_ open. Each successful open makes a new handle, so
    // opening one path twice gives two handles, to be deleted separately.
    if (metafiles_.count(name) == 0) {
        ::SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const auto metafile = reinterpret_cast<HENHMETAFILE>(nextHandle_++);
    metafileHandles_[metafile] = name;
    return metafile;
}

UINT FakePrinting::GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header) {
    const auto found = metafileHandles_.find(metafile);
    const std::string path = found != metafileHandles_.end() ? found->second : "";
    if (record(PrintCall("GetEnhMetaFileHeader", currentPrinter(), path))) {
        return 0;
    }
    if (found == metafileHandles_.end()) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A null header asks only for the size. Otherwise at most size bytes are copied, so a short
    // buffer gets the front of the header and the return value says how many bytes were written.
    if (header == nullptr) {
        return sizeof(ENHMETAHEADER);
    }
    const ENHMETAHEADER filled = headerOf(metafiles_.at(path));
    const UINT copied = std::min<UINT>(size, sizeof(filled));
    std::memcpy(header, &filled, copied);
    return copied;
}

UINT FakePrinting::GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE data) {
    const auto found = metafileHandles_.find(metafile);
    const std::string path = found != metafileHandles_.end() ? found->second : "";
    if (record(PrintCall("GetEnhMetaFileBits", currentPrinter(), path))) {
        return 0;
    }
    if (found == metafileHandles_.end()) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const ENHMETAHEADER header = headerOf(metafiles_.at(path));
    // A null buffer asks for the size. A buffer smaller than nBytes fails whole, and nothing is
    // copied.
    if (data == nullptr) {
        return header.nBytes;
    }
    if (size < header.nBytes) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    EMREOF end{};
    end.emr.iType = EMR_EOF;
    end.emr.nSize = sizeof(end);
    // With no palette entries, the palette offset points at nSizeLast, the record's last DWORD,
    // which repeats the record's size.
    end.offPalEntries = sizeof(end) - sizeof(DWORD);
    end.nSizeLast = sizeof(end);
    std::memcpy(data, &header, sizeof(header));
    std::memcpy(data + sizeof(header), &end, sizeof(end));
    return header.nBytes;
}

BOOL FakePrinting::PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* bounds) {
    DeviceContext* state = context(dc);
    const auto found = metafileHandles_.find(metafile);
    const std::string path = found != metafileHandles_.end() ? found->second : "";
    if (record(PrintCall("PlayEnhMetaFile", state != nullptr ? state->printer : "", path)) ||
        state == nullptr) {
        return FALSE;
    }
    if (found == metafileHandles_.end() || bounds == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Playing outside a page succeeds but stores nothing. Within a page, the last play sets the
    // metafile, bounds and origin, while played counts every play, so a page drawn twice shows 2.
    if (state->inPage) {
        PrintedPage& page = documents[size_t(state->document)].pages.back();
        page.metafile = path;
        page.bounds = *bounds;
        page.viewportOrigin = state->origin;
        ++page.played;
    }
    return TRUE;
}

BOOL FakePrinting::DeleteEnhMetaFile(HENHMETAFILE metafile) {
    const auto found = metafileHandles_.find(metafile);
    const std::string path = found != metafileHandles_.end() ? found->second : "";
    if (record(PrintCall("DeleteEnhMetaFile", currentPrinter(), path))) {
        return FALSE;
    }
    if (found == metafileHandles_.end()) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Only the handle goes; the path stays in metafiles_ and can be opened again. Deleting the
    // same handle a second time fails with ERROR_INVALID_HANDLE.
    metafileHandles_.erase(found);
    return TRUE;
}

} // namespace testing_support
