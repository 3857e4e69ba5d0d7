#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// A reader of our own for the movies the generator writes, written from the file format
// and not from the generator, so that the tests compare two independent readings of it.
namespace swf_reader {

struct Rect {
    int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    bool operator==(const Rect&) const = default;
};

// An action as the player would run it.
struct Action {
    std::string op;  // "stop" or "getURL"
    std::string url;
    std::string target;
    bool operator==(const Action&) const = default;
};

struct Shape {
    Rect bounds;
    std::uint32_t colour = 0;  // 0xRRGGBB
    int edges = 0;
    int curves = 0;
    bool closed = false;  // the outline ends where it began
    Rect reach;           // how far the outline goes
};

struct Text {
    Rect bounds;
    std::uint16_t fontId = 0;
    int size = 0;  // twips
    std::uint32_t colour = 0;  // 0xRRGGBBAA
    int align = 0;
    bool html = false;
    bool outlines = false;
    bool readOnly = false;
    bool selectable = true;
    std::string text;
};

struct Font {
    std::string name;
    int glyphs = 0;
};

struct ButtonRecord {
    int states = 0;  // bits: 1 up, 2 over, 4 down, 8 hit
    std::uint16_t characterId = 0;
    std::uint16_t depth = 0;
    int x = 0, y = 0;
};

struct Button {
    std::vector<ButtonRecord> records;
    std::uint16_t condition = 0;  // the one condition's bits
    int conditionCount = 0;
    std::vector<Action> actions;
};

struct Sound {
    int format = 0;  // 3: uncompressed, little-endian
    int rate = 0;    // 0 to 3: 5.5, 11, 22, 44 kHz
    bool sixteenBit = false;
    bool stereo = false;
    std::uint32_t sampleCount = 0;
    std::vector<std::int16_t> samples;  // of a 16-bit mono sound
};

struct SoundStart {
    int frame = 0;  // 0-based
    std::uint16_t soundId = 0;
    int infoFlags = 0;
    bool operator==(const SoundStart&) const = default;
};

struct Placement {
    int frame = 0;  // 0-based
    std::uint16_t depth = 0;
    std::uint16_t characterId = 0;
    int x = 0, y = 0;
};

struct Movie {
    std::string signature;
    int version = 0;
    std::uint32_t declaredLength = 0;
    std::size_t fileLength = 0;
    Rect stage;
    std::uint16_t rate = 0;  // 8.8 fixed point
    std::uint16_t frameCount = 0;
    std::vector<int> tags;  // tag codes in order, End included
    std::uint32_t background = 0;
    bool backgroundSet = false;
    std::map<std::uint16_t, Shape> shapes;
    std::map<std::uint16_t, Text> texts;
    std::map<std::uint16_t, Font> fonts;
    std::map<std::uint16_t, Button> buttons;
    std::vector<Placement> placements;
    std::map<std::uint16_t, Sound> sounds;
    std::vector<SoundStart> soundStarts;
    std::vector<std::vector<Action>> frameActions;  // one list per shown frame
    int shownFrames = 0;
    bool bytesAfterEnd = false;
};

class Malformed : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws Malformed where the file breaks the format.
Movie Read(const std::string& bytes);

}  // namespace swf_reader
