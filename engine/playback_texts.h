// The messages of playback: bilingual where both languages exist, the English-only ones as they are.
#pragma once

#include "engine/messages.h"
#include "platform/language.h"

namespace engine::texts {

using platform::Bilingual;

// %s: the printer name.
inline constexpr Bilingual kCannotOpenPrinter1{"プリンタ: %s をオープンできません(1)",
                                               "Can not open printer: %s.(1)"};
// Shown when the second open in chooseDevMode fails, which happens only when the saved properties
// are not used; "(1)" and "(2)" tell the two opens apart.
inline constexpr Bilingual kCannotOpenPrinter2{"プリンタ: %s をオープンできません(2)",
                                               "Can not open printer : %s (2)"};
// Passed to the first fetchDefaults as the text for defaults that cannot be fetched.
inline constexpr Bilingual kDefaultsFailed{"DocumentProperties() に失敗しました。",
                                           "DocumentProperties() failed."};
// run shows it and returns before StartDoc, so nothing is started or logged.
inline constexpr Bilingual kCreateDcFailed{"CreateDC に失敗しました。\nDEVMODEが正しくない可能性があります。",
                                           "Failed CreateDC(). \nDEVMODE may be incorrect."};
inline constexpr Bilingual kStartDocFailed{"StartDoc() に失敗しました。", "Failed in StartDoc()."};
// Shown through pick, never fillIn, so "%AppData%" stays literal; it holds no "%s" anyway.
inline constexpr Bilingual kNoAppData{"%AppData%のパスが取得できません。", "Can not get %AppData% path."};
// The ReadFailed case of chooseDevMode: the printer is skipped after the document was started, so
// it is withdrawn.
inline constexpr Bilingual kReadingDevModeFailed{"ファイル DEVMODE の読み込みに失敗しました。",
                                                 "Failed in reading DEVMODE."};
// %s: the job description file's path.
inline constexpr Bilingual kNoPageFileName{"EMF ファイル名を %s ファイルから取得できません",
                                           "Cannot get EMF file name from %s file."};

inline constexpr char kGetPrinterFailed[] = "GetPrinter() failed.";
inline constexpr char kDeviceCapabilitiesFailed[] = "DeviceCapabilities() failed.";
// English only; the text for a failed second fetch of defaults in chooseDevMode.
inline constexpr char kSecondDefaultsFailed[] = "Failed in DocumentProperties()";
inline constexpr char kGetHeaderFailed[] = "Failed in GetEnhMetaFileHeader()";
inline constexpr char kResetDcFailed[] = "Failed in ResetDC()";
// Followed directly by the page file's path.
inline constexpr char kGetMetafileFailed[] = "Failed in GetEnhMetaFile()";
// Like the texts below it, joined to the path with no separator.
inline constexpr char kStartPageFailed[] = "Failed in StartPage()";
// This failure also writes an NG log line.
inline constexpr char kEndPageFailed[] = "Failed in EndPage()";
inline constexpr char kDeleteMetafileFailed[] = "Failed in DeleteEnhMetaFile()";
// Only on the last printer, and only for a page beside the job file.
inline constexpr char kDeletePageFileFailed[] = "Failed to delete EMF file";
// MessageBoxA, MB_OK.
inline constexpr char kEndDocFailed[] = "Failed in EndDoc()";

} // namespace engine::texts
