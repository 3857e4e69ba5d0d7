#pragma once

#include <windows.h>
#include <oaidl.h>

namespace guide::win32 {

// The callbacks the movie control calls by dispatch id alone: they describe no type and
// know no member names.
class DispatchById : public IDispatch {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) noexcept override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) noexcept override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) noexcept override {
        return DISP_E_UNKNOWNNAME;
    }

protected:
    ~DispatchById() = default;
};

}  // namespace guide::win32
