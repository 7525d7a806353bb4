// Delivery under the numbering rule: the first free name of "report.pdf", "report(1).pdf", ...
#include "engine/pdf_numbering.h"

#include "engine/pdf_name.h"

namespace engine {

namespace {

constexpr DWORD kFirstMove = MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;
constexpr DWORD kNumberedMove = MOVEFILE_COPY_ALLOWED;

// A folder of the same name answers ERROR_ALREADY_EXISTS as well, so it is numbered past.
bool nameTaken(DWORD error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

DWORD moveFile(const std::string& source, const std::string& destination, DWORD flags) {
    return ::MoveFileExA(source.c_str(), destination.c_str(), flags) ? ERROR_SUCCESS : ::GetLastError();
}

} // namespace

PdfMove moveNumbered(const std::string& source, const std::string& folder, const std::string& base,
                     int highestNumber) {
    PdfMove move{pdfDestination(folder, base)};
    move.status = moveFile(source, move.destination, kFirstMove);
    for (int number = 1; nameTaken(move.status) && number <= highestNumber; ++number) {
        move.destination = numberedPdfDestination(folder, base, number);
        move.status = moveFile(source, move.destination, kNumberedMove);
    }
    return move;
}

} // namespace engine
