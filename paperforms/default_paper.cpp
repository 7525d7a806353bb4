// A4 as the default paper of "Corvallo": its printer-wide device mode through GetPrinter/SetPrinter.
#include "paperforms/form_table.h"
#include "paperforms/paper_forms_tool.h"
#include "platform/default_device_mode.h"

namespace paperforms {

void makeA4DefaultPaper(platform::Spooler& spooler) {
    // Failures are silent, as every step of the tool but the missing printer. The field bits stay as
    // the printer's device mode has them: the tool changes the paper, not which fields count.
    (void)platform::changeDefaultDevMode(spooler, kTargetPrinter, [](DEVMODEA& devMode) {
        platform::setPaperAndForm(devMode, DMPAPER_A4, "A4");
    });
}

} // namespace paperforms
