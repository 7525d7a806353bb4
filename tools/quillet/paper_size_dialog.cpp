// The paper size tool's window: one handler per control notification.
#include "tools/quillet/paper_size_dialog.h"

#include <algorithm>

#include "platform/message_box.h"
#include "platform/text.h"
#include "tools/quillet/quillet_resources.h"
#include "tools/quillet/quillet_texts.h"

namespace quillet {

namespace {

// Printer and paper names come from the spooler in the ANSI code page, while the controls are
// Unicode.
std::wstring fromAnsi(const std::string& text) {
    return platform::widen(text, CP_ACP);
}

std::string comboText(HWND combo) {
    const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) {
        return {};
    }
    // The buffer holds the item's length plus the terminator. It is then cut to the length
    // CB_GETLBTEXT reports, or to nothing when that is CB_ERR.
    std::wstring text(static_cast<size_t>(::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    // The text goes back to ANSI because the spooler calls take ANSI printer names.
    return platform::narrow(text, CP_ACP);
}

} // namespace

// Only references are kept, so spooler, ui and system must outlive the dialog.
PaperSizeDialog::PaperSizeDialog(platform::Spooler& spooler, platform::UserInterface& ui,
                                 platform::System& system, platform::Language language,
                                 std::string requestedPrinter)
    : spooler_(spooler), ui_(ui), system_(system), language_(language),
      requestedPrinter_(std::move(requestedPrinter)) {}

INT_PTR PaperSizeDialog::run(HINSTANCE instance) {
    // this travels as the WM_INITDIALOG lParam, which procedure stores in the window.
    return ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_QUILLET), nullptr, procedure,
                             reinterpret_cast<LPARAM>(this));
}

HWND PaperSizeDialog::create(HINSTANCE instance) {
    return ::CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_QUILLET), nullptr, procedure,
                                reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK PaperSizeDialog::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before WM_INITDIALOG find DWLP_USER still zero and go to the default
    // handling. window_ is set before handle runs, so onInit can already use it.
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<PaperSizeDialog*>(lParam)->window_ = window;
    }
    auto* dialog = reinterpret_cast<PaperSizeDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    if (dialog == nullptr) {
        return FALSE;
    }
    // No exception may leave a window procedure; any exception is swallowed, and the message is
    // counted as handled.
    try {
        return dialog->handle(message, wParam, lParam);
    } catch (...) {
        // Out of memory while listing papers: the window stays as it was.
        return TRUE;
    }
}

INT_PTR PaperSizeDialog::handle(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        onInit();
        return TRUE;
    case WM_COMMAND:
        // LOWORD is the control identifier, HIWORD the notification code.
        switch (LOWORD(wParam)) {
        case IDC_QUILLET_PRINTER:
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                onPrinterChosen();
            }
            return TRUE;
        case IDC_QUILLET_PAPERS:
            // The Set button is usable only while a paper is selected in the list.
            if (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_SELCANCEL) {
                ::EnableWindow(::GetDlgItem(window_, IDC_QUILLET_SET),
                               ::SendDlgItemMessageW(window_, IDC_QUILLET_PAPERS, LB_GETCURSEL, 0, 0) !=
                                   LB_ERR);
            }
            return TRUE;
        case IDC_QUILLET_SET:
            onSetDefault();
            return TRUE;
        // The Close button, Escape and the close box all send IDCANCEL; EndDialog's 0 is what run
        // returns.
        case IDCANCEL:
            ::EndDialog(window_, 0);
            return TRUE;
        default:
            // FALSE hands other messages to the default dialog handling.
            return FALSE;
        }
    default:
        return FALSE;
    }
}

void PaperSizeDialog::onInit() {
    ::SetWindowTextW(window_, wide(texts::kCaption).c_str());
    setText(IDC_QUILLET_PRINTER_LABEL, texts::kPrinterLabel);
    setText(IDC_QUILLET_PAPERS_LABEL, texts::kPapersLabel);
    setText(IDC_QUILLET_SET, texts::kSetButton);
    setText(IDCANCEL, texts::kClose);
    // One tab stop between the paper's name and its size.
    const int tabStop = 120;
    ::SendDlgItemMessageW(window_, IDC_QUILLET_PAPERS, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));

    const auto printers = installedPrinters(spooler_);
    for (const std::string& name : printers) {
        ::SendDlgItemMessageW(window_, IDC_QUILLET_PRINTER, CB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(fromAnsi(name).c_str()));
    }
    const std::string first = initialPrinter(printers, requestedPrinter_, systemDefaultPrinter(spooler_));
    const std::wstring wideFirst = fromAnsi(first);
    ::SendDlgItemMessageW(window_, IDC_QUILLET_PRINTER, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(wideFirst.c_str()));
    // Selecting an item by program sends no CBN_SELCHANGE, so the first printer's papers are
    // loaded by calling onPrinterChosen directly.
    onPrinterChosen();
}

void PaperSizeDialog::onPrinterChosen() {
    printer_ = comboText(::GetDlgItem(window_, IDC_QUILLET_PRINTER));
    papers_ = printer_.empty() ? std::vector<Paper>() : printerPapers(spooler_, printer_);
    // showPapers clears the selection and disables Set; showDefault then selects the default paper
    // and enables Set, so this order matters.
    showPapers();
    showDefault();
}

void PaperSizeDialog::onSetDefault() {
    const LRESULT index = ::SendDlgItemMessageW(window_, IDC_QUILLET_PAPERS, LB_GETCURSEL, 0, 0);
    // List items match papers_ one for one and in the same order, as showPapers adds them, so the
    // index picks the paper; an index past the end is ignored.
    if (index == LB_ERR || static_cast<size_t>(index) >= papers_.size()) {
        return;
    }
    const DWORD error = setDefaultPaper(spooler_, printer_, papers_[static_cast<size_t>(index)]);
    if (error != ERROR_SUCCESS) {
        // The message has three lines: the failure, the system's text for the error code, and the
        // printer's name. Its buttons follow the dialog's language.
        const std::wstring text = wide(texts::kCannotSet) + L"\n" +
                                  fromAnsi(platform::systemErrorText(system_, error, 0)) + L"\n" +
                                  fromAnsi(printer_);
        ui_.MessageBoxExW(window_, text.c_str(), wide(texts::kCaption).c_str(), MB_OK | MB_ICONERROR,
                          language_ == platform::Language::Japanese ? platform::kJapaneseButtons
                                                                    : platform::kEnglishButtons);
    }
    // The default is read back from the spooler, so the line shows what was stored whether or not
    // the change worked.
    showDefault();
}

void PaperSizeDialog::showPapers() {
    HWND list = ::GetDlgItem(window_, IDC_QUILLET_PAPERS);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const Paper& paper : papers_) {
        // For example "A4\t210.0 x 297.0 mm"; the tab puts the size at the list's tab stop.
        const std::wstring line = fromAnsi(paper.name) + L"\t" + fromAnsi(sizeText(paper.size));
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    ::EnableWindow(::GetDlgItem(window_, IDC_QUILLET_SET), FALSE);
}

void PaperSizeDialog::showDefault() {
    std::wstring line = wide(texts::kCurrent);
    // No paper has the code 0.
    const short code = printer_.empty() ? short{0} : defaultPaperCode(spooler_, printer_).value_or(0);
    // The default falls back to 0 when there is no printer or it cannot be read; the code != 0
    // test keeps that value from matching any paper.
    const auto paper = std::find_if(papers_.begin(), papers_.end(), [&](const Paper& candidate) {
        return code != 0 && candidate.code == code;
    });
    // Without papers the whole line is replaced rather than appended to the kCurrent prefix.
    if (papers_.empty()) {
        line = wide(texts::kNoPapers);
    } else if (paper == papers_.end()) {
        line += wide(texts::kUnknown);
    } else {
        // With a known default, the line names it and the list selects it with Set enabled, so Set
        // applies to that paper unless another one is picked.
        line += fromAnsi(paper->name) + L" (" + fromAnsi(sizeText(paper->size)) + L")";
        ::SendDlgItemMessageW(window_, IDC_QUILLET_PAPERS, LB_SETCURSEL, paper - papers_.begin(), 0);
        ::EnableWindow(::GetDlgItem(window_, IDC_QUILLET_SET), TRUE);
    }
    ::SetDlgItemTextW(window_, IDC_QUILLET_CURRENT, line.c_str());
}

void PaperSizeDialog::setText(int controlId, const platform::Bilingual& text) {
    ::SetDlgItemTextW(window_, controlId, wide(text).c_str());
}

std::wstring PaperSizeDialog::wide(const platform::Bilingual& text) const {
    // The texts are UTF-8 and widened with CP_UTF8, unlike printer names, which use CP_ACP.
    return platform::widen(language_ == platform::Language::Japanese ? text.japanese : text.english, CP_UTF8);
}

} // namespace quillet
