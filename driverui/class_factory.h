// COemCF, the class factory of COemUI2 that DllGetClassObject hands out.
#pragma once

#include <windows.h>
#include <unknwn.h>

class COemCF : public IClassFactory {
public:
    COemCF();
    COemCF(const COemCF&) = delete;
    COemCF& operator=(const COemCF&) = delete;
    virtual ~COemCF();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    volatile LONG references_ = 1;
};

namespace lumo {

// What DllGetClassObject answers: a COemCF for CLSID_OEMUI asked for one of its interfaces.
[[nodiscard]] HRESULT getClassObject(REFCLSID classId, REFIID interfaceId, void** object);

} // namespace lumo
