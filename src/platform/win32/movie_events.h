#pragma once

#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <string>

#include "platform/application.h"
#include "platform/win32/dispatch_by_id.h"

namespace guide::win32 {

// The movie control's events interface.
inline constexpr IID DIID_MovieEvents = {
    0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// The movie's fscommand (command, argument).
using MovieCommandHandler =
    std::function<void(const std::u16string& command, const std::u16string& args)>;

// The sink connected to the control's events. It forwards the command event to the
// handler and shows, through the application, whatever the handler let escape: the
// control is always told that the event was handled.
class MovieEvents final : public DispatchById {
public:
    MovieEvents(MovieCommandHandler onCommand, Application& application)
        : onCommand_(std::move(onCommand)), application_(application) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override;
    STDMETHODIMP_(ULONG) AddRef() noexcept override;
    STDMETHODIMP_(ULONG) Release() noexcept override;

    STDMETHODIMP Invoke(DISPID member, REFIID iid, LCID, WORD, DISPPARAMS* params, VARIANT*,
                        EXCEPINFO*, UINT*) noexcept override;

private:
    ~MovieEvents() = default;

    HRESULT OnFSCommand(const DISPPARAMS& params) noexcept;

    MovieCommandHandler onCommand_;
    Application& application_;
    ULONG references_ = 1;
};

}  // namespace guide::win32
