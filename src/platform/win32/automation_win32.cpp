/*
 * Connects to a COM server by class ID and returns the requested interface wrapped as an
 * automation object. An instance that is already running is preferred, and the flag returned with
 * the object tells the caller whether one had to be created instead.
 */
#include "platform/win32/automation_win32.h"

#include <objbase.h>
#include <oleauto.h>
#include <wrl/client.h>

#include "platform/exception.h"
#include "platform/win32/automation_dispatch.h"
#include "platform/win32/com_error.h"
#include "platform/win32/wide_text.h"

namespace guide::win32 {
namespace {

using Microsoft::WRL::ComPtr;

// The server can be neither found nor created: the code's text and the class asked for.
[[noreturn]] void ThrowUnavailable(HRESULT result, std::u16string_view classId) {
    throw Exception(SystemErrorText(result) + u", ClassID: " + std::u16string(classId));
}

class DispatchAutomation final : public Automation {
public:
    Connection Connect(std::u16string_view classId, std::u16string_view interfaceId) override {
        CLSID id{};
        if (const HRESULT hr = CLSIDFromString(ToWide(classId).c_str(), &id); FAILED(hr)) {
            ThrowUnavailable(hr, classId);
        }
        ComPtr<IUnknown> object;
        bool launched = false;
        // Any failure here leads to creation, whatever its cause; only a failed creation is
        // reported.
        if (FAILED(GetActiveObject(id, nullptr, &object))) {
            const HRESULT hr = CoCreateInstance(
                id, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&object));
            if (FAILED(hr)) ThrowUnavailable(hr, classId);
            launched = true;
        }
        // The wrapper holds the reference gained from its own interface query, so it outlives
        // `object`, which is released on return.
        return {QueryDispatchObject(*object.Get(), interfaceId), launched};
    }
};

}  // namespace

std::unique_ptr<Automation> CreateAutomation() { return std::make_unique<DispatchAutomation>(); }

}  // namespace guide::win32
