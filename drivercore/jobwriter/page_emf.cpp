// Recording a converted page onto the job's paper. The recording's logical unit is a hundredth of a
// millimetre, set through the reference device's whole extent (no rounded ratio), so the frame, the
// page's place and every record played into it keep the precision of the converted page: Wine keeps
// the played records' own coordinates and records the placement as a world transform.
#include "drivercore/jobwriter/page_emf.h"

#include <windows.h>

#include <variant>

#include "drivercore/jobwriter/metafile_holders.h"
#include "drivercore/jobwriter/page_fit.h"
#include "drivercore/jobwriter/pen_record.h"
#include "drivercore/jobwriter/raster_page.h"
#include "drivercore/jobwriter/vector_page.h"
#include "platform/text.h"

namespace drivercore {

namespace {

// Hundredths of a point to twentieths of a point.
constexpr double kPt100PerTwip = 5;

void useHundredthsOfMillimetres(HDC dc) {
    ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc, ::GetDeviceCaps(dc, HORZSIZE) * 100, ::GetDeviceCaps(dc, VERTSIZE) * 100, nullptr);
    ::SetViewportExtEx(dc, ::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, VERTRES), nullptr);
}

struct Playback {
    LineWidths lines;
    double pageUnitsPerLogical = 0; // hundredths of a millimetre on the sheet per logical unit of the page
};

// The converter fills each shape and then outlines it with a hairline pen of the fill's colour, which a
// printer draws a device pixel wide around every glyph: text prints bold. Shapes are filled without
// the outline, as the document filled them. Pens are bounded by the line normalisation.
int CALLBACK playPageRecord(HDC dc, HANDLETABLE* handles, const ENHMETARECORD* record, int count,
                            LPARAM context) {
    const Playback& playback = *reinterpret_cast<const Playback*>(context);
    switch (record->iType) {
    case EMR_POLYGON:
    case EMR_POLYGON16:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYGON16: {
        const HGDIOBJ pen = ::SelectObject(dc, ::GetStockObject(NULL_PEN));
        ::PlayEnhMetaFileRecord(dc, handles, record, static_cast<UINT>(count));
        ::SelectObject(dc, pen);
        break;
    }
    case EMR_CREATEPEN:
    case EMR_EXTCREATEPEN: {
        const auto bounded = boundedPen(*record, playback.lines, playback.pageUnitsPerLogical);
        const auto* pen = bounded ? reinterpret_cast<const ENHMETARECORD*>(bounded->data()) : record;
        if (pen->iType != EMR_EXTCREATEPEN || !playExtCreatePen(handles, *pen, static_cast<UINT>(count))) {
            ::PlayEnhMetaFileRecord(dc, handles, pen, static_cast<UINT>(count));
        }
        break;
    }
    default:
        // A record the system cannot play is left out, as a printer would leave it out.
        ::PlayEnhMetaFileRecord(dc, handles, record, static_cast<UINT>(count));
        break;
    }
    return 1;
}

void drawRaster(HDC dc, const RasterPage& raster, const RECT& place) {
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchDIBits(dc, place.left, place.top, place.right - place.left, place.bottom - place.top, 0, 0,
                    raster.width(), raster.height(), raster.pixels(), &raster.info, DIB_RGB_COLORS, SRCCOPY);
}

} // namespace

std::optional<JobFault> writePageEmf(const std::wstring& path, const ManifestPage& page, const Paper& paper,
                                     const std::wstring& title, platform::System& system,
                                     const LineWidths& lines) {
    // The page file is checked before anything is made of it.
    std::string error;
    std::variant<VectorPage, RasterPage> source;
    if (page.kind == ManifestPage::Kind::Vector) {
        auto vector = openVectorPage(page.file, page.widthPt100 / kPt100PerTwip,
                                     page.heightPt100 / kPt100PerTwip, error);
        if (!vector) {
            return JobFault{kBadInput, error};
        }
        source = std::move(*vector);
    } else {
        auto raster = readRasterPage(page.file, system, error);
        if (!raster) {
            return JobFault{kBadInput, error};
        }
        source = std::move(*raster);
    }

    const PageFit fit = fitPage(paper, page.widthPt100, page.heightPt100);
    const std::wstring description = L"Tandora job writer" + std::wstring(1, L'\0') + title + L'\0';
    const std::string name = platform::narrow(path, CP_ACP);
    ScopedRecordingMetafile dc(::CreateEnhMetaFileW(nullptr, path.c_str(), &fit.sheet, description.c_str()));
    if (!dc) {
        return JobFault{kNotWritten,
                        "cannot write the page file " + name + ": " + errorReason(system, ::GetLastError())};
    }
    useHundredthsOfMillimetres(dc.get());
    const RECT place = fit.pageRect();
    if (const auto* vector = std::get_if<VectorPage>(&source)) {
        // A raster page has no lines; a vector page's pens are measured where they land on the sheet.
        const LONG frameWidth = vector->frame.right - vector->frame.left;
        Playback playback{lines,
                          frameWidth > 0 ? vector->unitOnFrame * (place.right - place.left) / frameWidth : 0};
        ::EnumEnhMetaFile(dc.get(), vector->metafile.get(), playPageRecord, &playback, &place);
    } else {
        drawRaster(dc.get(), std::get<RasterPage>(source), place);
    }
    if (!finishRecording(dc)) {
        return JobFault{kNotWritten,
                        "cannot write the page file " + name + ": " + errorReason(system, ::GetLastError())};
    }
    return std::nullopt;
}

} // namespace drivercore
