#pragma once
// COM on Windows, for the parts that use its components (the imaging component,
// the voice): a thread's COM for as long as a scope lives, and interfaces released
// when they go out of scope.
#include <objbase.h>

namespace sapperon::windows {

// Releases a COM interface when it goes out of scope.
template <typename T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    T** put() { return &pointer_; }
    T* operator->() const { return pointer_; }
    T* get() const { return pointer_; }

private:
    T* pointer_ = nullptr;
};

// COM for the calling thread, for as long as it lives.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }

private:
    HRESULT result_;
};

}  // namespace sapperon::windows
