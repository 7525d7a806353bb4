// Move-only holders that close a handle on every path; each names its invalid value and its closer.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <utility>

namespace platform {

// Traits: `using Value`, `static Value invalid()`, `void close(Value)` (may carry state).
template <typename Traits>
class Scoped {
public:
    using Value = typename Traits::Value;

    Scoped() = default;
    explicit Scoped(Value value, Traits traits = Traits{}) : value_(value), traits_(std::move(traits)) {}
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
    Scoped(Scoped&& other) noexcept : value_(other.release()), traits_(std::move(other.traits_)) {}
    Scoped& operator=(Scoped&& other) noexcept {
        if (this != &other) {
            reset(other.release());
            traits_ = std::move(other.traits_);
        }
        return *this;
    }
    ~Scoped() { reset(); }

    [[nodiscard]] Value get() const { return value_; }
    [[nodiscard]] bool valid() const { return value_ != Traits::invalid(); }
    explicit operator bool() const { return valid(); }

    // Gives up ownership without closing.
    [[nodiscard]] Value release() { return std::exchange(value_, Traits::invalid()); }

    void reset(Value value = Traits::invalid()) {
        Value old = std::exchange(value_, value);
        if (old != Traits::invalid()) {
            traits_.close(old);
        }
    }

    // For the out-parameter style of Win32 (closes what was held first).
    Value* receive() {
        reset();
        return &value_;
    }

private:
    Value value_ = Traits::invalid();
    [[no_unique_address]] Traits traits_{};
};

struct KernelHandleTraits {
    using Value = HANDLE;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::CloseHandle(value); }
};

struct FileHandleTraits {
    using Value = HANDLE;
    static Value invalid() { return INVALID_HANDLE_VALUE; }
    void close(Value value) const { ::CloseHandle(value); }
};

struct FindHandleTraits {
    using Value = HANDLE;
    static Value invalid() { return INVALID_HANDLE_VALUE; }
    void close(Value value) const { ::FindClose(value); }
};

struct RegistryKeyTraits {
    using Value = HKEY;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::RegCloseKey(value); }
};

struct LibraryTraits {
    using Value = HMODULE;
    static Value invalid() { return nullptr; }
    void close(Value value) const { ::FreeLibrary(value); }
};

struct CrtFileTraits {
    using Value = FILE*;
    static Value invalid() { return nullptr; }
    void close(Value value) const { std::fclose(value); }
};

// Processes, threads, events and mutexes opened directly (not through a seam double).
using ScopedHandle = Scoped<KernelHandleTraits>;
using ScopedFile = Scoped<FileHandleTraits>;
using ScopedFind = Scoped<FindHandleTraits>;
using ScopedRegKey = Scoped<RegistryKeyTraits>;
using ScopedLibrary = Scoped<LibraryTraits>;
using ScopedCrtFile = Scoped<CrtFileTraits>;

} // namespace platform
