// PDF delivery: the job's PDF moved into the user's PDF folder under the naming rule, or discarded.
#include "engine/pdf_delivery.h"

#include <windows.h>

#include "engine/job_description.h"
#include "engine/job_log.h"
#include "engine/pdf_name.h"
#include "engine/pdf_numbering.h"
#include "engine/pdf_notice.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "settings/profile.h"
#include "settings/settings_file.h"

namespace engine {

namespace {

constexpr DWORD kReplacingMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;

// The system's text for a move that failed.
void showMoveFailure(EngineContext& context, DWORD error) {
    const std::string reason =
        platform::systemErrorText(context.system, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    context.ui.MessageBoxA(nullptr, reason.c_str(), platform::ansi(kPdfCaption).c_str(), MB_ICONINFORMATION);
}

// The file to be replaced is open in a viewer (or is a folder): the new PDF can still arrive under
// another name.
bool destinationInUse(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

bool exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Replaces the destination; true when the PDF is dealt with (delivered, or its failure shown and
// nothing more to try), false when it should go on under the numbering rule.
bool replaceDestination(EngineContext& context, const std::string& source, const std::string& destination) {
    if (::MoveFileExA(source.c_str(), destination.c_str(), kReplacingMove)) {
        return true;
    }
    const DWORD error = ::GetLastError();
    showMoveFailure(context, error);
    return !(destinationInUse(error) && exists(source));
}

} // namespace

PdfSettings readPdfSettings(const std::string& settingsFile) {
    using namespace settings;
    PdfSettings pdf;
    pdf.keep = readPdfSwitch(settingsFile, Program::Engine) != 0;
    pdf.folder = readString(settingsFile, section::kPdfFile, key::kFolder, "", kPathLimit);
    pdf.sameName = readInt(settingsFile, section::kPdfFile, key::kSameName, engine_default::kSameName) != 0;
    pdf.replace = readInt(settingsFile, section::kPdfFile, key::kOverwrite, engine_default::kOverwrite) != 0;
    return pdf;
}

void DeliverPdf(EngineContext& context, const std::string& documentName, int pageCount,
                const std::string& jobFile, const std::string& settingsFile) {
    DeliverPdf(context, documentName, pageCount, jobFile, readPdfSettings(settingsFile), settingsFile);
}

void DeliverPdf(EngineContext& context, const std::string& documentName, int pageCount,
                const std::string& jobFile, const PdfSettings& pdf, const std::string& settingsFile) {
    const std::string source = jobPdfPath(jobFile);
    if (!pdf.keep) {
        ::DeleteFileA(source.c_str());
        return;
    }
    if (pdf.folder.empty()) {
        platform::messageBox(context.ui, nullptr,
                             platform::ansi("PDFファイルの保存先フォルダーを取得できません。"),
                             platform::ansi(kPdfCaption), MB_ICONERROR, platform::kJapaneseButtons);
    }
    const std::string base =
        pdf.sameName ? sameNameBase(documentName) : dateTimeBase(context.system.localTime());

    // A PDF that cannot replace the old one, because a viewer holds that open, still arrives under the
    // next free number rather than being left behind in the spool folder.
    if (pdf.replace && replaceDestination(context, source, pdfDestination(pdf.folder, base))) {
        return;
    }
    const PdfMove move = moveNumbered(source, pdf.folder, base);
    const bool delivered = move.status == ERROR_SUCCESS;
    // A PDF that was made but cannot arrive (no such folder, the spool file held open, no free name)
    // stays in the spool folder: the user is told why. No PDF at all is no loss and says nothing.
    if (!delivered && exists(source)) {
        showMoveFailure(context, move.status);
    }
    (void)writeJobLog(context, move.destination, platform::ansi("PDFファイル"), pageCount,
                      delivered ? LogStatus::Ok : LogStatus::Ng);
    if (delivered && settings::readInteractive(settingsFile) != 0) {
        showPdfNotice(context, move.destination);
    }
}

} // namespace engine
