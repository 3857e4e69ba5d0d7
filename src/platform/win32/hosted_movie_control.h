#pragma once

#include <windows.h>
#include <ole2.h>
#include <wrl/client.h>

#include <cstdint>
#include <vector>

#include "platform/application.h"
#include "platform/movie_control.h"
#include "platform/win32/owners.h"

namespace guide::win32 {

// The control's object, closed and cut from its site when the owner goes.
class ClosedOleObject {
public:
    ClosedOleObject() = default;
    ~ClosedOleObject();
    ClosedOleObject(const ClosedOleObject&) = delete;
    ClosedOleObject& operator=(const ClosedOleObject&) = delete;

    Microsoft::WRL::ComPtr<IOleObject>& Get() noexcept { return object_; }

private:
    Microsoft::WRL::ComPtr<IOleObject> object_;
};

// The movie player control, hosted in place in a window's client area.
class HostedMovieControl final : public MovieControl {
public:
    // Creates the control, hands it its persisted block, activates it in place and
    // connects the command event. Throws EControlCreateError on failure.
    HostedMovieControl(HWND window, const std::vector<std::uint8_t>& controlData,
                       TShockwaveFlashFSCommand onFSCommand, Application& application);

    void SetMovie(const std::u16string& path) override;
    std::int32_t TotalFrames() override;
    void SetBackgroundColor(std::int32_t colour) override;
    void SetMenu(bool enabled) override;
    void SetScale(const std::u16string& mode) override;

    // Keeps the control filling the given area of its window.
    void Resize(const RECT& area) noexcept;
    // Gives the keyboard to the control's own window, where it has one.
    void Focus() noexcept;

private:
    void LoadControlData(const std::vector<std::uint8_t>& controlData);
    void Connect(TShockwaveFlashFSCommand onFSCommand, Application& application);
    void Put(DISPID property, UniqueVariant value);
    UniqueVariant Get(DISPID property);
    void Invoke(DISPID member, WORD flags, DISPPARAMS& params, VARIANT* result);

    // Declared so that the control is disconnected before it is deactivated and closed.
    ClosedOleObject object_;
    Microsoft::WRL::ComPtr<IOleInPlaceObject> inPlace_;
    Microsoft::WRL::ComPtr<IDispatch> dispatch_;
    AdviseCookie connection_;
};

}  // namespace guide::win32
