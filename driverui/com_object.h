// The two steps every object of the plug-in shares: answering QueryInterface for its own
// interface, and handing a freshly made object out through QueryInterface.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <new>

namespace lumo {

// S_OK with a reference for IID_IUnknown or the object's own interface; otherwise E_NOINTERFACE and null.
template <typename Interface>
HRESULT answerQueryInterface(Interface* self, REFIID ownInterface, REFIID asked, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (IsEqualIID(asked, IID_IUnknown) || IsEqualIID(asked, ownInterface)) {
        *object = self;
        self->AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// Makes an Object (reference count 1), asks it for the interface and drops the first reference,
// so that a refused interface frees the object again.
template <typename Object>
HRESULT createAndQuery(REFIID interfaceId, void** object) {
    auto* created = new (std::nothrow) Object;
    if (created == nullptr) {
        return E_OUTOFMEMORY;
    }
    const HRESULT result = created->QueryInterface(interfaceId, object);
    created->Release();
    return result;
}

} // namespace lumo
