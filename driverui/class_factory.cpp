// COemCF, the class factory of COemUI2, and the class lookup of DllGetClassObject.
#include "driverui/class_factory.h"

#include "driverui/com_object.h"
#include "driverui/module_state.h"
#include "driverui/oem_guids.h"
#include "driverui/oem_ui.h"

// Each factory is counted in the module state from construction to destruction.
COemCF::COemCF() {
    lumo::factoryCreated();
}

COemCF::~COemCF() {
    lumo::factoryDestroyed();
}

HRESULT STDMETHODCALLTYPE COemCF::QueryInterface(REFIID interfaceId, void** object) {
    return lumo::answerQueryInterface<IClassFactory>(this, IID_IClassFactory, interfaceId, object);
}

ULONG STDMETHODCALLTYPE COemCF::AddRef() {
    // The count changes atomically, so AddRef and Release may come from different threads.
    return ULONG(::InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE COemCF::Release() {
    const LONG count = ::InterlockedDecrement(&references_);
    // references_ starts at 1 for the creator, so the last Release deletes the factory.
    if (count == 0) {
        delete this;
    }
    // count is a local value, so it is still valid after delete this.
    return ULONG(count);
}

HRESULT STDMETHODCALLTYPE COemCF::CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // Aggregation is refused.
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    // Only IUnknown and IPrintOemUI2 are created; any other interface is refused before an object
    // is made.
    if (!IsEqualIID(interfaceId, IID_IUnknown) && !IsEqualIID(interfaceId, lumo::IID_IPrintOemUI2)) {
        return E_NOINTERFACE;
    }
    return lumo::createAndQuery<COemUI2>(interfaceId, object);
}

HRESULT STDMETHODCALLTYPE COemCF::LockServer(BOOL lock) {
    lumo::lockServer(lock != FALSE);
    return S_OK;
}

namespace lumo {

// *object is cleared first, so any failure leaves it null.
HRESULT getClassObject(REFCLSID classId, REFIID interfaceId, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // Only CLSID_OEMUI is served.
    if (!IsEqualCLSID(classId, CLSID_OEMUI)) {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return createAndQuery<COemCF>(interfaceId, object);
}

} // namespace lumo
