// The paper size tool's window: a printer's paper sizes, its default paper, and choosing another.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/spooler.h"
#include "platform/system.h"
#include "platform/user_interface.h"
#include "tools/quillet/paper_catalog.h"

namespace quillet {

class PaperSizeDialog {
public:
    PaperSizeDialog(platform::Spooler& spooler, platform::UserInterface& ui, platform::System& system,
                    platform::Language language, std::string requestedPrinter);
    PaperSizeDialog(const PaperSizeDialog&) = delete;
    PaperSizeDialog& operator=(const PaperSizeDialog&) = delete;

    // Modal, until the user closes it; 0, or -1 when the window could not be made.
    INT_PTR run(HINSTANCE instance);
    // Modeless, for tests that drive it in their own thread; the caller destroys the window.
    HWND create(HINSTANCE instance);

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(UINT message, WPARAM wParam, LPARAM lParam);
    void onInit();
    void onPrinterChosen();
    void onSetDefault();
    void showPapers();
    void showDefault();
    void setText(int controlId, const platform::Bilingual& text);
    [[nodiscard]] std::wstring wide(const platform::Bilingual& text) const;

    platform::Spooler& spooler_;
    platform::UserInterface& ui_;
    platform::System& system_;
    platform::Language language_;
    std::string requestedPrinter_;
    HWND window_ = nullptr;
    std::string printer_;
    std::vector<Paper> papers_;
};

} // namespace quillet
