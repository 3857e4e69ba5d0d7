/*
 * Writes a small type library to the temporary folder, then loads it back with registration. Each
 * step runs only if the one before succeeded, so the first failing HRESULT is what the caller
 * gets, and no interface pointer is used before it has been obtained.
 */
#include "word_typelib.h"

#include <oaidl.h>
#include <oleauto.h>
#include <wrl/client.h>

#include <string>

#include "word_objects.h"

namespace word {
namespace {

using Microsoft::WRL::ComPtr;

// The stand-in's own library id.
constexpr GUID kLibraryId = {
    0x5A1F3C2E, 0x7B4D, 0x4E6A, {0x9C, 0x1B, 0x2D, 0x8E, 0x0F, 0x4A, 0x6B, 0x73}};

#ifdef _WIN64
constexpr SYSKIND kSystem = SYS_WIN64;
#else
constexpr SYSKIND kSystem = SYS_WIN32;
#endif

// Adds one interface with no members of its own, only its id and IDispatch as its base.
HRESULT AddDispatchInterface(ICreateTypeLib2& library, ITypeInfo& dispatch, const wchar_t* name,
                             REFIID id) {
    ComPtr<ICreateTypeInfo> info;
    HRESULT hr = library.CreateTypeInfo(const_cast<LPOLESTR>(name), TKIND_DISPATCH, &info);
    if (SUCCEEDED(hr)) hr = info->SetGuid(id);
    HREFTYPE base = 0;
    // A base from another library must first be imported; the handle this yields is valid only
    // within `info`.
    if (SUCCEEDED(hr)) hr = info->AddRefTypeInfo(&dispatch, &base);
    if (SUCCEEDED(hr)) hr = info->AddImplType(0, base);
    if (SUCCEEDED(hr)) hr = info->LayOut();
    return hr;
}

}  // namespace

HRESULT RegisterInterfaces() {
    wchar_t folder[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder)) return HRESULT_FROM_WIN32(GetLastError());
    // The path from GetTempPathW already ends in a backslash. Registration records this path, so
    // the file has to stay there afterwards.
    std::wstring path = std::wstring(folder) + L"word-standin.tlb";

    ComPtr<ITypeLib> standard;
    // IDispatch's own description comes from the standard OLE library, version 2.0.
    HRESULT hr = LoadRegTypeLib(IID_StdOle, 2, 0, LOCALE_NEUTRAL, &standard);
    ComPtr<ITypeInfo> dispatch;
    if (SUCCEEDED(hr)) hr = standard->GetTypeInfoOfGuid(IID_IDispatch, &dispatch);

    ComPtr<ICreateTypeLib2> library;
    if (SUCCEEDED(hr)) hr = CreateTypeLib2(kSystem, path.c_str(), &library);
    if (SUCCEEDED(hr)) hr = library->SetGuid(kLibraryId);
    if (SUCCEEDED(hr)) hr = library->SetName(const_cast<LPOLESTR>(L"WordStandIn"));
    if (SUCCEEDED(hr)) hr = library->SetVersion(1, 0);
    if (SUCCEEDED(hr)) hr = library->SetLcid(LOCALE_NEUTRAL);
    if (SUCCEEDED(hr)) hr = AddDispatchInterface(*library.Get(), *dispatch.Get(), L"_Application", kApplicationInterface);
    if (SUCCEEDED(hr)) hr = AddDispatchInterface(*library.Get(), *dispatch.Get(), L"Range", kRangeInterface);
    // The file must be on disk before LoadTypeLibEx can read and register it.
    if (SUCCEEDED(hr)) hr = library->SaveAllChanges();

    ComPtr<ITypeLib> saved;
    if (SUCCEEDED(hr)) hr = LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, &saved);
    return hr;
}

}  // namespace word
