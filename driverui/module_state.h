// Module-wide state of the loaded plug-in: its instance handle and the counts that decide unloading.
#pragma once

#include <windows.h>

namespace lumo {

// The plug-in's own module: every dialog template and bitmap is loaded from it.
[[nodiscard]] HINSTANCE moduleHandle();
void setModuleHandle(HINSTANCE module);

// Living COemUI2 objects and LockServer(TRUE) calls not yet undone, changed with interlocked operations.
void objectCreated();
void objectDestroyed();
void lockServer(bool lock);
[[nodiscard]] bool moduleInUse();

// Living COemCF factories. They keep no module alive (the unload check ignores them); the count
// shows that a factory handed out nowhere is freed again.
void factoryCreated();
void factoryDestroyed();
[[nodiscard]] LONG liveFactories();

} // namespace lumo
