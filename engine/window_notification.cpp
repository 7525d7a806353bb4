// Telling the settings window that the number of waiting jobs changed.
#include "engine/window_notification.h"

#include "settings/hand_off.h"

namespace engine {

void NotifySettingsWindow(EngineContext& context) {
    const std::string title = platform::pick(settings::kSettingsWindowTitle, context.language);
    const HWND window = context.ui.FindWindowA(nullptr, title.c_str());
    // Calls on a missing window would have no effect; skipping them sends nothing to a null handle.
    if (window == nullptr) {
        return;
    }
    context.ui.ShowWindow(window, SW_SHOWNA);
    context.ui.BringWindowToTop(window);
    context.ui.SetForegroundWindow(window);
    context.ui.FlashWindow(window, TRUE);
    context.ui.SendMessageA(window, settings::WM_JOBCOUNT, 0, 0);
}

} // namespace engine
