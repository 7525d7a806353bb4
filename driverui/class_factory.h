// COemCF, the class factory of COemUI2 that DllGetClassObject hands out.
#pragma once

#include <windows.h>
#include <unknwn.h>

class COemCF : public IClassFactory {
public:
    COemCF() = default;
    COemCF(const COemCF&) = delete;
    COemCF& operator=(const COemCF&) = delete;
    virtual ~COemCF() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID interfaceId, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    volatile LONG references_ = 1;
};
