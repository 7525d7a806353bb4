// Multi-printer playback: the pages of one job played on each target printer in slot order.
#include "engine/playback.h"

#include <optional>
#include <vector>

#include "engine/device_mode.h"
#include "engine/emf_records.h"
#include "engine/job_description.h"
#include "engine/job_log.h"
#include "engine/leftover_pages.h"
#include "engine/paper_check.h"
#include "engine/playback_messages.h"
#include "engine/playback_texts.h"
#include "engine/spool_paths.h"
#include "settings/saved_properties.h"
#include "settings/settings_keys.h"

namespace engine {

namespace {

// A started document that is closed on every way out. A playback that stops after some pages ends
// it, so that the pages already played come out: on the last printer their page files are gone by
// then. One that stops before any page, or whose end failed, is withdrawn. Made after the DC's holder,
// so it ends before the DC is deleted.
class StartedDocument {
public:
    StartedDocument(platform::Gdi& gdi, HDC dc) : gdi_(gdi), dc_(dc) {}
    StartedDocument(const StartedDocument&) = delete;
    StartedDocument& operator=(const StartedDocument&) = delete;
    ~StartedDocument() {
        if (open_ && (pagesEnded_ == 0 || gdi_.EndDoc(dc_) <= 0)) {
            gdi_.AbortDoc(dc_);
        }
    }

    void pageEnded() { ++pagesEnded_; }

    // EndDoc; false when it reports failure (the document is withdrawn then).
    [[nodiscard]] bool end() {
        open_ = gdi_.EndDoc(dc_) <= 0;
        pagesEnded_ = 0;
        return !open_;
    }

private:
    platform::Gdi& gdi_;
    HDC dc_;
    bool open_ = true;
    int pagesEnded_ = 0;
};

// The device mode chosen for the pages, and whether the job's copies go into it.
struct ChosenDevMode {
    DevMode mode;
    bool jobCopies;
};

class PrinterPlayback {
public:
    PrinterPlayback(EngineContext& context, const std::string& printer, int slotIndex, int remaining,
                    int pageCount, const DOCINFOA& docInfo, const std::string& jobFile,
                    const std::string& settingsFile, const std::vector<std::string>& pageFiles,
                    const settings::SavedProperties& saved)
        : context_(context), printer_(printer), slotIndex_(slotIndex), remaining_(remaining),
          pageCount_(pageCount), docInfo_(docInfo), jobFile_(jobFile), settingsFile_(settingsFile),
          pageFiles_(pageFiles), saved_(saved) {}

    void run();

private:
    [[nodiscard]] std::optional<DevMode> fetchDefaults(const platform::Bilingual& cannotOpen,
                                                       const std::string& cannotFetch, bool checkPaper);
    [[nodiscard]] std::optional<ChosenDevMode> chooseDevMode(DevMode defaults);
    [[nodiscard]] bool playPages(HDC dc, DevMode& mode, StartedDocument& document);
    [[nodiscard]] bool playPage(HDC dc, DevMode& mode, int pageIndex, StartedDocument& document);
    void placeOnSheet(HDC dc, const RECT& bounds, const DeviceMetrics& metrics);
    [[nodiscard]] DeviceMetrics metricsOf(HDC dc);
    void fail(const std::string& text) { showPlaybackError(context_, text); }
    void log(LogStatus status) {
        writeJobLog(context_, docInfo_.lpszDocName != nullptr ? docInfo_.lpszDocName : "", printer_,
                    pageCount_, status);
    }

    EngineContext& context_;
    const std::string& printer_;
    int slotIndex_;
    int remaining_;
    int pageCount_;
    const DOCINFOA& docInfo_;
    const std::string& jobFile_;
    const std::string& settingsFile_;
    const std::vector<std::string>& pageFiles_; // as far as the job description file names them
    const settings::SavedProperties& saved_;    // as read with the rest of the job's settings
    bool viewportShifted_ = false;
};

void PrinterPlayback::run() {
    // A name cut to the printer name's limit could be another printer's: it is not opened at all.
    if (printer_.size() > settings::kPrinterNameLimit) {
        fail(fillIn(texts::kCannotOpenPrinter1, context_.language,
                    printer_.substr(0, settings::kPrinterNameLimit)));
        return;
    }
    std::optional<DevMode> defaults = fetchDefaults(
        texts::kCannotOpenPrinter1, platform::pick(texts::kDefaultsFailed, context_.language), true);
    if (!defaults) {
        return;
    }
    platform::ScopedDC dc(context_.gdi.CreateDCA(nullptr, printer_.c_str(), nullptr, nullptr),
                          platform::DeviceContextTraits{&context_.gdi});
    if (!dc) {
        fail(platform::pick(texts::kCreateDcFailed, context_.language));
        return;
    }
    if (context_.gdi.StartDocA(dc.get(), &docInfo_) <= 0) {
        fail(platform::pick(texts::kStartDocFailed, context_.language));
        return;
    }
    bool ended = false;
    {
        StartedDocument document(context_.gdi, dc.get());
        std::optional<ChosenDevMode> chosen = chooseDevMode(std::move(*defaults));
        if (!chosen) {
            return;
        }
        applyJobPaper(*chosen->mode.get(), readJobPaper(jobFile_), chosen->jobCopies);
        if (!playPages(dc.get(), chosen->mode, document)) {
            return;
        }
        ended = document.end();
        if (!ended) {
            context_.ui.MessageBoxA(nullptr, texts::kEndDocFailed, texts::kCaption, MB_OK);
        }
    }
    dc.reset();
    // A document the spooler did not take is not a printed copy.
    log(ended ? LogStatus::Ok : LogStatus::Ng);
}

// Opens the printer and fetches its current defaults, each failure shown with its own text; the paper
// check runs on the same handle when asked. The printer is closed again on every path.
std::optional<DevMode> PrinterPlayback::fetchDefaults(const platform::Bilingual& cannotOpen,
                                                      const std::string& cannotFetch, bool checkPaper) {
    const platform::ScopedPrinter handle = platform::openPrinter(context_.spooler, printer_.c_str());
    if (!handle) {
        fail(fillIn(cannotOpen, context_.language, printer_));
        return std::nullopt;
    }
    std::optional<DevMode> defaults = fetchDefaultDevMode(context_.spooler, handle.get(), printer_);
    if (!defaults) {
        fail(cannotFetch);
        return std::nullopt;
    }
    if (checkPaper) {
        checkPapers(context_, handle.get());
    }
    return defaults;
}

std::optional<ChosenDevMode> PrinterPlayback::chooseDevMode(DevMode defaults) {
    // The saved properties were read at the job's start; the look-up stays this printer's step all the
    // same: without the application-data folder the printer is skipped with its message.
    if (!settings::applicationDataPath(context_.lookup())) {
        fail(platform::pick(texts::kNoAppData, context_.language));
        return std::nullopt;
    }
    // Used as the job's start read them: a print group chosen since has replaced the files.
    settings::SavedProperties saved = saved_;
    switch (saved.use) {
    case settings::SavedPropertiesUse::Used:
        return ChosenDevMode{DevMode(std::move(saved.devMode)), false};
    case settings::SavedPropertiesUse::ReadFailed:
        fail(platform::pick(texts::kReadingDevModeFailed, context_.language));
        return std::nullopt;
    case settings::SavedPropertiesUse::NotOpened:
        return ChosenDevMode{std::move(defaults), false};
    case settings::SavedPropertiesUse::NotUsed:
        break;
    }
    std::optional<DevMode> fresh =
        fetchDefaults(texts::kCannotOpenPrinter2, texts::kSecondDefaultsFailed, false);
    if (!fresh) {
        return std::nullopt;
    }
    return ChosenDevMode{std::move(*fresh), true};
}

bool PrinterPlayback::playPages(HDC dc, DevMode& mode, StartedDocument& document) {
    for (int pageIndex = 0; pageIndex < pageCount_; ++pageIndex) {
        if (!playPage(dc, mode, pageIndex, document)) {
            return false;
        }
    }
    return true;
}

bool PrinterPlayback::playPage(HDC dc, DevMode& mode, int pageIndex, StartedDocument& document) {
    platform::Gdi& gdi = context_.gdi;
    if (size_t(pageIndex) >= pageFiles_.size()) {
        fail(fillIn(texts::kNoPageFileName, context_.language, jobFile_));
        return false;
    }
    const std::string& path = pageFiles_[size_t(pageIndex)];
    platform::ScopedEnhMetaFile metafile(gdi.GetEnhMetaFileA(path.c_str()),
                                         platform::EnhMetaFileTraits{&gdi});
    // A page whose records cannot be played is one the system cannot read either.
    if (!metafile || !recordsArePlayable(gdi, metafile.get())) {
        fail(texts::kGetMetafileFailed + path);
        return false;
    }
    ENHMETAHEADER header{};
    static_assert(sizeof(header) == 108);
    if (gdi.GetEnhMetaFileHeader(metafile.get(), sizeof(header), &header) == 0) {
        fail(texts::kGetHeaderFailed);
        return false;
    }
    mode->dmOrientation = pageOrientation(header.rclFrame);
    if (gdi.ResetDCA(dc, mode.get()) == nullptr) {
        fail(texts::kResetDcFailed);
        return false;
    }
    const DeviceMetrics metrics = metricsOf(dc);
    const RECT bounds = destinationRectangle(header.rclFrame, metrics);
    placeOnSheet(dc, bounds, metrics);
    if (gdi.StartPage(dc) <= 0) {
        fail(texts::kStartPageFailed + path);
        return false;
    }
    gdi.PlayEnhMetaFile(dc, metafile.get(), &bounds);
    if (gdi.EndPage(dc) <= 0) {
        fail(texts::kEndPageFailed + path);
        log(LogStatus::Ng);
        return false;
    }
    document.pageEnded();
    if (!gdi.DeleteEnhMetaFile(metafile.release())) {
        fail(texts::kDeleteMetafileFailed + path);
        log(LogStatus::Ng);
        return false;
    }
    // A page named outside the spool folder is some other file of the user's: it is played, never
    // deleted.
    if (remaining_ == 0 && besideJobFile(path, jobFile_) && !::DeleteFileA(path.c_str())) {
        fail(texts::kDeletePageFileFailed + path);
        return false;
    }
    return true;
}

DeviceMetrics PrinterPlayback::metricsOf(HDC dc) {
    platform::Gdi& gdi = context_.gdi;
    return DeviceMetrics{gdi.GetDeviceCaps(dc, HORZRES), gdi.GetDeviceCaps(dc, VERTRES),
                         gdi.GetDeviceCaps(dc, HORZSIZE), gdi.GetDeviceCaps(dc, VERTSIZE)};
}

// A page larger than the printable area is placed from the sheet's physical corner. The origin
// outlives ResetDC and the next StartPage, so a page that fits after one that did not is put back.
void PrinterPlayback::placeOnSheet(HDC dc, const RECT& bounds, const DeviceMetrics& metrics) {
    platform::Gdi& gdi = context_.gdi;
    if (!fitsPrintableArea(bounds, metrics)) {
        gdi.SetViewportOrgEx(dc, -gdi.GetDeviceCaps(dc, PHYSICALOFFSETX),
                             -gdi.GetDeviceCaps(dc, PHYSICALOFFSETY), nullptr);
        viewportShifted_ = true;
    } else if (viewportShifted_) {
        gdi.SetViewportOrgEx(dc, 0, 0, nullptr);
        viewportShifted_ = false;
    }
}

bool isTarget(const TargetPrinters& targets, size_t slot) {
    return targets.available[slot] != 0 && !targets.names[slot].empty();
}

} // namespace

void PlayOnPrinter(EngineContext& context, const std::string& printer, int slotIndex, int remaining,
                   int pageCount, const DOCINFOA& docInfo, int /*paperCode*/, const std::string& jobFile,
                   const std::string& settingsFile, const std::vector<std::string>& pageFiles,
                   const settings::SavedProperties& saved) {
    PrinterPlayback(context, printer, slotIndex, remaining, pageCount, docInfo, jobFile, settingsFile,
                    pageFiles, saved)
        .run();
}

void playOnTargets(EngineContext& context, const TargetPrinters& targets, int pageCount,
                   const DOCINFOA& docInfo, int paperCode, const std::string& jobFile,
                   const std::string& settingsFile) {
    // The remaining count is the number of target printers still to come, so that the last one deletes
    // the page files whatever "Available" values the settings file holds.
    int remaining = 0;
    for (size_t slot = 0; slot < targets.names.size(); ++slot) {
        remaining += isTarget(targets, slot) ? 1 : 0;
    }
    // The page names are read once for all printers: each private-profile read opens and parses the job
    // description file anew (0.15 ms under Wine), which 200 pages on 10 printers would do 2000 times.
    const std::vector<std::string> pageFiles = readPageFiles(jobFile, pageCount);
    for (size_t slot = 0; slot < targets.names.size(); ++slot) {
        if (isTarget(targets, slot)) {
            --remaining;
            PlayOnPrinter(context, targets.names[slot], int(slot), remaining, pageCount, docInfo, paperCode,
                          jobFile, settingsFile, pageFiles, targets.savedProperties[slot]);
        }
    }
    removeLeftoverPages(context, jobFile);
}

} // namespace engine
