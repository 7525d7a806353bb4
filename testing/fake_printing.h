// An in-memory print spooler and printer GDI: printers with their device modes, papers and device
// caps, failure injection per call, and a record of every call and of what each printer printed.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/spooler.h"
#include "testing/spooler_answers.h"

namespace testing_support {

struct QueueJob {
    DWORD id = 0;
    std::string document;
    std::string user;
    DWORD status = 0;
};

struct MemoryPrinter {
    std::string name;
    std::string port = "FILE:";
    std::string driver = "Fake Printer Driver";
    std::vector<BYTE> defaultDevMode; // what DocumentProperties gives out (see makeDevMode)
    std::vector<PaperEntry> papers;
    std::map<int, int> caps;        // GetDeviceCaps in portrait; a landscape DC swaps the x/y pairs
    std::vector<QueueJob> jobs;     // the queue that EnumJobs lists
    std::vector<std::string> forms; // names given to AddForm
};

// One page as the printer received it.
struct PrintedPage {
    std::vector<BYTE> devMode; // the device mode in effect at StartPage
    std::string metafile;      // the path of the metafile played on it (empty when none)
    RECT bounds{};             // PlayEnhMetaFile's rectangle
    POINT viewportOrigin{};    // in effect when the metafile was played
    int played = 0;            // PlayEnhMetaFile calls on this page
    bool ended = false;        // EndPage succeeded
};

// One document as the printer received it.
struct PrintedDocument {
    enum class End { Open, Ended, Aborted };
    std::string printer;
    std::string name; // DOCINFO document name
    std::vector<PrintedPage> pages;
    End end = End::Open;
};

// One call, as far as the tests look at it.
struct PrintCall {
    explicit PrintCall(std::string functionName, std::string printerName = {}, std::string callText = {})
        : function(std::move(functionName)), printer(std::move(printerName)), text(std::move(callText)) {}

    std::string function; // the seam's name: "ResetDCA", "SetViewportOrgEx", ...
    std::string printer;  // the printer concerned; empty when none is known
    std::string text;     // StartDocA: document name; GetEnhMetaFileA: path; OpenPrinterA, CreateDCA: name
    POINT point{};        // SetViewportOrgEx
    std::vector<BYTE> devMode; // CreateDCA, ResetDCA, DocumentPropertiesA input (empty when none)
    DWORD number = 0;    // DocumentPropertiesA mode, DeviceCapabilitiesA capability, Get/SetPrinter level,
                         // GetDeviceCaps index, SetJobA command
    bool failed = false; // an injected failure
};

// The `occurrence`-th call (from 1; 0 = every call) of `function` concerning `printer` (empty = any) fails
// with `lastError` and the function's failure result.
struct InjectedFailure {
    std::string function;
    std::string printer;
    int occurrence = 0;
    DWORD lastError = ERROR_GEN_FAILURE;
};

// A4 at 300 dpi without margins; with `margins`, the printable area is inset by 75 x 150 pixels on
// each side, as the private CUPS printer Tnd-Margins reports it.
[[nodiscard]] std::map<int, int> a4Caps(bool margins = false);

// Both seams over the same printers. Metafile calls concern the printer whose DC was created last and
// is still open. Handles are fake values known only to this object.
class FakePrinting : public platform::Spooler, public platform::Gdi {
public:
    FakePrinting();
    ~FakePrinting() override;

    // A printer with makeDevMode(name), one A4 paper and a4Caps(); change the result as needed.
    MemoryPrinter& addPrinter(const std::string& name);
    [[nodiscard]] MemoryPrinter* printer(const std::string& name);
    // A metafile that GetEnhMetaFileA finds under exactly this path, with this frame (0.01 mm).
    void addMetafile(const std::string& path, const RECTL& frame);
    // GetEnhMetaFileA no longer finds the metafile (its file is gone).
    void removeMetafile(const std::string& path);
    void fail(const std::string& function, const std::string& printer = {}, int occurrence = 0,
              DWORD lastError = ERROR_GEN_FAILURE);

    std::string defaultPrinter;                // GetDefaultPrinterA; fails when empty
    int promptAnswer = IDOK;                   // DocumentPropertiesA with DM_IN_PROMPT answers this
    std::function<void(DEVMODEA&)> promptEdit; // what the "user" changes in the sheet (before DM_OUT_BUFFER)

    std::vector<PrintCall> calls;
    std::function<void(const PrintCall&)> onCall; // sees each call as it is made, before its effect
    std::vector<PrintedDocument> documents;

    // The calls of one function (concerning one printer when given), in order.
    [[nodiscard]] std::vector<PrintCall> callsOf(const std::string& function,
                                                 const std::string& printer = {}) const;
    // The documents a printer received, in order.
    [[nodiscard]] std::vector<PrintedDocument> documentsOf(const std::string& printer) const;
    // What is still open: printer handles, device contexts, metafile handles, documents neither ended nor
    // aborted.
    [[nodiscard]] size_t openPrinterHandles() const { return printerHandles_.count(); }
    [[nodiscard]] size_t openDeviceContexts() const { return deviceContexts_.size(); }
    [[nodiscard]] size_t openMetafiles() const { return metafileHandles_.size(); }
    [[nodiscard]] size_t openDocuments() const;

    // Spooler
    BOOL OpenPrinterA(LPSTR printerName, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults) override;
    BOOL ClosePrinter(HANDLE printer) override;
    LONG DocumentPropertiesA(HWND owner, HANDLE printer, LPSTR deviceName, PDEVMODEA output, PDEVMODEA input,
                             DWORD mode) override;
    int DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output,
                            const DEVMODEA* devMode) override;
    BOOL GetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) override;
    BOOL SetPrinterA(HANDLE printer, DWORD level, LPBYTE buffer, DWORD command) override;
    BOOL EnumPrintersA(DWORD flags, LPSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                       LPDWORD returned) override;
    BOOL EnumJobsA(HANDLE printer, DWORD firstJob, DWORD jobCount, DWORD level, LPBYTE buffer, DWORD size,
                   LPDWORD needed, LPDWORD returned) override;
    BOOL SetJobA(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command) override;
    BOOL AddFormA(HANDLE printer, DWORD level, LPBYTE form) override;
    BOOL GetDefaultPrinterA(LPSTR buffer, LPDWORD size) override;

    // GDI
    HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode) override;
    int StartDocA(HDC dc, const DOCINFOA* docInfo) override;
    int StartPage(HDC dc) override;
    int EndPage(HDC dc) override;
    int EndDoc(HDC dc) override;
    int AbortDoc(HDC dc) override;
    HDC ResetDCA(HDC dc, const DEVMODEA* devMode) override;
    BOOL DeleteDC(HDC dc) override;
    int GetDeviceCaps(HDC dc, int index) override;
    BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) override;
    HENHMETAFILE GetEnhMetaFileA(LPCSTR path) override;
    UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header) override;
    // The header above followed by an end-of-file record.
    UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE data) override;
    BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* bounds) override;
    BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) override;

private:
    struct DeviceContext {
        std::string printer;
        std::vector<BYTE> devMode;
        int document = -1; // index into documents while one is open
        bool inPage = false;
        POINT origin{};
    };

    // Records the call; true when an injected failure applies (the last error is set then).
    bool record(PrintCall call);
    [[nodiscard]] MemoryPrinter* printerOfHandle(HANDLE handle);
    // Records a call on a printer handle: its printer, or null after an injected failure or for a
    // handle that is not open (the last error set).
    [[nodiscard]] MemoryPrinter* recordOnHandle(PrintCall call, HANDLE handle);
    [[nodiscard]] DeviceContext* context(HDC dc);
    [[nodiscard]] std::string currentPrinter() const;

    std::deque<MemoryPrinter> printers_;
    std::map<std::string, RECTL> metafiles_;
    std::vector<InjectedFailure> failures_;
    std::map<std::pair<std::string, std::string>, int> callCounts_;
    PrinterHandles printerHandles_{0x1000};
    std::map<HDC, DeviceContext> deviceContexts_;
    std::vector<HDC> contextOrder_;
    std::map<HENHMETAFILE, std::string> metafileHandles_;
    UINT_PTR nextHandle_ = 0x10000000; // device contexts and metafiles, apart from printer handles
    int nextJob_ = 1;
};

} // namespace testing_support
