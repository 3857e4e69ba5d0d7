/*
 * Answers the movie control as its OLE container, with one window serving as both site and frame.
 * The control gets the interfaces through QueryInterface, learns its frame and rectangle from
 * GetWindowContext, and registers its active object through SetActiveObject. OfferKey and
 * FrameActivated then pass keys and activation on to that object. Requests for menus, toolbars,
 * scrolling or saving are refused or accepted without effect. Forget has to run before the control
 * goes, because the in-place pointer is not counted.
 */
#include "platform/win32/movie_site.h"

#include <olectl.h>

namespace guide::win32 {

// The class inherits IUnknown along several paths, so each answer casts to one chosen base.
// IUnknown must always yield the same pointer, as COM compares it to tell objects apart.
// IOleWindow is a base of both site and frame and is answered through the site.
STDMETHODIMP MovieSite::QueryInterface(REFIID iid, void** object) noexcept {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *object = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
        *object = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
        *object = static_cast<IOleInPlaceFrame*>(this);
    } else if (iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) MovieSite::AddRef() noexcept { return ++references_; }

STDMETHODIMP_(ULONG) MovieSite::Release() noexcept {
    const ULONG left = --references_;
    // The count starts at 1 for the creator, so the object goes with the last Release, and no
    // member may be touched after this line.
    if (left == 0) delete this;
    return left;
}

// The control's state is its persisted block, owned by the program: nothing is saved.
STDMETHODIMP MovieSite::SaveObject() noexcept { return E_NOTIMPL; }

STDMETHODIMP MovieSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) noexcept {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP MovieSite::GetContainer(IOleContainer** container) noexcept {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP MovieSite::ShowObject() noexcept { return S_OK; }
STDMETHODIMP MovieSite::OnShowWindow(BOOL) noexcept { return S_OK; }
STDMETHODIMP MovieSite::RequestNewObjectLayout() noexcept { return E_NOTIMPL; }

STDMETHODIMP MovieSite::GetWindow(HWND* window) noexcept {
    if (!window) return E_POINTER;
    *window = window_;
    return S_OK;
}

STDMETHODIMP MovieSite::ContextSensitiveHelp(BOOL) noexcept { return E_NOTIMPL; }

STDMETHODIMP MovieSite::CanInPlaceActivate() noexcept { return S_OK; }
STDMETHODIMP MovieSite::OnInPlaceActivate() noexcept { return S_OK; }
STDMETHODIMP MovieSite::OnUIActivate() noexcept { return S_OK; }

// The control fills the window's client area; the window is also the frame.
STDMETHODIMP MovieSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                         RECT* position, RECT* clip,
                                         OLEINPLACEFRAMEINFO* frameInfo) noexcept {
    // Checked before anything is written, so a refused call leaves no counted frame pointer
    // behind.
    if (!frame || !document || !position || !clip || !frameInfo) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The caller receives the frame as a reference of its own and releases it.
    AddRef();
    *document = nullptr;
    GetClientRect(window_, position);
    *clip = *position;
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = window_;
    // The container has no accelerators of its own to offer the control.
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

STDMETHODIMP MovieSite::Scroll(SIZE) noexcept { return E_NOTIMPL; }
STDMETHODIMP MovieSite::OnUIDeactivate(BOOL) noexcept { return S_OK; }
STDMETHODIMP MovieSite::OnInPlaceDeactivate() noexcept { return S_OK; }
STDMETHODIMP MovieSite::DiscardUndoState() noexcept { return S_OK; }
STDMETHODIMP MovieSite::DeactivateAndUndo() noexcept { return S_OK; }

// The control's place is the client area: a control that moves or resizes itself is put
// back there.
STDMETHODIMP MovieSite::OnPosRectChange(const RECT* position) noexcept {
    if (!position) return E_POINTER;
    // Nothing to move before SetPlacedObject or after Forget.
    if (!placed_) return S_OK;
    RECT area{};
    GetClientRect(window_, &area);
    // A control reporting the place it already has gets no answer, so being put back cannot set
    // off an endless exchange.
    if (!EqualRect(position, &area)) placed_->SetObjectRects(&area, &area);
    return S_OK;
}

// No toolbars: there is no border space to give.
STDMETHODIMP MovieSite::GetBorder(RECT*) noexcept { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP MovieSite::RequestBorderSpace(LPCBORDERWIDTHS) noexcept {
    return INPLACE_E_NOTOOLSPACE;
}
STDMETHODIMP MovieSite::SetBorderSpace(LPCBORDERWIDTHS widths) noexcept {
    // Null asks for no space and is accepted; any actual widths are refused.
    return widths ? OLE_E_INVALIDRECT : S_OK;
}

STDMETHODIMP MovieSite::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) noexcept {
    // The ComPtr takes its own reference and drops the previous object's; null, sent on
    // deactivation, just clears it.
    activeObject_ = object;
    return S_OK;
}

bool MovieSite::OfferKey(MSG& message) noexcept {
    // Held for the call: the control may let go of it meanwhile.
    const Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> active = activeObject_;
    // Only S_OK counts as taken; S_FALSE or an error leaves the message to the application's loop.
    return active && active->TranslateAccelerator(&message) == S_OK;
}

void MovieSite::FrameActivated(bool active) noexcept {
    const Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> object = activeObject_;
    if (object) object->OnFrameWindowActivate(active ? TRUE : FALSE);
}

void MovieSite::Forget() noexcept {
    // Held without a reference, it would dangle once the control is gone.
    placed_ = nullptr;
    activeObject_.Reset();
}

// No menu bar to merge with.
STDMETHODIMP MovieSite::InsertMenus(HMENU, OLEMENUGROUPWIDTHS*) noexcept { return E_NOTIMPL; }
STDMETHODIMP MovieSite::SetMenu(HMENU, HOLEMENU, HWND) noexcept { return S_OK; }
STDMETHODIMP MovieSite::RemoveMenus(HMENU) noexcept { return S_OK; }
STDMETHODIMP MovieSite::SetStatusText(LPCOLESTR) noexcept { return S_OK; }
STDMETHODIMP MovieSite::EnableModeless(BOOL) noexcept { return S_OK; }
// S_FALSE says the frame did not use the key, so the control goes on handling it.
STDMETHODIMP MovieSite::TranslateAccelerator(MSG*, WORD) noexcept { return S_FALSE; }

// The control runs, not in a designer; every other ambient property keeps its default.
STDMETHODIMP MovieSite::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*,
                               VARIANT* result, EXCEPINFO*, UINT*) noexcept {
    if (!(flags & DISPATCH_PROPERTYGET) || !result) return DISP_E_MEMBERNOTFOUND;
    switch (member) {
        case DISPID_AMBIENT_USERMODE:
            result->vt = VT_BOOL;
            result->boolVal = VARIANT_TRUE;
            return S_OK;
        case DISPID_AMBIENT_UIDEAD:
            result->vt = VT_BOOL;
            result->boolVal = VARIANT_FALSE;
            return S_OK;
        default:
            // An unknown property is reported as missing, which makes the control fall back on its
            // default.
            return DISP_E_MEMBERNOTFOUND;
    }
}

}  // namespace guide::win32
