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

class MovieSite;

// The control's object and its site, torn down in the standard order when the owner goes:
// deactivated in place, closed, cut from its site; then the site lets go of the control.
class OleEmbedding {
public:
    OleEmbedding();
    ~OleEmbedding();
    OleEmbedding(const OleEmbedding&) = delete;
    OleEmbedding& operator=(const OleEmbedding&) = delete;

    Microsoft::WRL::ComPtr<IOleObject>& Object() noexcept { return object_; }
    Microsoft::WRL::ComPtr<MovieSite>& Site() noexcept { return site_; }

private:
    Microsoft::WRL::ComPtr<IOleObject> object_;
    Microsoft::WRL::ComPtr<MovieSite> site_;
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
    // Makes the control UI-active and gives the keyboard to its own window, where it has one.
    void Focus() noexcept;
    // Offers a keyboard message to the control first: true when it has taken it.
    bool OfferKey(MSG& message) noexcept;
    // Tells the control that its frame window was activated or deactivated.
    void FrameActivated(bool active) noexcept;

private:
    void LoadControlData(const std::vector<std::uint8_t>& controlData);
    void Connect(TShockwaveFlashFSCommand onFSCommand, Application& application);
    void Put(DISPID property, UniqueVariant value);
    UniqueVariant Get(DISPID property);
    void Invoke(DISPID member, WORD flags, DISPPARAMS& params, VARIANT* result);

    HWND window_;
    // Declared so that the control is disconnected before it is deactivated and closed.
    OleEmbedding embedding_;
    Microsoft::WRL::ComPtr<IOleInPlaceObject> inPlace_;
    Microsoft::WRL::ComPtr<IDispatch> dispatch_;
    AdviseCookie connection_;
};

}  // namespace guide::win32
