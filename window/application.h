// The settings window's application object: one instance per logon, then the main dialog.
#pragma once

#include <windows.h>

#include "platform/system.h"
#include "window/window_services.h"

namespace window {

inline constexpr char kWindowMutexName[] = "Tandora3";

class CTndMain_UIApp {
public:
    explicit CTndMain_UIApp(WindowServices services) : services_(std::move(services)) {}

    // Runs the main dialog unless another instance runs already; always false (the program then ends).
    BOOL InitInstance();

private:
    WindowServices services_;
    // Held until the process ends, so that later starts see it.
    platform::ScopedSystemHandle instanceMutex_;
};

} // namespace window
