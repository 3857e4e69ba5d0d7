#pragma once

#include <optional>
#include <string>

#include "platform/native_window.h"

namespace guide {

inline constexpr int kShowNormal = 1;  // SW_SHOWNORMAL

// The Windows shell's "execute" call. Its result is the shell's business: failures are
// shown by the shell itself, never examined by the program.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void Execute(NativeWindow owner, const std::u16string& verb,
                         const std::u16string& file,
                         const std::optional<std::u16string>& parameters,
                         const std::optional<std::u16string>& directory, int showCommand) = 0;
};

}  // namespace guide
