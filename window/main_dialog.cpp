// The main dialog's construction, data exchange, start-up sequence and window chores.
#include "window/main_dialog.h"

#include <clocale>

#include "platform/message_box.h"
#include "platform/text.h"
#include "settings/locations.h"
#include "settings/profile.h"
#include "window/about_dialogs.h"
#include "window/framework/resources.h"
#include "window/installed_printers.h"
#include "window/placement.h"
#include "window/resource.h"

namespace window {

namespace {

// bringForward looks the window up by this title, in the window's language.
constexpr platform::Bilingual kWindowTitle{"タンドラ３(設定ウインドウ)", "Tandora 3(Setting Window)"};
// Turned into defaultGroupName_ by chooseWindowLanguage once the window's language is known.
constexpr platform::Bilingual kDefaultGroupName{"既定", "Default"};
// The edit-groups button shows the same text in both languages once the window is up.
constexpr char kEditGroupsText[] = "保存/削除";
// At most 79 characters are read, which leaves room for the terminator.
constexpr size_t kPlacementLimit = 79; // an 80-byte buffer

// The executable's own module, from which the icons, version string and menus are loaded.
HINSTANCE programModule() {
    return ::GetModuleHandleW(nullptr);
}

} // namespace

// The hand-over mutex is given a callback that pumps this dialog's messages, so a long wait for it
// still lets the window be closed. Every message-map entry is registered here, before the window
// exists.
CTndMain_UIDlg::CTndMain_UIDlg(WindowServices services, platform::Language templateLanguage,
                               std::vector<std::wstring> arguments, HWND parent)
    : Dialog(IDD_TNDMAIN_UI_DIALOG, templateLanguage, parent), services_(std::move(services)),
      arguments_(std::move(arguments)), language_(templateLanguage),
      handOver_(services_.system, [this] { runPendingMessages(); }) {
    icon_ = ::LoadIconW(programModule(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    // Loaded at the small-icon size without LR_SHARED, so this icon is owned here and destroyed in
    // the destructor. The icon from LoadIconW is shared and is not destroyed.
    smallIcon_ =
        static_cast<HICON>(::LoadImageW(programModule(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
    mapWindowChores();
    mapPrinterSlots();
    mapPrintGroups();
    mapPdfOptions();
    mapPendingJobs();
    mapMenuCommands();
}

CTndMain_UIDlg::~CTndMain_UIDlg() {
    if (smallIcon_ != nullptr) {
        ::DestroyIcon(smallIcon_);
    }
}

// Binds each control id to its wrapper, and the PDF folder edit box to pdfFolder_.
void CTndMain_UIDlg::DoDataExchange(framework::DataExchange& exchange) {
    framework::DDX_Control(exchange, IDC_PRINT_GROUP, m_PrinterGrp);
    framework::DDX_Control(exchange, IDC_INTERACTIVE, m_Interactive);
    framework::DDX_Control(exchange, IDC_PRINT, m_Print);
    framework::DDX_Control(exchange, IDC_JOB_COUNT, m_JobCount);
    framework::DDX_Control(exchange, IDC_PDF_ON, m_PdfOn);
    framework::DDX_Control(exchange, IDC_PDF_FOLDER, m_PdfFolder);
    framework::DDX_Control(exchange, IDC_PDF_BROWSE, m_PdfBrowse);
    framework::DDX_Control(exchange, IDC_PDF_OPEN, m_PdfOpen);
    framework::DDX_Control(exchange, IDC_PDF_DETAILS, m_PdfDetails);
    framework::DDX_Control(exchange, IDC_EDIT_GROUPS, m_EditGroups);
    framework::DDX_Text(exchange, IDC_PDF_FOLDER, pdfFolder_);
}

// The order matters. The language is chosen before anything can show a message. The process ends
// with code 0 when no job waits, and with code 1 when there is no settings file. The hand-over
// mutex is taken before the settings are loaded. Returning TRUE lets the dialog set the default
// focus.
BOOL CTndMain_UIDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    addVersionToSystemMenu();
    ::SendMessageW(GetSafeHwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    ::SendMessageW(GetSafeHwnd(), WM_SETICON, ICON_SMALL,
                   reinterpret_cast<LPARAM>(smallIcon_ != nullptr ? smallIcon_ : icon_));
    chooseWindowLanguage();
    RemoveOldWorkingFiles();
    countWaitingJobs();
    // With no waiting jobs, the window stays only when "/m" is the sole argument. With arguments
    // {"/m", "x"} it ends with code 0.
    if (jobCount_ == 0 && !(arguments_.size() == 1 && arguments_[0] == L"/m")) {
        endAtStart(0);
        return FALSE;
    }
    showJobCount();
    fillPrinterLists();

    const auto settingsFile = settings::reportedSettingsFilePath(
        {services_.shell, services_.ui, language_, settings::Program::Window});
    if (!settingsFile) {
        // Without its settings file the window could neither show nor keep anything: it ends before
        // it is shown, and before it could hold back any engine run; its message says why.
        endAtStart(1);
        return FALSE;
    }
    settingsFile_ = *settingsFile;

    // May wait for the hand-over mutex while pumping messages; if the window is closed during that
    // wait, the dialog has already ended.
    startInteractiveMode();
    if (endedWith()) {
        // Closed while it waited for the hand-over mutex, before it was ever shown.
        return FALSE;
    }
    (void)ReloadSettings();
    // Set only after the first reload has run.
    settingsLoaded_ = true;
    loadLogSwitch();
    restorePlacement();
    bringForward();
    startPdfOptions();
    // Replaces the template's text last, with the same text in both languages.
    m_EditGroups.setTextUtf8(kEditGroupsText);
    return TRUE;
}

// The version item comes from the template language's string table. When that string is empty or
// there is no system menu, nothing is added. The item's command, IDM_ABOUTBOX, is handled in
// OnSysCommand.
void CTndMain_UIDlg::addVersionToSystemMenu() {
    const std::wstring versionItem =
        framework::loadString(programModule(), IDS_ABOUTBOX, framework::resourceLanguage(templateLanguage()));
    HMENU systemMenu = ::GetSystemMenu(GetSafeHwnd(), FALSE);
    if (versionItem.empty() || systemMenu == nullptr) {
        return;
    }
    ::AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, versionItem.c_str());
}

void CTndMain_UIDlg::chooseWindowLanguage() {
    // Replaces the template language set at construction; the default group name and the message
    // caption derive from it.
    language_ = platform::chooseLanguage(services_.system);
    defaultGroupName_ = text(kDefaultGroupName);
    caption_ = settings::windowMessageCaption(language_);
}

// The process ends here in the real program; a test's system double only records the exit, and the
// dialog then ends without having been shown.
void CTndMain_UIDlg::endAtStart(UINT exitCode) {
    services_.system.ExitProcess(exitCode);
    // The dialog's result is the same code as the exit code.
    EndDialog(static_cast<INT_PTR>(exitCode));
}

// Each slot's list starts with a blank entry (no printer), followed by the offered printers in the
// spooler's order. When listing fails, the blank entry is all that remains.
void CTndMain_UIDlg::fillPrinterLists() {
    const std::vector<std::string> printers =
        ListInstalledPrinters(services_.spooler, services_.ui, language_);
    for (const auto& row : kSlotControls) {
        const framework::ComboBox list(GetDlgItem(row.printer));
        list.ResetContent();
        (void)list.AddString("");
        for (const auto& printer : printers) {
            if (offeredInSlots(printer)) {
                (void)list.AddString(printer);
            }
        }
    }
}

void CTndMain_UIDlg::restorePlacement() {
    const auto placementFile = settings::settingsFolderFile(
        {services_.shell, services_.ui, language_, settings::Program::Window}, settings::kPlacementFileName);
    // A missing placement file, or a saved string that does not parse, leaves the template's
    // position as it is.
    if (!placementFile) {
        return;
    }
    const std::string saved = settings::readString(*placementFile, settings::section::kSettings,
                                                   settings::key::kWindowPlacement, "", kPlacementLimit);
    if (const auto placement = parsePlacement(saved)) {
        ::SetWindowPlacement(GetSafeHwnd(), &*placement);
    }
}

void CTndMain_UIDlg::bringForward() {
    const std::string title = text(kWindowTitle);
    HWND found = services_.ui.FindWindowA(nullptr, title.c_str());
    // SW_SHOWNA shows the window without activating it; the next two calls raise it and make it
    // the foreground window.
    services_.ui.ShowWindow(found, SW_SHOWNA);
    services_.ui.BringWindowToTop(found);
    services_.ui.SetForegroundWindow(found);
}

int CTndMain_UIDlg::showBox(HWND owner, std::string_view message, UINT style, WORD buttons) const {
    // The caption is the one chosen for the window's language.
    return platform::messageBox(services_.ui, owner, message, caption_, style, buttons);
}

void CTndMain_UIDlg::mapWindowChores() {
    // Handlers that return nullopt let the dialog's default handling run.
    messageMap().onMessage(WM_SYSCOMMAND, [this](WPARAM command, LPARAM) { return OnSysCommand(command); });
    messageMap().onMessage(WM_PAINT, [this](WPARAM, LPARAM) { return OnPaint(); });
    messageMap().onMessage(WM_QUERYDRAGICON, [this](WPARAM, LPARAM) {
        return framework::MessageResult(reinterpret_cast<LRESULT>(icon_));
    });
    messageMap().onMessage(WM_SIZE, [this](WPARAM kind, LPARAM) { return OnSize(kind); });
}

framework::MessageResult CTndMain_UIDlg::OnSysCommand(WPARAM command) {
    // The system uses the low four bits of the command, so they are masked off before the
    // comparison.
    if ((command & 0xFFF0) != IDM_ABOUTBOX) {
        return std::nullopt;
    }
    CAboutDlg about(language_, GetSafeHwnd());
    about.DoModal();
    return 0;
}

framework::MessageResult CTndMain_UIDlg::OnPaint() {
    // Paints itself only while minimised, drawing the icon centred in the client area; otherwise
    // default painting runs.
    if (!::IsIconic(GetSafeHwnd())) {
        return std::nullopt;
    }
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
    ::SendMessageW(GetSafeHwnd(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const int iconWidth = ::GetSystemMetrics(SM_CXICON);
    const int iconHeight = ::GetSystemMetrics(SM_CYICON);
    RECT client{};
    ::GetClientRect(GetSafeHwnd(), &client);
    // Rounds the centre up. For a client area 37 wide and an icon 32 wide, x = (37 - 32 + 1) / 2 =
    // 3.
    const int x = (client.right - client.left - iconWidth + 1) / 2;
    const int y = (client.bottom - client.top - iconHeight + 1) / 2;
    ::DrawIcon(dc, x, y, icon_);
    ::EndPaint(GetSafeHwnd(), &paint);
    return 0;
}

framework::MessageResult CTndMain_UIDlg::OnSize(WPARAM kind) {
    // While the hand-over wait holds every settings change back, minimising changes nothing either.
    if (kind == SIZE_MINIMIZED && !handOver_.waiting()) {
        // Minimising makes sure a current group exists and selects it in the group list.
        selectCurrentGroup(EnsureCurrentGroup());
    }
    return std::nullopt;
}

void CTndMain_UIDlg::selectCurrentGroup(const std::string& name) {
    // Searches the whole list from its start for an exact match. A name that is not found leaves
    // the selection as it was.
    const int index = m_PrinterGrp.FindStringExact(-1, name);
    if (index >= 0) {
        m_PrinterGrp.SetCurSel(index);
    }
}

} // namespace window
