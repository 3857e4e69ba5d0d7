/*
 * Acquires what the owner classes release: apartments, BSTRs and VARIANT contents. A failing
 * apartment or string constructor throws, so its destructor does not run and nothing is released
 * twice.
 */
#include "platform/win32/owners.h"

#include <ole2.h>

#include "platform/win32/com_error.h"

namespace guide::win32 {

OleApartment::OleApartment() { ThrowIfFailed(OleInitialize(nullptr)); }

OleApartment::~OleApartment() { OleUninitialize(); }

ComApartment::ComApartment() {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A thread already in the multithreaded apartment can use the parser from there.
    if (result == RPC_E_CHANGED_MODE) return;
    ThrowIfFailed(result);
    // Set only after success, so the destructor balances exactly the calls that counted, including
    // one that found the apartment already there.
    joined_ = true;
}

ComApartment::~ComApartment() {
    if (joined_) CoUninitialize();
}

UniqueBstr::UniqueBstr(std::wstring_view text)
    : bstr_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
    if (!bstr_) throw Exception(SystemErrorText(E_OUTOFMEMORY));
}

UniqueVariant::UniqueVariant(UniqueBstr text) noexcept {
    VariantInit(&variant_);
    variant_.vt = VT_BSTR;
    // Ownership moves into the variant, whose VariantClear frees the string.
    variant_.bstrVal = text.Release();
}

UniqueVariant::UniqueVariant(bool value) noexcept {
    VariantInit(&variant_);
    variant_.vt = VT_BOOL;
    variant_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

UniqueVariant::UniqueVariant(LONG value) noexcept {
    VariantInit(&variant_);
    variant_.vt = VT_I4;
    variant_.lVal = value;
}

UniqueVariant::UniqueVariant(IUnknown* object) noexcept {
    VariantInit(&variant_);
    variant_.vt = VT_UNKNOWN;
    variant_.punkVal = object;
    // Balanced by the Release in VariantClear.
    if (object) object->AddRef();
}

}  // namespace guide::win32
