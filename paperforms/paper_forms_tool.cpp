// The paper forms tool's run from the first OpenPrinter to the last ClosePrinter.
#include "paperforms/paper_forms_tool.h"

#include "paperforms/form_table.h"
#include "platform/text.h"

namespace paperforms {

namespace {
constexpr char kPrinterMissing[] = "仮想プリンタが見つかりません。";
constexpr char kCaption[] = "Formalto.exe";
} // namespace

void runPaperFormsTool(platform::Spooler& spooler, platform::UserInterface& ui, std::string& report) {
    // The first handle stays open until the end of the run; the report and the default paper open
    // the printer again for themselves.
    const platform::ScopedPrinter printer = platform::openPrinter(spooler, kTargetPrinter);
    if (!printer) {
        ui.MessageBoxA(nullptr, platform::ansi(kPrinterMissing).c_str(), kCaption, MB_OK);
        return;
    }
    addPaperForms(spooler, printer.get());
    report += paperReport(spooler);
    makeA4DefaultPaper(spooler);
}

void addPaperForms(platform::Spooler& spooler, HANDLE printer) {
    for (const PaperForm& form : kPaperForms) {
        const std::string name = platform::ansi(form.name);
        FORM_INFO_1A record = userFormRecord(name, form);
        // An existing form makes AddForm fail; it stays as it is and the next form follows.
        (void)spooler.AddFormA(printer, 1, reinterpret_cast<LPBYTE>(&record));
    }
}

} // namespace paperforms
