// COM entry of the driver UI plug-in Ovelle.dll: the module handle, the class factory export and
// the unload check.
#include <windows.h>
#include <objbase.h>

#include "driverui/class_factory.h"
#include "driverui/module_state.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        lumo::setModuleHandle(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** object) {
    return lumo::getClassObject(classId, interfaceId, object);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return lumo::moduleInUse() ? S_FALSE : S_OK;
}
