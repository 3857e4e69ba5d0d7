/*
 * Turns a Movie into the bytes of a movie file. WriteMovie sends the setup tags, then each frame,
 * through one TagWriter, which appends to a single tag string and holds the id and depth counters
 * for the whole movie. A character is defined before the tag that places it, so each Place
 * overload first writes its definitions and then uses the ids they return. The stage size, rate
 * and frame count are put in front of the tags last, and MovieContainer adds the header and
 * compression.
 */
#include "movie_writer.h"

#include <algorithm>
#include <vector>

#include "movie_container.h"
#include "swf_bytes.h"
#include "swf_tags.h"

namespace guide::swfgen {
namespace {

constexpr std::uint16_t kFontId = 1;

// A line of the player's sans-serif is about 1.36 times its size, and the player keeps
// 2 pixels free above and below the text in a field.
int TextFieldHeight(int sizeTwips) {
    // At 20 twips to a pixel, a 12 pixel font is 240 twips and gives 326 + 80 = 406.
    return sizeTwips * 136 / 100 + 4 * kTwipsPerPixel;
}

// Moves each channel percent of the way, rounding towards the starting colour. At 20 percent, 200
// becomes 211 towards white and 160 towards black.
Colour Mix(Colour colour, Colour towards, int percent) {
    const auto mix = [percent](std::uint8_t from, std::uint8_t to) {
        return static_cast<std::uint8_t>(from + (to - from) * percent / 100);
    };
    return {mix(colour.red, towards.red), mix(colour.green, towards.green),
            mix(colour.blue, towards.blue)};
}

// Dark text on a light button, light text on a dark one.
Colour LabelColourOn(Colour fill) {
    // The weights add up to 1000, so the result stays within 0 to 255. Pure green gives 149 and so
    // still gets white text.
    const int luminance = (299 * fill.red + 587 * fill.green + 114 * fill.blue) / 1000;
    return luminance >= 150 ? Colour{0, 0, 0} : Colour{0xFF, 0xFF, 0xFF};
}

// Tells whether the font must be defined. Buttons count because their label is a text field too.
bool HasText(const Movie& movie) {
    for (const Frame& frame : movie.frames) {
        for (const Item& item : frame.items) {
            if (std::holds_alternative<Label>(item) || std::holds_alternative<Button>(item))
                return true;
        }
    }
    return false;
}

// Writes the tags of a movie, handing out character ids and stage depths in order.
class TagWriter {
public:
    explicit TagWriter(CommandForm form) : form_(form) {}

    void Write(TagCode code, const std::string& body) { tags_ += Tag(code, body); }

    void Frame(const swfgen::Frame& frame) {
        for (const Item& item : frame.items) {
            // The overload is chosen by the item's type, so a new kind of Item does not compile
            // until it has a Place of its own.
            std::visit([this](const auto& element) { Place(element); }, item);
        }
        for (const Tone& tone : frame.tones) {
            const std::uint16_t id = nextId_++;
            Write(TagCode::kDefineSound, ToneSoundBody(id, tone));
            Write(TagCode::kStartSound, StartSoundBody(id));
        }
        if (!frame.actions.empty()) Write(TagCode::kDoAction, ActionRecords(frame.actions, form_));
        // ShowFrame closes the frame, so whatever belongs to it has to be written before this.
        Write(TagCode::kShowFrame, "");
    }

    const std::string& Tags() const { return tags_; }

private:
    std::uint16_t Shape(int width, int height, int radius, Colour colour) {
        const std::uint16_t id = nextId_++;
        Write(TagCode::kDefineShape, RectangleShapeBody(id, width, height, radius, colour));
        return id;
    }

    // Takes the field by value to fill in the font, which is why callers pass 0 for it.
    std::uint16_t Text(TextField field) {
        const std::uint16_t id = nextId_++;
        field.fontId = kFontId;
        Write(TagCode::kDefineEditText, TextFieldBody(id, field));
        return id;
    }

    void PlaceAt(std::uint16_t id, const Box& box) {
        // Depths only grow, across frames as well, so a later item covers an earlier one and never
        // takes its depth.
        Write(TagCode::kPlaceObject2,
              PlaceObjectBody(nextDepth_++, id, box.x * kTwipsPerPixel, box.y * kTwipsPerPixel));
    }

    void Place(const Rectangle& rectangle) {
        const Box& box = rectangle.box;
        PlaceAt(Shape(box.width * kTwipsPerPixel, box.height * kTwipsPerPixel, 0, rectangle.colour),
                box);
    }

    void Place(const Label& label) {
        const Box& box = label.box;
        PlaceAt(Text({box.width * kTwipsPerPixel, box.height * kTwipsPerPixel, 0,
                      label.size * kTwipsPerPixel, label.colour, label.align, label.text}),
                box);
    }

    void Place(const Button& button) {
        const int width = button.box.width * kTwipsPerPixel;
        const int height = button.box.height * kTwipsPerPixel;
        // A fifth of the shorter side leaves straight edges between the corners: 100 by 30 pixels
        // is 2000 by 600 twips, with a radius of 120.
        const int radius = std::min(width, height) / 5;
        const std::uint16_t up = Shape(width, height, radius, button.colour);
        const std::uint16_t over =
            Shape(width, height, radius, Mix(button.colour, {0xFF, 0xFF, 0xFF}, 20));
        const std::uint16_t down = Shape(width, height, radius, Mix(button.colour, {0, 0, 0}, 20));

        // The font is 45 percent of the button's height in whole pixels, and at least 1. A height
        // of 30 gives 13 pixels, or 260 twips.
        const int size = std::max(1, button.box.height * 9 / 20) * kTwipsPerPixel;
        // Capped at the button's height so that the centring offset below cannot go negative. For
        // the 30 pixel button the field is 433 twips high and sits 83 down.
        const int labelHeight = std::min(height, TextFieldHeight(size));
        const std::uint16_t label = Text({width, labelHeight, 0, size, LabelColourOn(button.colour),
                                          Align::kCenter, button.label});

        const std::uint16_t id = nextId_++;
        // These depths count only inside the button: the label at 2 lies over the background at 1
        // in all three visible states. The up shape doubles as the hit area, so the whole button
        // reacts and not just its text.
        const std::vector<ButtonPart> parts = {
            {kStateUp | kStateHitTest, up, 1, 0, 0},
            {kStateOver, over, 1, 0, 0},
            {kStateDown, down, 1, 0, 0},
            {kStateUp | kStateOver | kStateDown, label, 2, 0, (height - labelHeight) / 2},
        };
        Write(TagCode::kDefineButton2, ButtonBody(id, parts, {button.command}, form_));
        PlaceAt(id, button.box);
    }

    // One frame that sends the command and stops there, so that it is sent once.
    void Place(const Clip& clip) {
        const std::uint16_t id = nextId_++;
        const std::string timeline =
            Tag(TagCode::kDoAction, ActionRecords({clip.command, Stop{}}, form_)) +
            Tag(TagCode::kShowFrame, "") + Tag(TagCode::kEnd, "");
        Write(TagCode::kDefineSprite, SpriteBody(id, 1, timeline));
        // The clip draws nothing, so its position does not matter, but it must be on the stage for
        // its frame to run.
        PlaceAt(id, Box{});
    }

    void Place(const InitActions& init) {
        // The init actions have to name a sprite, so an empty one is defined first. It is never
        // placed and takes no depth.
        const std::uint16_t id = nextId_++;
        Write(TagCode::kDefineSprite,
              SpriteBody(id, 1, Tag(TagCode::kShowFrame, "") + Tag(TagCode::kEnd, "")));
        Write(TagCode::kDoInitAction, InitActionBody(id, {init.command}, form_));
    }

    CommandForm form_;
    std::string tags_;
    // Id 1 stays reserved for the font even in a movie without text.
    std::uint16_t nextId_ = kFontId + 1;
    std::uint16_t nextDepth_ = 1;
};

}  // namespace

std::string WriteMovie(const Movie& movie) {
    TagWriter writer(movie.form);
    // In this version of the format, FileAttributes has to be the first tag.
    writer.Write(TagCode::kFileAttributes, FileAttributesBody());
    writer.Write(TagCode::kSetBackgroundColor, SetBackgroundColorBody(movie.background));
    // Written ahead of the frames because their text fields refer to this id.
    if (HasText(movie)) writer.Write(TagCode::kDefineFont2, DeviceFontBody(kFontId, kLabelFont));
    for (const Frame& frame : movie.frames) writer.Frame(frame);
    writer.Write(TagCode::kEnd, "");

    SwfBytes afterLength;
    afterLength.Bytes(FrameHeaderRect(movie.width * kTwipsPerPixel, movie.height * kTwipsPerPixel));
    afterLength.U16(movie.rate);
    afterLength.U16(static_cast<std::uint16_t>(movie.frames.size()));
    afterLength.Bytes(writer.Tags());

    return MovieContainer(movie.compression, kSwfVersion, afterLength.Data());
}

}  // namespace guide::swfgen
