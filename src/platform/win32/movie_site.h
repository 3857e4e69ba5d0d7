#pragma once

#include <windows.h>
#include <ole2.h>
#include <wrl/client.h>

#include "platform/win32/dispatch_by_id.h"

namespace guide::win32 {

// The container side of the movie control: its client site, its in-place site and frame
// (one window, no menus, no toolbars) and the ambient properties it asks for. It keeps the
// object the control makes active, which sees the keyboard first and hears of the frame's
// activation.
class MovieSite final : public IOleClientSite,
                        public IOleInPlaceSite,
                        public IOleInPlaceFrame,
                        public DispatchById {
public:
    explicit MovieSite(HWND window) noexcept : window_(window) {}

    // The control's in-place object, held without a reference (the control holds the site),
    // for keeping it in place; null once the control goes.
    void SetPlacedObject(IOleInPlaceObject* placed) noexcept { placed_ = placed; }

    // Offers a keyboard message to the active object: true when it has taken it, and the
    // message is then neither translated nor dispatched.
    bool OfferKey(MSG& message) noexcept;
    // Tells the active object that the frame window was activated or deactivated.
    void FrameActivated(bool active) noexcept;
    // Lets go of the active object and the in-place object; the control is going.
    void Forget() noexcept;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) noexcept override;
    STDMETHODIMP_(ULONG) AddRef() noexcept override;
    STDMETHODIMP_(ULONG) Release() noexcept override;

    // IOleClientSite
    STDMETHODIMP SaveObject() noexcept override;
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) noexcept override;
    STDMETHODIMP GetContainer(IOleContainer** container) noexcept override;
    STDMETHODIMP ShowObject() noexcept override;
    STDMETHODIMP OnShowWindow(BOOL) noexcept override;
    STDMETHODIMP RequestNewObjectLayout() noexcept override;

    // IOleWindow, shared by the site and the frame
    STDMETHODIMP GetWindow(HWND* window) noexcept override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) noexcept override;

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() noexcept override;
    STDMETHODIMP OnInPlaceActivate() noexcept override;
    STDMETHODIMP OnUIActivate() noexcept override;
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  RECT* position, RECT* clip,
                                  OLEINPLACEFRAMEINFO* frameInfo) noexcept override;
    STDMETHODIMP Scroll(SIZE) noexcept override;
    STDMETHODIMP OnUIDeactivate(BOOL) noexcept override;
    STDMETHODIMP OnInPlaceDeactivate() noexcept override;
    STDMETHODIMP DiscardUndoState() noexcept override;
    STDMETHODIMP DeactivateAndUndo() noexcept override;
    STDMETHODIMP OnPosRectChange(const RECT* position) noexcept override;

    // IOleInPlaceUIWindow, IOleInPlaceFrame
    STDMETHODIMP GetBorder(RECT*) noexcept override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) noexcept override;
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS widths) noexcept override;
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) noexcept override;
    STDMETHODIMP InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) noexcept override;
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) noexcept override;
    STDMETHODIMP RemoveMenus(HMENU) noexcept override;
    STDMETHODIMP SetStatusText(LPCOLESTR) noexcept override;
    STDMETHODIMP EnableModeless(BOOL) noexcept override;
    STDMETHODIMP TranslateAccelerator(MSG*, WORD) noexcept override;

    // IDispatch: the ambient properties
    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                        EXCEPINFO*, UINT*) noexcept override;

private:
    ~MovieSite() = default;

    HWND window_;
    IOleInPlaceObject* placed_ = nullptr;
    Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> activeObject_;
    ULONG references_ = 1;
};

}  // namespace guide::win32
