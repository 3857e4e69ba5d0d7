#pragma once

namespace guide {

// A window handle as the portable code passes it on, never looks into it.
using NativeWindow = void*;

}  // namespace guide
