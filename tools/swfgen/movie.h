#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace guide::swfgen {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Colour&) const = default;
};

// A place on the stage in pixels; the writer turns pixels into twips.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

enum class Align { kLeft, kCenter, kRight };

// A movie command as the player hands it to its host: fscommand(name, argument).
struct Command {
    std::string name;
    std::string argument;
    bool operator==(const Command&) const = default;
};

struct Rectangle {
    Box box;
    Colour colour;
};

// One line of text in the player's own sans-serif font.
struct Label {
    Box box;
    int size = 0;  // pixels
    Colour colour;
    Align align = Align::kLeft;
    std::string text;  // UTF-8
};

// A rounded button with a centred label that sends its command when released.
struct Button {
    Box box;
    Colour colour;
    std::string label;  // UTF-8
    Command command;
};

// A movie clip placed on the stage whose own first frame sends the command.
struct Clip {
    Command command;
};

// A clip that is only defined, with init actions that send the command when its definition
// is read.
struct InitActions {
    Command command;
};

struct Stop {};

// A sine tone that starts when its frame is shown and plays to its end.
struct Tone {
    int hertz = 0;
    int milliseconds = 0;
    bool operator==(const Tone&) const = default;
};

using Item = std::variant<Rectangle, Label, Button, Clip, InitActions>;
using Action = std::variant<Command, Stop>;

// What a frame adds to the stage (it stays there on the frames after it) and the actions
// that run when the frame is shown.
struct Frame {
    std::vector<Item> items;
    std::vector<Action> actions;
    std::vector<Tone> tones;
};

enum class Compression { kNone, kZlib, kLzma };  // "FWS", "CWS", "ZWS"

// How a command is written: GetURL with both texts inline, or GetURL2 fed from a constant
// pool (each action list defines its own pool before each command).
enum class CommandForm { kGetUrl, kPool };

struct Movie {
    Compression compression = Compression::kNone;
    CommandForm form = CommandForm::kGetUrl;
    int width = 0;           // pixels
    int height = 0;          // pixels
    std::uint16_t rate = 0;  // frames per second, 8.8 fixed point
    Colour background{0xFF, 0xFF, 0xFF};
    std::vector<Frame> frames;
};

}  // namespace guide::swfgen
