// The settings window's main dialog: ten printer slots, print groups, PDF options, waiting jobs, menu.
// Its member functions live in one file per concern (start-up, loader, slots, groups, PDF, jobs, menu).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/language.h"
#include "settings/hand_off.h"
#include "window/framework/controls.h"
#include "window/framework/dialog.h"
#include "window/hand_over_mutex.h"
#include "window/slot_table.h"
#include "window/window_services.h"

namespace window {

// The window message by which the engine asks the window to count the waiting jobs again.
using settings::WM_JOBCOUNT;

class CTndMain_UIDlg : public framework::Dialog {
public:
    // `arguments`: the command line's arguments after the program name.
    CTndMain_UIDlg(WindowServices services, platform::Language templateLanguage,
                   std::vector<std::wstring> arguments, HWND parent = nullptr);
    ~CTndMain_UIDlg() override;

    // Loader (settings_loader.cpp).
    bool ReloadSettings();
    // The current group's name, made the default group when none is recorded.
    std::string EnsureCurrentGroup();
    void ArrangeRows(int lastUsed);

    // Printer slots (printer_slots.cpp).
    void CommitSlots();
    [[nodiscard]] int CountActivePrinters();
    void EditSlotProperties(int slot);

    // Print groups (print_groups.cpp).
    void OpenGroupDialog();
    void RefreshGroupList();
    void SelectGroup();
    // The working files copied into the current group's folder; false when that stopped early.
    bool StoreCurrentGroup();

    // What the handlers share; tests read it too.
    [[nodiscard]] platform::Language language() const { return language_; }
    [[nodiscard]] const std::string& defaultGroupName() const { return defaultGroupName_; }
    [[nodiscard]] const std::string& messageCaption() const { return caption_; }
    [[nodiscard]] const std::string& settingsFile() const { return settingsFile_; }
    [[nodiscard]] int lastUsedSlot() const { return lastUsedSlot_; }
    [[nodiscard]] int waitingJobCount() const { return jobCount_; }
    [[nodiscard]] bool pdfOn() const { return pdfOn_ != 0; }
    [[nodiscard]] bool logOn() const { return logOn_ != 0; }
    [[nodiscard]] bool ownsHandOverMutex() const { return handOver_.owned(); }
    [[nodiscard]] const SlotTable& slotTable() const { return slots_; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(framework::DataExchange& exchange) override;
    void OnOK() override;
    void OnCancel() override;
    [[nodiscard]] bool acceptsCommand(UINT id, UINT code) const override;

private:
    // Start-up and window chores (main_dialog.cpp).
    void mapWindowChores();
    void addVersionToSystemMenu();
    void chooseWindowLanguage();
    void endAtStart(UINT exitCode);
    void fillPrinterLists();
    void restorePlacement();
    void bringForward();
    framework::MessageResult OnSysCommand(WPARAM command);
    framework::MessageResult OnPaint();
    framework::MessageResult OnSize(WPARAM kind);
    void selectCurrentGroup(const std::string& name);

    // Printer slots (printer_slots.cpp).
    void mapPrinterSlots();
    void OnToggleSlot(int slot);
    void OnSlotPropertiesSwitch(int slot);
    void OnSlotPrinterChange(int slot);
    void OnSlotMemo(int slot);
    void enableSlotRow(int slot, bool enabled);

    // Print groups (print_groups.cpp).
    void mapPrintGroups();
    [[nodiscard]] std::string settingsFolder() const;
    [[nodiscard]] std::string currentGroupName() const;
    // What replacing the working files by a group's did: 0 or the error of each copy, and whether the
    // group's name was written as the current one.
    struct GroupSwitch {
        DWORD settingsFileError = 0;
        bool currentGroupWritten = false;
        DWORD savedPropertiesError = 0;
    };
    [[nodiscard]] GroupSwitch switchWorkingFiles(const std::string& chosen);

    // PDF options (pdf_options.cpp).
    void mapPdfOptions();
    void startPdfOptions();
    void loadPdfSwitchAndFolder();
    void enablePdfControls(bool enabled);
    void OnPdfSwitch();
    void OnPdfBrowse();
    void OnPdfOpen();
    void OnPdfDetails();

    // Waiting jobs, interactive mode, closing (pending_jobs.cpp).
    void mapPendingJobs();
    void runPendingMessages();
    [[nodiscard]] static bool heldBackWhileWaiting(const MSG& message);
    void RemoveOldWorkingFiles();
    [[nodiscard]] std::optional<std::wstring> spoolFolder() const;
    void countWaitingJobs();
    void showJobCount();
    void takeHandOver();
    void startInteractiveMode();
    framework::MessageResult OnJobCount();
    void OnPrint();
    void letWaitingJobThrough();
    void OnInteractive();
    void followInteractiveBox();
    void deleteWaitingJobs();
    void savePlacement();

    // Menu commands (menu_commands.cpp).
    void mapMenuCommands();
    void loadLogSwitch();
    void showLogCheckMark();
    [[nodiscard]] std::optional<std::string> placementFile();
    void OnLogSwitch();
    void OnShowLogFolder();
    void OnPaperSizeTool();
    void OnFileClose();
    void OnHelpOpen();
    void OnAppVersion();

    // Message boxes with the window's caption; texts already in their ANSI bytes.
    int showBox(HWND owner, std::string_view text, UINT style, WORD buttons) const;
    [[nodiscard]] std::string text(const platform::Bilingual& bilingual) const {
        return platform::pick(bilingual, language_);
    }
    // The text of the sources (UTF-8) in the window's language, for the controls.
    [[nodiscard]] std::string_view sourceText(const platform::Bilingual& bilingual) const {
        return language_ == platform::Language::Japanese ? bilingual.japanese : bilingual.english;
    }

    WindowServices services_;
    std::vector<std::wstring> arguments_;
    platform::Language language_;
    std::string defaultGroupName_;
    std::string caption_;
    std::string settingsFile_;
    int pdfOn_ = 0;
    int lastUsedSlot_ = 0;
    int jobCount_ = 0;
    int logOn_ = 0;
    bool settingsLoaded_ = false; // ReloadSettings has run at start-up
    bool interactiveOn_ = false;  // the interactive mode as last written and acted on
    HandOverMutex handOver_;
    HICON icon_ = nullptr;
    HICON smallIcon_ = nullptr;
    std::string pdfFolder_;
    SlotTable slots_;

    framework::ComboBox m_PrinterGrp;
    framework::Button m_Interactive;
    framework::Button m_Print;
    framework::StaticText m_JobCount;
    framework::Button m_PdfOn;
    framework::Edit m_PdfFolder;
    framework::Button m_PdfBrowse;
    framework::Button m_PdfOpen;
    framework::Button m_PdfDetails;
    framework::Button m_EditGroups;
};

} // namespace window
