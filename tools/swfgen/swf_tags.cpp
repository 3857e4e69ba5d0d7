#include "swf_tags.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "swf_bytes.h"

namespace guide::swfgen {
namespace {

// A tag's length fits the short header below this.
constexpr std::size_t kLongTagLength = 0x3F;

constexpr std::uint8_t kActionStop = 0x07;
constexpr std::uint8_t kActionGetUrl = 0x83;
constexpr std::uint8_t kActionConstantPool = 0x88;
constexpr std::uint8_t kActionPush = 0x96;
constexpr std::uint8_t kActionGetUrl2 = 0x9A;
constexpr std::uint8_t kPushConstant8 = 8;
constexpr std::string_view kFsCommandPrefix = "FSCommand:";

// Button condition: the mouse is released over the button.
constexpr std::uint16_t kOverDownToOverUp = 0x0008;

int BitsForAll(std::initializer_list<std::int32_t> values) {
    int bits = 1;
    for (const std::int32_t value : values) bits = std::max(bits, SignedBitCount(value));
    return bits;
}

void WriteRect(SwfBytes& out, int xMin, int xMax, int yMin, int yMax) {
    const int bits = BitsForAll({xMin, xMax, yMin, yMax});
    out.Bits(static_cast<std::uint32_t>(bits), 5);
    for (const int value : {xMin, xMax, yMin, yMax}) out.SignedBits(value, bits);
    out.Align();
}

// A matrix that only moves (no scale, no rotation).
void WriteTranslation(SwfBytes& out, int x, int y) {
    out.Bits(0, 1);  // no scale
    out.Bits(0, 1);  // no rotation
    const int bits = (x == 0 && y == 0) ? 0 : BitsForAll({x, y});
    out.Bits(static_cast<std::uint32_t>(bits), 5);
    out.SignedBits(x, bits);
    out.SignedBits(y, bits);
    out.Align();
}

void WriteRgb(SwfBytes& out, Colour colour) {
    out.U8(colour.red);
    out.U8(colour.green);
    out.U8(colour.blue);
}

// Edges of a shape, each a delta from where the last one ended.
class Outline {
public:
    explicit Outline(SwfBytes& out) : out_(out) {}

    void Line(int dx, int dy) {
        if (dx == 0 && dy == 0) return;
        const int bits = std::max(2, BitsForAll({dx, dy}));
        out_.Bits(1, 1);  // edge
        out_.Bits(1, 1);  // straight
        out_.Bits(static_cast<std::uint32_t>(bits - 2), 4);
        if (dx != 0 && dy != 0) {
            out_.Bits(1, 1);  // general line
            out_.SignedBits(dx, bits);
            out_.SignedBits(dy, bits);
        } else {
            out_.Bits(0, 1);
            out_.Bits(dx == 0 ? 1 : 0, 1);  // vertical
            out_.SignedBits(dx == 0 ? dy : dx, bits);
        }
    }

    void Curve(int controlDx, int controlDy, int anchorDx, int anchorDy) {
        if (controlDx == 0 && controlDy == 0 && anchorDx == 0 && anchorDy == 0) return;
        const int bits = std::max(2, BitsForAll({controlDx, controlDy, anchorDx, anchorDy}));
        out_.Bits(1, 1);  // edge
        out_.Bits(0, 1);  // curved
        out_.Bits(static_cast<std::uint32_t>(bits - 2), 4);
        for (const int value : {controlDx, controlDy, anchorDx, anchorDy}) {
            out_.SignedBits(value, bits);
        }
    }

private:
    SwfBytes& out_;
};

void WriteAction(SwfBytes& out, std::uint8_t code, SwfBytes& payload) {
    out.U8(code);
    out.U16(static_cast<std::uint16_t>(payload.Data().size()));
    out.Bytes(payload.Data());
}

// GetURL2 takes the address and the target from the stack: both are pushed from the pool.
void WritePooledCommand(SwfBytes& out, const Command& command) {
    SwfBytes pool;
    pool.U16(2);
    pool.String(std::string(kFsCommandPrefix) + command.name);
    pool.String(command.argument);
    WriteAction(out, kActionConstantPool, pool);
    SwfBytes push;
    for (std::uint8_t index = 0; index < 2; ++index) {
        push.U8(kPushConstant8);
        push.U8(index);
    }
    WriteAction(out, kActionPush, push);
    SwfBytes flags;
    flags.U8(0);  // GET, into a window
    WriteAction(out, kActionGetUrl2, flags);
}

void WriteActionRecords(SwfBytes& out, const std::vector<Action>& actions, CommandForm form) {
    for (const Action& action : actions) {
        if (const auto* command = std::get_if<Command>(&action)) {
            if (form == CommandForm::kPool) {
                WritePooledCommand(out, *command);
                continue;
            }
            SwfBytes payload;
            payload.String(std::string(kFsCommandPrefix) + command->name);
            payload.String(command->argument);
            WriteAction(out, kActionGetUrl, payload);
        } else {
            out.U8(kActionStop);
        }
    }
    out.U8(0);
}

}  // namespace

std::string Tag(TagCode code, std::string_view body) {
    SwfBytes out;
    const auto shortCode = static_cast<std::uint16_t>(static_cast<std::uint16_t>(code) << 6);
    if (body.size() < kLongTagLength) {
        out.U16(static_cast<std::uint16_t>(shortCode | body.size()));
    } else {
        out.U16(static_cast<std::uint16_t>(shortCode | kLongTagLength));
        out.U32(static_cast<std::uint32_t>(body.size()));
    }
    out.Bytes(body);
    return out.Data();
}

std::string FrameHeaderRect(int width, int height) {
    SwfBytes out;
    WriteRect(out, 0, width, 0, height);
    return out.Data();
}

std::string SetBackgroundColorBody(Colour colour) {
    SwfBytes out;
    WriteRgb(out, colour);
    return out.Data();
}

std::string FileAttributesBody() {
    SwfBytes out;
    out.U32(0);  // ActionScript 1 and 2, no network access asked for, no metadata
    return out.Data();
}

std::string DeviceFontBody(std::uint16_t id, std::string_view name) {
    constexpr std::uint8_t kWideCodes = 0x04;  // required from SWF 6 on
    SwfBytes out;
    out.U16(id);
    out.U8(kWideCodes);
    out.U8(0);  // no language
    out.U8(static_cast<std::uint8_t>(name.size()));
    out.Bytes(name);
    out.U16(0);  // no glyphs
    out.U16(2);  // the (empty) code table starts right after this offset
    return out.Data();
}

std::string RectangleShapeBody(std::uint16_t id, int width, int height, int radius, Colour colour) {
    SwfBytes out;
    out.U16(id);
    WriteRect(out, 0, width, 0, height);
    out.U8(1);  // one fill style: solid
    out.U8(0x00);
    WriteRgb(out, colour);
    out.U8(0);       // no line styles
    out.Bits(1, 4);  // fill style index bits
    out.Bits(0, 4);  // line style index bits

    // Move to the start of the top edge and fill on the right of a clockwise outline.
    const int moveBits = BitsForAll({radius, 0});
    out.Bits(0, 1);  // style change
    out.Bits(0, 1);  // no new styles
    out.Bits(0, 1);  // no line style
    out.Bits(1, 1);  // fill style 1
    out.Bits(0, 1);  // no fill style 0
    out.Bits(1, 1);  // move to
    out.Bits(static_cast<std::uint32_t>(moveBits), 5);
    out.SignedBits(radius, moveBits);
    out.SignedBits(0, moveBits);
    out.Bits(1, 1);

    Outline outline(out);
    const int straightWidth = width - 2 * radius;
    const int straightHeight = height - 2 * radius;
    outline.Line(straightWidth, 0);
    outline.Curve(radius, 0, 0, radius);
    outline.Line(0, straightHeight);
    outline.Curve(0, radius, -radius, 0);
    outline.Line(-straightWidth, 0);
    outline.Curve(-radius, 0, 0, -radius);
    outline.Line(0, -straightHeight);
    outline.Curve(0, -radius, radius, 0);

    out.Bits(0, 6);  // end of shape
    return out.Data();
}

std::string TextFieldBody(std::uint16_t id, const TextField& field) {
    constexpr std::uint8_t kHasText = 0x80;
    constexpr std::uint8_t kReadOnly = 0x08;
    constexpr std::uint8_t kHasTextColour = 0x04;
    constexpr std::uint8_t kHasFont = 0x01;
    constexpr std::uint8_t kHasLayout = 0x20;
    constexpr std::uint8_t kNoSelect = 0x10;

    SwfBytes out;
    out.U16(id);
    WriteRect(out, 0, field.width, 0, field.height);
    out.U8(kHasText | kReadOnly | kHasTextColour | kHasFont);
    out.U8(kHasLayout | kNoSelect);  // device font: no outlines; plain text: no HTML
    out.U16(field.fontId);
    out.U16(static_cast<std::uint16_t>(field.size));
    WriteRgb(out, field.colour);
    out.U8(0xFF);  // opaque
    out.U8(static_cast<std::uint8_t>(field.align == Align::kLeft    ? 0
                                     : field.align == Align::kRight ? 1
                                                                    : 2));
    out.U16(0);      // left margin
    out.U16(0);      // right margin
    out.U16(0);      // indent
    out.U16(0);      // leading
    out.String("");  // no variable
    out.String(field.text);
    return out.Data();
}

std::string ButtonBody(std::uint16_t id, const std::vector<ButtonPart>& parts,
                       const std::vector<Action>& onRelease, CommandForm form) {
    SwfBytes records;
    for (const ButtonPart& part : parts) {
        records.U8(part.states);
        records.U16(part.characterId);
        records.U16(part.depth);
        WriteTranslation(records, part.x, part.y);
        records.Bits(0, 2);  // colour transform: no add or multiply terms
        records.Bits(0, 4);
        records.Align();
    }
    records.U8(0);  // end of characters

    SwfBytes out;
    out.U16(id);
    out.U8(0);  // a push button, not a menu
    // The offset counts from this field itself to the first condition.
    out.U16(static_cast<std::uint16_t>(2 + records.Data().size()));
    out.Bytes(records.Data());
    out.U16(0);  // the only (so the last) condition
    out.U16(kOverDownToOverUp);
    WriteActionRecords(out, onRelease, form);
    return out.Data();
}

std::string PlaceObjectBody(std::uint16_t depth, std::uint16_t characterId, int x, int y) {
    constexpr std::uint8_t kHasMatrix = 0x04;
    constexpr std::uint8_t kHasCharacter = 0x02;
    SwfBytes out;
    out.U8(kHasMatrix | kHasCharacter);
    out.U16(depth);
    out.U16(characterId);
    WriteTranslation(out, x, y);
    return out.Data();
}

std::string ToneSoundBody(std::uint16_t id, const Tone& tone) {
    constexpr int kSampleRate = 22050;
    constexpr double kAmplitude = 0.25 * 0x7FFF;  // a quarter of full scale: heard, not loud
    constexpr std::uint8_t kUncompressedLittleEndian = 3;
    constexpr std::uint8_t kRate22Khz = 2;
    const auto samples = static_cast<std::uint32_t>(
        static_cast<std::int64_t>(kSampleRate) * tone.milliseconds / 1000);
    SwfBytes out;
    out.U16(id);
    out.Bits(kUncompressedLittleEndian, 4);
    out.Bits(kRate22Khz, 2);
    out.Bits(1, 1);  // 16-bit samples
    out.Bits(0, 1);  // mono
    out.U32(samples);
    const double step = 2 * std::numbers::pi * tone.hertz / kSampleRate;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const auto sample = static_cast<std::int16_t>(std::lround(kAmplitude * std::sin(step * i)));
        out.U16(static_cast<std::uint16_t>(sample));
    }
    return out.Data();
}

std::string StartSoundBody(std::uint16_t id) {
    SwfBytes out;
    out.U16(id);
    out.U8(0);  // no stop, no envelope, no loops, no in or out point
    return out.Data();
}

std::string ActionRecords(const std::vector<Action>& actions, CommandForm form) {
    SwfBytes out;
    WriteActionRecords(out, actions, form);
    return out.Data();
}

std::string SpriteBody(std::uint16_t id, std::uint16_t frames, std::string_view tags) {
    SwfBytes out;
    out.U16(id);
    out.U16(frames);
    out.Bytes(tags);
    return out.Data();
}

std::string InitActionBody(std::uint16_t spriteId, const std::vector<Action>& actions,
                           CommandForm form) {
    SwfBytes out;
    out.U16(spriteId);
    WriteActionRecords(out, actions, form);
    return out.Data();
}

}  // namespace guide::swfgen
