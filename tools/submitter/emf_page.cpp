// One page of a document drawn with GDI into an EMF file.
#include "tools/submitter/emf_page.h"

#include <windows.h>

#include "platform/scoped.h"
#include "tools/submitter/page_drawing.h"

namespace submitter {

namespace {

// A metafile still being recorded: closing it finishes the file and releases its handle.
struct RecordingMetafileTraits {
    using Value = HDC;
    static Value invalid() { return nullptr; }
    void close(Value dc) const {
        if (HENHMETAFILE metafile = ::CloseEnhMetaFile(dc)) {
            ::DeleteEnhMetaFile(metafile);
        }
    }
};

} // namespace

bool writeEmfPage(const std::wstring& path, const Document& document, size_t pageIndex, const Paper& paper) {
    const PageSize size = orientedSize(paper, document.pages[pageIndex].landscape);
    // The frame in hundredths of a millimetre; the screen is the reference device.
    const RECT frame{0, 0, size.width * 10, size.height * 10};
    const std::wstring description =
        L"Tandora job submitter" + std::wstring(1, L'\0') + document.name + L'\0';
    platform::Scoped<RecordingMetafileTraits> dc(
        ::CreateEnhMetaFileW(nullptr, path.c_str(), &frame, description.c_str()));
    if (!dc) {
        return false;
    }
    drawPage(dc.get(), document, pageIndex, size);
    HENHMETAFILE metafile = ::CloseEnhMetaFile(dc.release());
    if (metafile == nullptr) {
        return false;
    }
    ::DeleteEnhMetaFile(metafile);
    return true;
}

} // namespace submitter
