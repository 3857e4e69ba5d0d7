#pragma once

#include <windows.h>
#include <ocidl.h>
#include <wrl/client.h>

#include <string_view>
#include <utility>

namespace guide::win32 {

// One move-only owner per Win32/COM resource; COM interface pointers use ComPtr.

// The GUI thread's single-threaded apartment with OLE, which an ActiveX control needs.
class OleApartment {
public:
    OleApartment();
    ~OleApartment();
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;
};

// A plain COM apartment for objects that need no OLE (the XML parser). Joining a thread
// that already has one is counted and undone in turn.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool joined_ = false;
};

class UniqueBstr {
public:
    UniqueBstr() = default;
    explicit UniqueBstr(std::wstring_view text);
    ~UniqueBstr() { SysFreeString(bstr_); }
    UniqueBstr(UniqueBstr&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}
    UniqueBstr& operator=(UniqueBstr&& other) noexcept {
        std::swap(bstr_, other.bstr_);
        return *this;
    }

    BSTR Get() const noexcept { return bstr_; }
    // For an out parameter: frees what is held and lends the slot.
    BSTR* Receive() noexcept {
        SysFreeString(std::exchange(bstr_, nullptr));
        return &bstr_;
    }
    // Hands ownership over, e.g. to a VARIANT.
    BSTR Release() noexcept { return std::exchange(bstr_, nullptr); }

private:
    BSTR bstr_ = nullptr;
};

class UniqueVariant {
public:
    UniqueVariant() noexcept { VariantInit(&variant_); }
    explicit UniqueVariant(UniqueBstr text) noexcept;
    explicit UniqueVariant(bool value) noexcept;
    explicit UniqueVariant(LONG value) noexcept;
    // Holds a reference of its own to the object.
    explicit UniqueVariant(IUnknown* object) noexcept;
    ~UniqueVariant() { VariantClear(&variant_); }
    UniqueVariant(UniqueVariant&& other) noexcept : variant_(other.variant_) {
        VariantInit(&other.variant_);
    }
    UniqueVariant& operator=(UniqueVariant&& other) noexcept {
        std::swap(variant_, other.variant_);
        return *this;
    }

    const VARIANT& Get() const noexcept { return variant_; }
    // A VARIANT passed by value into a call that only reads it.
    VARIANT AsInput() const noexcept { return variant_; }
    // A VARIANT passed by reference: the callee may change it, the owner frees what it holds.
    VARIANT* Ref() noexcept { return &variant_; }
    VARIANT* Receive() noexcept {
        VariantClear(&variant_);
        return &variant_;
    }

private:
    VARIANT variant_;
};

class UniqueHkey {
public:
    explicit UniqueHkey(HKEY key) noexcept : key_(key) {}
    ~UniqueHkey() {
        if (key_) RegCloseKey(key_);
    }
    UniqueHkey(UniqueHkey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
    UniqueHkey& operator=(UniqueHkey&& other) noexcept {
        std::swap(key_, other.key_);
        return *this;
    }

private:
    HKEY key_;
};

class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle) noexcept : handle_(handle) {}
    ~UniqueHandle() {
        if (Valid()) CloseHandle(handle_);
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    bool Valid() const noexcept { return handle_ && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const noexcept { return handle_; }

private:
    HANDLE handle_;
};

// A window destroyed with its owner object.
class UniqueWindow {
public:
    explicit UniqueWindow(HWND window = nullptr) noexcept : window_(window) {}
    ~UniqueWindow() {
        if (window_) DestroyWindow(window_);
    }
    UniqueWindow(UniqueWindow&& other) noexcept : window_(std::exchange(other.window_, nullptr)) {}
    UniqueWindow& operator=(UniqueWindow&& other) noexcept {
        std::swap(window_, other.window_);
        return *this;
    }

    HWND Get() const noexcept { return window_; }

private:
    HWND window_;
};

// An event sink's connection to a source; disconnected when the owner goes.
class AdviseCookie {
public:
    AdviseCookie() = default;
    AdviseCookie(Microsoft::WRL::ComPtr<IConnectionPoint> point, DWORD cookie) noexcept
        : point_(std::move(point)), cookie_(cookie) {}
    ~AdviseCookie() { Reset(); }
    // Swapped rather than moved: MinGW's ComPtr copies on move assignment, and the
    // source would then disconnect the sink as it goes.
    AdviseCookie(AdviseCookie&& other) noexcept : cookie_(std::exchange(other.cookie_, 0)) {
        point_.Swap(other.point_);
    }
    AdviseCookie& operator=(AdviseCookie&& other) noexcept {
        Reset();
        point_.Swap(other.point_);
        cookie_ = std::exchange(other.cookie_, 0);
        return *this;
    }

    void Reset() noexcept {
        if (point_) point_->Unadvise(cookie_);
        point_.Reset();
        cookie_ = 0;
    }

private:
    Microsoft::WRL::ComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

}  // namespace guide::win32
