#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace guide {

class MovieControl;

// Handler of the control's command event: the movie's fscommand (command, argument).
using TShockwaveFlashFSCommand = std::function<void(
    MovieControl& ASender, const std::u16string& command, const std::u16string& args)>;

// The movie player control's dispatch properties that the program uses. A call the control
// refuses throws an Exception carrying the control's error description.
class MovieControl {
public:
    virtual ~MovieControl() = default;

    virtual void SetMovie(const std::u16string& path) = 0;           // dispid 102
    virtual std::int32_t TotalFrames() = 0;                          // dispid 124
    virtual void SetBackgroundColor(std::int32_t colour) = 0;        // dispid 123
    virtual void SetMenu(bool enabled) = 0;                          // dispid 135
    virtual void SetScale(const std::u16string& mode) = 0;           // dispid 137
};

}  // namespace guide
