#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "movie.h"

namespace guide::swfgen {

// The tags this generator writes; every length and position below is in twips.
enum class TagCode : std::uint16_t {
    kEnd = 0,
    kShowFrame = 1,
    kDefineShape = 2,
    kSetBackgroundColor = 9,
    kDoAction = 12,
    kDefineSound = 14,
    kStartSound = 15,
    kPlaceObject2 = 26,
    kDefineButton2 = 34,
    kDefineSprite = 39,
    kDefineEditText = 37,
    kDefineFont2 = 48,
    kDoInitAction = 59,
    kFileAttributes = 69,
};

constexpr int kTwipsPerPixel = 20;

// A tag record: the header (short or long form by the body's length) and the body.
std::string Tag(TagCode code, std::string_view body);

std::string FrameHeaderRect(int width, int height);
std::string SetBackgroundColorBody(Colour colour);
std::string FileAttributesBody();

// A font without glyphs: the player draws its own font of that name.
std::string DeviceFontBody(std::uint16_t id, std::string_view name);

// A filled rectangle with its top left corner at the origin; radius 0 gives square corners.
std::string RectangleShapeBody(std::uint16_t id, int width, int height, int radius, Colour colour);

struct TextField {
    int width = 0;
    int height = 0;
    std::uint16_t fontId = 0;
    int size = 0;
    Colour colour;
    Align align = Align::kLeft;
    std::string text;
};
// Read-only, unselectable plain text (no HTML) in a device font.
std::string TextFieldBody(std::uint16_t id, const TextField& field);

// One character of a button: the states it shows in, where, and at which depth.
struct ButtonPart {
    std::uint8_t states = 0;
    std::uint16_t characterId = 0;
    std::uint16_t depth = 0;
    int x = 0;
    int y = 0;
};
constexpr std::uint8_t kStateUp = 0x01;
constexpr std::uint8_t kStateOver = 0x02;
constexpr std::uint8_t kStateDown = 0x04;
constexpr std::uint8_t kStateHitTest = 0x08;

// A button whose actions run when it is released over itself.
std::string ButtonBody(std::uint16_t id, const std::vector<ButtonPart>& parts,
                       const std::vector<Action>& onRelease, CommandForm form);

std::string PlaceObjectBody(std::uint16_t depth, std::uint16_t characterId, int x, int y);

// A sine tone as uncompressed 16-bit mono samples at 22,050 Hz.
std::string ToneSoundBody(std::uint16_t id, const Tone& tone);
// Starts the sound once, from its beginning to its end.
std::string StartSoundBody(std::uint16_t id);

// Action records ending with the end-of-actions byte, the body of a DoAction tag.
std::string ActionRecords(const std::vector<Action>& actions, CommandForm form);

// A movie clip of its own timeline's tags (End included).
std::string SpriteBody(std::uint16_t id, std::uint16_t frames, std::string_view tags);

// Actions run once, when the clip's definition has been read.
std::string InitActionBody(std::uint16_t spriteId, const std::vector<Action>& actions,
                           CommandForm form);

}  // namespace guide::swfgen
