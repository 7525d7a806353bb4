// Module-wide state of the loaded plug-in: its instance handle and the counts that decide unloading.
#include "driverui/module_state.h"

namespace lumo {
namespace {

HINSTANCE module = nullptr;
// LONG for the Interlocked functions; the printing system may call from several threads.
volatile LONG objectCount = 0;
volatile LONG lockCount = 0;
volatile LONG factoryCount = 0;

} // namespace

HINSTANCE moduleHandle() {
    return module;
}

void setModuleHandle(HINSTANCE instance) {
    module = instance;
}

void objectCreated() {
    ::InterlockedIncrement(&objectCount);
}

void objectDestroyed() {
    ::InterlockedDecrement(&objectCount);
}

void lockServer(bool lock) {
    if (lock) {
        ::InterlockedIncrement(&lockCount);
    } else {
        ::InterlockedDecrement(&lockCount);
    }
}

bool moduleInUse() {
    return ::InterlockedCompareExchange(&objectCount, 0, 0) != 0 ||
           ::InterlockedCompareExchange(&lockCount, 0, 0) != 0;
}

void factoryCreated() {
    ::InterlockedIncrement(&factoryCount);
}

void factoryDestroyed() {
    ::InterlockedDecrement(&factoryCount);
}

LONG liveFactories() {
    return ::InterlockedCompareExchange(&factoryCount, 0, 0);
}

} // namespace lumo
