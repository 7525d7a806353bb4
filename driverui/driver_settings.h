// The driver's settings groups under "Software\Ombrix\Tandora": the in-memory records and the
// operations that load them from and save them to the registry.
#pragma once

#include <windows.h>

#include <string>

namespace lumo {

// The product key below each hive; the operations take it as an argument so that tests can use
// keys of their own.
inline constexpr const wchar_t* kProductKeyPath = L"Software\\Ombrix\\Tandora";

// Hive sets, as bits: reads go current user, users hive (below the user's SID), local machine.
inline constexpr DWORD kLocalMachine = 1;
inline constexpr DWORD kCurrentUser = 2;
inline constexpr DWORD kUsersHive = 4;

// Kinds of the application hooks.
inline constexpr DWORD kPreprocessor = 0;
inline constexpr DWORD kPreconverter = 1;
inline constexpr DWORD kPostconverter = 2;

// Session numbers: this one stands for the user of the calling process.
inline constexpr DWORD kCurrentSession = 0xFFFFFFFF;

inline constexpr size_t kPathCharacters = 1024;
inline constexpr size_t kNameCharacters = 256;
inline constexpr size_t kShortCharacters = 64;

// Transfer modes of an application hook.
inline constexpr DWORD kTransferCommandLine = 0;
inline constexpr DWORD kTransferCopyData = 1;
inline constexpr DWORD kTransferPipe = 3;

struct ApplicationSettings {
    DWORD enabled;
    DWORD earlyAccess;
    wchar_t executableFile[kPathCharacters]; // as stored, environment references included
    wchar_t expandedExecutableFile[kPathCharacters];
    DWORD skipMode;
    DWORD transferMode;
    DWORD timeout;
    wchar_t windowTitle[kNameCharacters];
    wchar_t windowClass[kNameCharacters];
    DWORD messageId;
    DWORD notifyAll;
    wchar_t pipeName[kNameCharacters];
    DWORD pipeMessageSize;
    DWORD pipeLaunchApplication;
};

struct ConverterSettings {
    DWORD enabled;
    DWORD threads;
    DWORD showProgress;
    DWORD cleanupOutput;
    wchar_t outputDirectory[kPathCharacters]; // as stored
    wchar_t expandedOutputDirectory[kPathCharacters];
    DWORD pagesPerSheet;
    DWORD drawBorders;
    wchar_t fileNameMask[kPathCharacters];
};

struct EmfSettings {
    DWORD enabled;
    DWORD normalizeLines;
    DWORD thinLineWidth;
    DWORD thickLineWidth;
    DWORD storeEmbeddedFonts;
    DWORD storeSystemFonts;
    DWORD cutDocument;
    DWORD extraBottomSpace;
    wchar_t embeddedFontsDirectory[kPathCharacters];
};

// The passwords are plain text here; only the registry holds them encrypted.
struct PdfSettings {
    DWORD enabled;
    DWORD multipage;
    DWORD producePdfA;
    DWORD timezone;
    DWORD pageLayout;
    DWORD pageMode;
    DWORD securityEnabled;
    DWORD encryptionLevel;
    DWORD userPasswordEnabled;
    DWORD ownerPasswordEnabled;
    DWORD allowCopying;
    DWORD allowCommenting;
    DWORD allowChanging;
    DWORD allowPrinting;
    DWORD cleanup;
    wchar_t title[kNameCharacters];
    wchar_t author[kShortCharacters];
    wchar_t producer[kShortCharacters];
    wchar_t creator[kShortCharacters];
    wchar_t subject[kShortCharacters];
    wchar_t keywords[kNameCharacters];
    wchar_t userPassword[kNameCharacters];
    wchar_t ownerPassword[kNameCharacters];
    DWORD imageQuality;
    DWORD blackAndWhite;
    DWORD grayscale;
    DWORD subsetting;
    DWORD marginX;
    DWORD marginY;
};

// Each load clears the record, reads every value from the hives of the set (a missing value takes its
// default), applies the overrides of the INI file (none when iniPath is empty) and fills the record.
// On failure the record stays cleared (zeros, empty texts) and the last error holds the reason.
// Each save writes every value to the current user and/or the local machine, in list order, and stops
// at the first failure.
[[nodiscard]] bool loadApplicationSettings(DWORD kind, ApplicationSettings& record, DWORD hives,
                                           const std::wstring& rootKeyPath, DWORD session,
                                           const std::wstring& iniPath);
[[nodiscard]] bool saveApplicationSettings(DWORD kind, const ApplicationSettings& record, DWORD hives,
                                           const std::wstring& rootKeyPath);
[[nodiscard]] bool loadConverterSettings(ConverterSettings& record, DWORD hives,
                                         const std::wstring& rootKeyPath, DWORD session,
                                         const std::wstring& iniPath);
[[nodiscard]] bool saveConverterSettings(const ConverterSettings& record, DWORD hives,
                                         const std::wstring& rootKeyPath);
[[nodiscard]] bool loadEmfSettings(EmfSettings& record, DWORD hives, const std::wstring& rootKeyPath,
                                   const std::wstring& iniPath);
[[nodiscard]] bool saveEmfSettings(const EmfSettings& record, DWORD hives, const std::wstring& rootKeyPath);
[[nodiscard]] bool loadPdfSettings(PdfSettings& record, DWORD hives, const std::wstring& rootKeyPath,
                                   const std::wstring& iniPath);
[[nodiscard]] bool savePdfSettings(const PdfSettings& record, DWORD hives, const std::wstring& rootKeyPath);

} // namespace lumo
