#pragma once

// The base of the stand-in's automation objects: IUnknown with a reference count, IDispatch
// by a table of member names, and arguments read in the order of the parameter list.

#include <windows.h>
#include <oaidl.h>

#include <string>
#include <vector>

namespace word {

// One argument as it arrived: by reference or by value, and what it held.
struct Argument {
    enum class Kind { Omitted, Text, Boolean, Integer, Other } kind = Kind::Omitted;
    bool byReference = false;
    std::wstring text;
    bool flag = false;
    long number = 0;
};

// "&" for a reference, then <omitted>, "text", true/false or the number.
std::string ArgumentText(const Argument& argument);

// How a member was reached.
enum class Access { Get, Put, Call };

class Dispatch : public IDispatch {
public:
    Dispatch(const wchar_t* role, std::vector<const wchar_t*> members, const IID* ownInterface);
    virtual ~Dispatch() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                        VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

protected:
    // The member's work; `arguments` in parameter-list order (for Put: the value alone).
    // Returns S_OK, or DISP_E_EXCEPTION having filled `exception`.
    virtual HRESULT Member(const std::wstring& name, Access access,
                           const std::vector<Argument>& arguments, VARIANT* result,
                           EXCEPINFO* exception) = 0;

    // What a call looks like in the log: "Role.Member", "Role.Member = value" or
    // "Role.Member(arguments)".
    std::string CallText(const std::wstring& name, Access access,
                         const std::vector<Argument>& arguments) const;

    // Fails the call the way a server reports an exception.
    static HRESULT Fail(EXCEPINFO* exception, const std::wstring& description, HRESULT code);

private:
    std::wstring role_;
    std::vector<const wchar_t*> members_;  // DISPID n is members_[n - 1]
    const IID* ownInterface_;
    LONG references_ = 1;
};

void ReturnObject(VARIANT* result, IDispatch* object);  // takes over the reference
void ReturnBoolean(VARIANT* result, bool value);
void ReturnInteger(VARIANT* result, long value);
void ReturnText(VARIANT* result, const std::wstring& value);

}  // namespace word
