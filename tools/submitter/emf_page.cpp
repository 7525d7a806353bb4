// One page of a document drawn with GDI into an EMF file.
#include "tools/submitter/emf_page.h"

#include <windows.h>

#include "drivercore/jobwriter/metafile_holders.h"
#include "tools/submitter/page_drawing.h"

namespace submitter {

bool writeEmfPage(const std::wstring& path, const Document& document, size_t pageIndex, const Paper& paper) {
    const PageSize size = orientedSize(paper, document.pages[pageIndex].landscape);
    // The frame in hundredths of a millimetre; the screen is the reference device.
    const RECT frame{0, 0, size.width * 10, size.height * 10};
    const std::wstring description =
        L"Tandora job submitter" + std::wstring(1, L'\0') + document.name + L'\0';
    drivercore::ScopedRecordingMetafile dc(
        ::CreateEnhMetaFileW(nullptr, path.c_str(), &frame, description.c_str()));
    if (!dc) {
        return false;
    }
    drawPage(dc.get(), document, pageIndex, size);
    return drivercore::finishRecording(dc);
}

} // namespace submitter
