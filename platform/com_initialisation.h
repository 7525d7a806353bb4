// COM on the calling thread for as long as the holder lives (the shell's folder browser needs it).
#pragma once

#include <objbase.h>

namespace platform {

class ScopedComInitialisation {
public:
    ScopedComInitialisation() : result_(::CoInitialize(nullptr)) {}
    ScopedComInitialisation(const ScopedComInitialisation&) = delete;
    ScopedComInitialisation& operator=(const ScopedComInitialisation&) = delete;
    // Every successful CoInitialize (S_FALSE included, when COM was there already) needs its own
    // CoUninitialize; a failed one must not get one.
    ~ScopedComInitialisation() {
        if (SUCCEEDED(result_)) {
            ::CoUninitialize();
        }
    }

private:
    HRESULT result_;
};

} // namespace platform
