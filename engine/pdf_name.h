// How a delivered PDF is named: from the document name, from the time of delivery, and numbered.
#pragma once

#include <windows.h>

#include <ctime>
#include <string>

namespace engine {

// The base name of a document name (ANSI bytes of the code page): after its last separator, before its
// last full stop. Drives, folders, stream names and extensions never survive, so the result names a
// file inside the PDF folder; characters no file name may hold become "_", and a device name such as
// "CON" gets a "_" in front.
[[nodiscard]] std::string sameNameBase(const std::string& documentName, UINT codePage = CP_ACP);

// The 14 digits of a local time: year, month, day, hour, minute, second.
[[nodiscard]] std::string dateTimeBase(const std::tm& localTime);

// "<folder>\<base>.pdf", and its numbered form "<folder>\<base>(<n>).pdf"; the base is cut so that the
// whole path fits MAX_PATH.
[[nodiscard]] std::string pdfDestination(const std::string& folder, const std::string& base,
                                         UINT codePage = CP_ACP);
[[nodiscard]] std::string numberedPdfDestination(const std::string& folder, const std::string& base,
                                                 int number, UINT codePage = CP_ACP);

} // namespace engine
