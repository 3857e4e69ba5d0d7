#include "platform/win32/automation_dispatch.h"

#include <wrl/client.h>

#include <vector>

#include "platform/exception.h"
#include "platform/win32/com_error.h"
#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"

namespace guide::win32 {
namespace {

using Microsoft::WRL::ComPtr;

std::unique_ptr<AutomationObject> DispatchObject(ComPtr<IDispatch> object);

UniqueVariant ToVariant(const AutomationValue& value) {
    if (const auto* text = std::get_if<std::u16string>(&value)) {
        return UniqueVariant(UniqueBstr(ToWide(*text)));
    }
    if (const auto* flag = std::get_if<bool>(&value)) return UniqueVariant(*flag);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return UniqueVariant(static_cast<LONG>(*number));
    }
    // How COM marks an optional parameter as not given.
    UniqueVariant omitted;
    VARIANT* slot = omitted.Receive();
    slot->vt = VT_ERROR;
    slot->scode = DISP_E_PARAMNOTFOUND;
    return omitted;
}

// A result as the core sees it: objects as objects, the plain types as values.
AutomationResult FromVariant(UniqueVariant& result) {
    VARIANT& value = *result.Ref();
    switch (value.vt) {
    case VT_EMPTY:
        return AutomationValue{};
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        ComPtr<IDispatch> object;
        if (value.punkVal) value.punkVal->QueryInterface(IID_PPV_ARGS(&object));
        if (!object) return AutomationValue{};
        return DispatchObject(std::move(object));
    }
    case VT_BOOL:
        return AutomationValue{value.boolVal != VARIANT_FALSE};
    case VT_BSTR:
        return AutomationValue{FromBstr(value.bstrVal)};
    default: {
        // Integers of any width; anything that cannot be one fails with the system's text.
        UniqueVariant number;
        const HRESULT hr = VariantChangeType(number.Receive(), &value, 0, VT_I4);
        if (FAILED(hr)) throw Exception(SystemErrorText(hr));
        return AutomationValue{static_cast<std::int32_t>(number.Get().lVal)};
    }
    }
}

class Dispatch final : public AutomationObject {
public:
    explicit Dispatch(ComPtr<IDispatch> object) : object_(std::move(object)) {}

    AutomationResult Get(std::u16string_view property) override {
        return Invoke(property, DISPATCH_PROPERTYGET, {});
    }

    // A property takes its plain type, by value, as the one named argument.
    void Put(std::u16string_view property, const AutomationValue& value) override {
        UniqueVariant owned = ToVariant(value);
        Invoke(property, DISPATCH_PROPERTYPUT, {owned.AsInput()});
    }

    // Every argument of the methods called here is optional, so each goes as a reference to
    // a variant, omitted ones included.
    AutomationResult Call(std::u16string_view method,
                          const std::vector<AutomationValue>& arguments) override {
        std::vector<UniqueVariant> owned;
        owned.reserve(arguments.size());
        for (const AutomationValue& argument : arguments) owned.push_back(ToVariant(argument));
        std::vector<VARIANT> passed;
        for (UniqueVariant& value : owned) {
            VARIANT reference;
            VariantInit(&reference);
            reference.vt = VT_VARIANT | VT_BYREF;
            reference.pvarVal = value.Ref();
            passed.push_back(reference);
        }
        return Invoke(method, DISPATCH_METHOD, std::move(passed));
    }

    std::unique_ptr<AutomationObject> Query(std::u16string_view interfaceId) override {
        return QueryDispatchObject(*object_.Get(), interfaceId);
    }

private:
    DISPID MemberId(std::u16string_view name) {
        std::wstring wide = ToWide(name);
        LPOLESTR names[] = {wide.data()};
        DISPID id = DISPID_UNKNOWN;
        CallOrThrow(
            [&] { return object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id); });
        return id;
    }

    // `arguments` in the order of the member's parameter list; IDispatch takes them last
    // first. The variants are borrowed: their owners stay with the caller.
    AutomationResult Invoke(std::u16string_view member, WORD flags, std::vector<VARIANT> arguments) {
        const DISPID id = MemberId(member);
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        const bool put = flags == DISPATCH_PROPERTYPUT;
        if (put) {
            parameters.rgdispidNamedArgs = &putId;
            parameters.cNamedArgs = 1;
        }
        UniqueVariant result;
        EXCEPINFO exception{};
        UINT argumentError = 0;
        ClearErrorInfo();
        const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                           put ? nullptr : result.Receive(), &exception,
                                           &argumentError);
        if (FAILED(hr)) throw Exception(DispatchErrorText(hr, exception));
        return FromVariant(result);
    }

    ComPtr<IDispatch> object_;
};

std::unique_ptr<AutomationObject> DispatchObject(ComPtr<IDispatch> object) {
    return std::make_unique<Dispatch>(std::move(object));
}

}  // namespace

std::unique_ptr<AutomationObject> QueryDispatchObject(IUnknown& object,
                                                      std::u16string_view interfaceId) {
    IID id{};
    void* found = nullptr;
    if (FAILED(IIDFromString(ToWide(interfaceId).c_str(), &id)) ||
        FAILED(object.QueryInterface(id, &found)) || !found) {
        throw Exception(u"Interface not supported");
    }
    // A dispatch or dual interface begins with IDispatch's methods.
    ComPtr<IDispatch> dispatch;
    dispatch.Attach(static_cast<IDispatch*>(found));
    return DispatchObject(std::move(dispatch));
}

}  // namespace guide::win32
