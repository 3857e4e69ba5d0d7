/*
 * Hosts the movie player control in a window and passes the guide's calls on to it. The
 * constructor creates the object, gives it its site and its saved state, activates it in place and
 * then subscribes to its events. From then on, property calls go through Put and Get to Invoke,
 * while resizing and focus use the OLE interfaces directly, and keys and frame activation go
 * through the site. A COM call that fails during construction throws EControlCreateError; a failed
 * property call throws Exception.
 */
#include "platform/win32/hosted_movie_control.h"

#include <ocidl.h>

#include "platform/main_window.h"
#include "platform/win32/com_error.h"
#include "platform/win32/movie_events.h"
#include "platform/win32/movie_site.h"
#include "platform/win32/wide_text.h"

namespace guide::win32 {
namespace {

using Microsoft::WRL::ComPtr;

constexpr CLSID CLSID_MoviePlayer = {
    0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// IShockwaveFlash, the control's dual dispatch interface.
constexpr IID IID_MoviePlayerDispatch = {
    0xD27CDB6C, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// These ids go straight to Invoke, with no lookup by name beforehand.
constexpr DISPID kMovie = 102;
constexpr DISPID kTotalFrames = 124;
constexpr DISPID kBackgroundColor = 123;
constexpr DISPID kMenu = 135;
constexpr DISPID kScale = 137;

// The interface id is a separate argument because it need not be the pointer type's own: the
// player's dual interface is asked for by its own id and held as the IDispatch it derives from.
template <class Interface>
ComPtr<Interface> Query(IUnknown* object, REFIID iid) {
    ComPtr<Interface> result;
    CallOrThrow<EControlCreateError>(
        [&] { return object->QueryInterface(iid, reinterpret_cast<void**>(result.GetAddressOf())); });
    return result;
}

ComPtr<IStream> MemoryStream(const std::vector<std::uint8_t>& bytes) {
    ComPtr<IStream> stream;
    // TRUE makes the stream free its memory when its last reference goes.
    CallOrThrow<EControlCreateError>([&] { return CreateStreamOnHGlobal(nullptr, TRUE, &stream); });
    ULONG written = 0;
    CallOrThrow<EControlCreateError>(
        [&] { return stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written); });
    // Writing leaves the position at the end; without the seek, Load would find nothing to read.
    CallOrThrow<EControlCreateError>(
        [&] { return stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr); });
    return stream;
}

}  // namespace

OleEmbedding::OleEmbedding() = default;

// Also runs when the control's constructor throws halfway, so either pointer may still be null.
// The in-place interface is queried afresh because the owner's own pointer, declared after the
// embedding, is already released by now.
OleEmbedding::~OleEmbedding() {
    if (object_) {
        ComPtr<IOleInPlaceObject> inPlace;
        if (SUCCEEDED(object_.As(&inPlace))) inPlace->InPlaceDeactivate();
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
    }
    if (site_) site_->Forget();
}

HostedMovieControl::HostedMovieControl(HWND window, const std::vector<std::uint8_t>& controlData,
                                       TShockwaveFlashFSCommand onFSCommand,
                                       Application& application)
    : window_(window) {
    // A reference to the member, not a local pointer: if a later step throws, the embedding's
    // destructor still closes the object created here.
    ComPtr<IOleObject>& object = embedding_.Object();
    CallOrThrow<EControlCreateError>([&] {
        return CoCreateInstance(CLSID_MoviePlayer, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(object.GetAddressOf()));
    });
    ComPtr<MovieSite>& site = embedding_.Site();
    // Attach adds no reference, so this relies on a new site starting with a count of one.
    site.Attach(new MovieSite(window));
    IOleClientSite* clientSite = site.Get();
    // Some controls want their site before their state; the others after it.
    DWORD status = 0;
    // If the status cannot be read, the control counts as one that takes its site after its state.
    const bool siteFirst = SUCCEEDED(object->GetMiscStatus(DVASPECT_CONTENT, &status)) &&
                           (status & OLEMISC_SETCLIENTSITEFIRST);
    if (siteFirst)
        CallOrThrow<EControlCreateError>([&] { return object->SetClientSite(clientSite); });
    LoadControlData(controlData);
    if (!siteFirst)
        CallOrThrow<EControlCreateError>([&] { return object->SetClientSite(clientSite); });

    RECT area{};
    GetClientRect(window, &area);
    // Activation needs the site, which is why both branches above have set it by now.
    CallOrThrow<EControlCreateError>([&] {
        return object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, clientSite, 0, window, &area);
    });
    inPlace_ = Query<IOleInPlaceObject>(object.Get(), IID_IOleInPlaceObject);
    // The site learns of the in-place object only once activation has succeeded; Forget in the
    // embedding's destructor is the counterpart.
    site->SetPlacedObject(inPlace_.Get());
    dispatch_ = Query<IDispatch>(object.Get(), IID_MoviePlayerDispatch);
    Connect(std::move(onFSCommand), application);
}

void HostedMovieControl::LoadControlData(const std::vector<std::uint8_t>& controlData) {
    const auto persist = Query<IPersistStreamInit>(embedding_.Object().Get(), IID_IPersistStreamInit);
    const ComPtr<IStream> stream = MemoryStream(controlData);
    CallOrThrow<EControlCreateError>([&] { return persist->Load(stream.Get()); });
}

void HostedMovieControl::Connect(TShockwaveFlashFSCommand onFSCommand, Application& application) {
    const auto container =
        Query<IConnectionPointContainer>(embedding_.Object().Get(), IID_IConnectionPointContainer);
    ComPtr<IConnectionPoint> point;
    CallOrThrow<EControlCreateError>(
        [&] { return container->FindConnectionPoint(DIID_MovieEvents, &point); });
    ComPtr<IDispatch> events;
    events.Attach(new MovieEvents(
        [this, onFSCommand = std::move(onFSCommand)](const std::u16string& command,
                                                     const std::u16string& args) {
            onFSCommand(*this, command, args);
        },
        application));
    DWORD cookie = 0;
    CallOrThrow<EControlCreateError>([&] { return point->Advise(events.Get(), &cookie); });
    // Handed over only after Advise has succeeded, so a failed subscription leaves no cookie to
    // give back.
    connection_ = AdviseCookie(std::move(point), cookie);
}

void HostedMovieControl::SetMovie(const std::u16string& path) {
    Put(kMovie, UniqueVariant(UniqueBstr(ToWide(path))));
}

std::int32_t HostedMovieControl::TotalFrames() {
    UniqueVariant frames = Get(kTotalFrames);
    VARIANT reported = frames.AsInput();
    UniqueVariant number;
    // The count is converted to a 32-bit integer whatever variant type the control reports; a
    // value that cannot be converted throws.
    CallOrThrow([&] { return VariantChangeType(number.Receive(), &reported, 0, VT_I4); });
    return number.Get().lVal;
}

void HostedMovieControl::SetBackgroundColor(std::int32_t colour) {
    Put(kBackgroundColor, UniqueVariant(static_cast<LONG>(colour)));
}

void HostedMovieControl::SetMenu(bool enabled) { Put(kMenu, UniqueVariant(enabled)); }

void HostedMovieControl::SetScale(const std::u16string& mode) {
    Put(kScale, UniqueVariant(UniqueBstr(ToWide(mode))));
}

// A control that does not follow is still usable at its old size: nothing to report.
void HostedMovieControl::Resize(const RECT& area) noexcept {
    inPlace_->SetObjectRects(&area, &area);
}

// A control that cannot be UI-active still gets the keyboard in its window.
void HostedMovieControl::Focus() noexcept {
    RECT area{};
    GetClientRect(window_, &area);
    embedding_.Object()->DoVerb(OLEIVERB_UIACTIVATE, nullptr, embedding_.Site().Get(), 0, window_,
                                &area);
    HWND window = nullptr;
    // The control may have no window of its own, and one that took the focus when it became
    // UI-active needs no second SetFocus.
    if (SUCCEEDED(inPlace_->GetWindow(&window)) && window && GetFocus() != window)
        SetFocus(window);
}

bool HostedMovieControl::OfferKey(MSG& message) noexcept {
    return embedding_.Site()->OfferKey(message);
}

void HostedMovieControl::FrameActivated(bool active) noexcept {
    embedding_.Site()->FrameActivated(active);
}

void HostedMovieControl::Put(DISPID property, UniqueVariant value) {
    VARIANT argument = value.AsInput();
    // A property put must pass its new value as an argument named DISPID_PROPERTYPUT, hence one
    // argument and one name.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&argument, &named, 1, 1};
    Invoke(property, DISPATCH_PROPERTYPUT, params, nullptr);
}

UniqueVariant HostedMovieControl::Get(DISPID property) {
    DISPPARAMS params{nullptr, nullptr, 0, 0};
    UniqueVariant result;
    Invoke(property, DISPATCH_PROPERTYGET, params, result.Receive());
    return result;
}

void HostedMovieControl::Invoke(DISPID member, WORD flags, DISPPARAMS& params, VARIANT* result) {
    EXCEPINFO failure{};
    UINT faultyArgument = 0;
    // CallOrThrow is not used here because it would ignore the EXCEPINFO. The error object is
    // therefore cleared by hand, as DispatchErrorText may fall back on it.
    ClearErrorInfo();
    const HRESULT outcome = dispatch_->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags,
                                              &params, result, &failure, &faultyArgument);
    // DispatchErrorText also frees the strings the control left in the EXCEPINFO.
    if (FAILED(outcome)) throw Exception(DispatchErrorText(outcome, failure));
}

}  // namespace guide::win32
