/*
 * Turns the bytes of a movie into plain values that tests can compare, and refuses with Malformed
 * what falls outside the narrow form it expects. The shared library opens the file and splits it
 * into tags; Read gives each tag's body to a cursor and a matching reader function. Order matters:
 * a font must come before the text using it, a sound before its start, and actions are held back
 * until ShowFrame closes their frame. A body other than ShowFrame's must be used up exactly, so a
 * field of the wrong size is noticed even when its value looks plausible.
 */
#include "swf_reader.h"

#include <algorithm>

#include "swf/movie_file.h"
#include "swf/tag_stream.h"

namespace swf_reader {
namespace {

// The shared reader's record cursor, with the signed fields and copies these checks want.
class Cursor : public guide::swf::ByteReader {
public:
    Cursor(const std::string& bytes, std::size_t begin, std::size_t end)
        : ByteReader(bytes, begin, end) {}
    // Starts from a copy, so reading through the cursor does not move the reader it was made from.
    explicit Cursor(const ByteReader& reader) : ByteReader(reader) {}

    // Hides the base function and returns an owned string. The results outlive Read, while the
    // file's bytes are local to it.
    std::string String() { return std::string(ByteReader::String()); }
    std::string Bytes(std::size_t count) { return std::string(ByteReader::Bytes(count, "a string")); }
    // Extends the sign of a two's complement field. With 5 bits, 29 is 11101: flipping the sign
    // bit gives 13, and taking 16 away gives -3; 13 becomes 29 and then 13 again. A width of 0
    // means the value 0 and has to leave early, as the shift below would be negative.
    std::int32_t SignedBits(int count) {
        if (count == 0) return 0;
        const std::uint32_t value = Bits(count);
        const std::uint32_t sign = 1u << (count - 1);
        return static_cast<std::int32_t>((value ^ sign) - sign);
    }
};

Rect ReadRect(Cursor& in) {
    // All four values share this width. A width of 0 is a rectangle of zeros. The order is both x
    // values and then both y values, not corner by corner.
    const int bits = static_cast<int>(in.Bits(5));
    Rect rect;
    rect.xMin = in.SignedBits(bits);
    rect.xMax = in.SignedBits(bits);
    rect.yMin = in.SignedBits(bits);
    rect.yMax = in.SignedBits(bits);
    // What follows a rectangle starts on a whole byte, so the unused bits of the last one are
    // skipped.
    in.Align();
    return rect;
}

// Reads a matrix and gives its translation; scale and rotation must be absent.
void ReadTranslation(Cursor& in, int& x, int& y) {
    // A set flag would be followed by scale or rotation fields, so refusing it also keeps the
    // translation below at the right bits.
    if (in.Bits(1)) throw Malformed("a matrix with scale");
    if (in.Bits(1)) throw Malformed("a matrix with rotation");
    const int bits = static_cast<int>(in.Bits(5));
    x = in.SignedBits(bits);
    y = in.SignedBits(bits);
    in.Align();
}

std::uint32_t ReadRgb(Cursor& in) {
    // Red and green are read in statements of their own, which leaves a single read in the last
    // expression and so a fixed order of the three bytes.
    const std::uint32_t red = in.U8();
    const std::uint32_t green = in.U8();
    return (red << 16) | (green << 8) | in.U8();
}

std::vector<Action> ReadActions(Cursor& in) {
    std::vector<Action> actions;
    // The zero byte that ends the list is read by the condition, leaving the cursor just after it.
    // ReadButton needs that to find the next condition.
    while (const std::uint8_t code = in.U8()) {
        std::uint16_t length = 0;
        // Codes from 0x80 up carry a length and a body; lower ones, such as stop, are a single
        // byte.
        if (code >= 0x80) length = in.U16();
        const std::size_t end = in.Position() + length;
        if (code == 0x07) {
            actions.push_back({"stop", "", ""});
        } else if (code == 0x83) {
            // Braces evaluate from left to right, so the address is read before the target. In a
            // call with parentheses the order of the two reads would be open.
            Action action{"getURL", in.String(), in.String()};
            // Both strings count with their final zeros: "FSCommand:quit" with an empty target is
            // 15 + 1, a length of 16.
            if (in.Position() != end) throw Malformed("getURL length disagrees with its strings");
            actions.push_back(action);
        } else {
            throw Malformed("unexpected action code " + std::to_string(code));
        }
    }
    return actions;
}

Shape ReadShape(Cursor& in) {
    Shape shape;
    shape.bounds = ReadRect(in);
    // One solid fill and no lines is the only style accepted, so the colour of a shape is a single
    // value and the fill index 1 is the only one that paints.
    if (in.U8() != 1) throw Malformed("expected one fill style");
    if (in.U8() != 0x00) throw Malformed("expected a solid fill");
    shape.colour = ReadRgb(in);
    if (in.U8() != 0) throw Malformed("expected no line styles");
    const int fillBits = static_cast<int>(in.Bits(4));
    const int lineBits = static_cast<int>(in.Bits(4));
    int x = 0, y = 0, startX = 0, startY = 0;
    bool filled = false;
    shape.reach = {0, 0, 0, 0};
    const auto reach = [&shape](int px, int py) {
        shape.reach.xMin = std::min(shape.reach.xMin, px);
        shape.reach.xMax = std::max(shape.reach.xMax, px);
        shape.reach.yMin = std::min(shape.reach.yMin, py);
        shape.reach.yMax = std::max(shape.reach.yMax, py);
    };
    while (true) {
        // A 0 bit starts a change of position or style, a 1 bit an edge. A change with all five
        // flags clear ends the shape.
        if (in.Bits(1) == 0) {
            const std::uint32_t flags = in.Bits(5);
            if (flags == 0) break;
            if (flags & 0x10) throw Malformed("new styles inside a shape");
            if (flags & 0x01) {
                const int bits = static_cast<int>(in.Bits(5));
                // The start is kept for the check that the outline closes. The reach restarts at
                // this point, or an outline away from the origin would seem to stretch to it.
                x = startX = in.SignedBits(bits);
                y = startY = in.SignedBits(bits);
                shape.reach = {x, x, y, y};
            }
            // The fields come in the order of these tests. Values that are not wanted must still
            // be read, or the bits after them would be misread.
            if (flags & 0x02) in.Bits(fillBits);            // fill style 0
            if (flags & 0x04) filled = in.Bits(fillBits) == 1;  // fill style 1
            if (flags & 0x08) in.Bits(lineBits);
            continue;
        }
        const bool straight = in.Bits(1) == 1;
        // Widths are stored less 2, so the four bits cover fields of 2 to 17 bits.
        const int bits = static_cast<int>(in.Bits(4)) + 2;
        if (straight) {
            // A first bit of 1 gives a line with both distances. Otherwise only one is stored, and
            // the next bit says which: 1 for vertical, 0 for horizontal.
            if (in.Bits(1)) {
                x += in.SignedBits(bits);
                y += in.SignedBits(bits);
            } else if (in.Bits(1)) {
                y += in.SignedBits(bits);
            } else {
                x += in.SignedBits(bits);
            }
        } else {
            // The control point is relative to the current point and the end point relative to the
            // control point. The control point counts towards the reach too; as a curve stays
            // within the triangle of its three points, the reach can never be too small.
            x += in.SignedBits(bits);
            y += in.SignedBits(bits);
            reach(x, y);
            x += in.SignedBits(bits);
            y += in.SignedBits(bits);
            ++shape.curves;
        }
        reach(x, y);
        ++shape.edges;
    }
    // Looks at the last setting of fill style 1, which a later change to 0 would have cleared.
    if (!filled) throw Malformed("a shape drawn without its fill");
    shape.closed = x == startX && y == startY;
    return shape;
}

Text ReadText(Cursor& in, std::map<std::uint16_t, Font>& fonts) {
    Text text;
    text.bounds = ReadRect(in);
    const std::uint8_t first = in.U8();
    const std::uint8_t second = in.U8();
    if (!(first & 0x01)) throw Malformed("a text field without a font");
    if (!(first & 0x80)) throw Malformed("a text field without text");
    text.fontId = in.U16();
    // Tested with count, since indexing the map would add an empty font under that id.
    if (!fonts.count(text.fontId)) throw Malformed("a text field's font is not defined before it");
    text.size = in.U16();
    if (first & 0x04) text.colour = (ReadRgb(in) << 8) | in.U8();
    // The length limit is read only to get past it.
    if (first & 0x02) in.U16();
    // The layout block: after the alignment come the two margins, the indent and the leading,
    // passed over to reach the strings.
    if (second & 0x20) {
        text.align = in.U8();
        in.U16();
        in.U16();
        in.U16();
        in.U16();
    }
    text.readOnly = (first & 0x08) != 0;
    // This flag is stored the other way round: set means that the text cannot be selected.
    text.selectable = (second & 0x10) == 0;
    text.html = (second & 0x02) != 0;
    text.outlines = (second & 0x01) != 0;
    in.String();  // variable name
    text.text = in.String();
    return text;
}

Font ReadFont(Cursor& in) {
    Font font;
    const std::uint8_t flags = in.U8();
    if (!(flags & 0x04)) throw Malformed("a font without wide codes");
    in.U8();  // language
    // The name has its length in front and is not read up to a zero.
    font.name = in.Bytes(in.U8());
    font.glyphs = in.U16();
    if (font.glyphs != 0) throw Malformed("a font with glyphs");
    // The offset counts from its own field when there are no glyph offsets before it, and that
    // field is 2 bytes long.
    if (in.U16() != 2) throw Malformed("a glyphless font's code table offset is not 2");
    return font;
}

Button ReadButton(Cursor& in) {
    Button button;
    in.U8();  // menu flag
    // The offset to the conditions is counted from the place of the offset itself, so that place
    // is noted before reading it. Without records it would be 3: its own 2 bytes and the zero that
    // ends the list.
    const std::size_t offsetField = in.Position();
    const std::uint16_t actionOffset = in.U16();
    while (const std::uint8_t states = in.U8()) {
        // The upper bits would announce fields for filters or blending after the colour terms,
        // which this loop does not read.
        if (states & 0xF0) throw Malformed("a button record with filters or blend mode");
        ButtonRecord record;
        record.states = states;
        record.characterId = in.U16();
        record.depth = in.U16();
        ReadTranslation(in, record.x, record.y);
        // With both flags clear no colour terms follow, but their four-bit width is still there
        // and is read before aligning.
        if (in.Bits(2) != 0) throw Malformed("a button record with colour terms");
        in.Bits(4);
        in.Align();
        button.records.push_back(record);
    }
    if (in.Position() != offsetField + actionOffset) {
        throw Malformed("a button's action offset does not point at its conditions");
    }
    while (true) {
        // The distance to the next block, 0 in the last one. Each block overwrites the condition
        // and actions of the one before and only the count adds up, so a test should check for a
        // count of 1 first.
        const std::uint16_t next = in.U16();
        button.condition = in.U16();
        ++button.conditionCount;
        button.actions = ReadActions(in);
        if (next == 0) break;
    }
    return button;
}

}  // namespace

Movie Read(const std::string& bytes) {
    Movie movie;
    movie.fileLength = bytes.size();
    // Built in a lambda so that the file can be const and the library's Damaged still reach the
    // tests as Malformed, the one error type they deal with.
    const guide::swf::MovieFile file = [&bytes] {
        try {
            return guide::swf::ReadMovieFile(bytes);
        } catch (const guide::swf::Damaged& damage) {
            throw Malformed(damage.what());
        }
    }();
    movie.signature = bytes.substr(0, 3);
    movie.version = file.header.version;
    movie.declaredLength = file.header.declaredLength;
    const guide::swf::Rect stage = file.header.stage;
    movie.stage = {stage.xMin, stage.xMax, stage.yMin, stage.yMax};
    movie.rate = file.header.rate;
    movie.frameCount = file.header.frameCount;

    guide::swf::TagStream tags(file.bytes, file.firstTag, file.bytes.size());
    // Actions of the frame being read. Several DoAction tags in one frame are joined in their
    // order.
    std::vector<Action> pending;
    guide::swf::Tag tag;
    while (true) {
        bool more = false;
        try {
            more = tags.Next(tag);
        } catch (const guide::swf::Damaged& damage) {
            throw Malformed(damage.what());
        }
        // The end is recorded as code 0, so a list of expected tags finishes with End.
        const int code = more ? tag.code : 0;
        Cursor in(tag.Body(file.bytes));
        movie.tags.push_back(code);
        if (!more) {
            // Next also gives false when the bytes simply run out, which Ended tells apart from a
            // proper End tag.
            if (!tags.Ended()) throw Malformed("the tags end without an End tag");
            movie.bytesAfterEnd = tags.Position() != file.bytes.size();
            return movie;
        }

        switch (code) {
            case 1:  // ShowFrame
                movie.frameActions.push_back(pending);
                pending.clear();
                // Counts finished frames, which makes it the index from 0 of the frame in
                // progress; placements and sound starts use it that way.
                ++movie.shownFrames;
                break;
            case 2: {  // DefineShape
                const std::uint16_t id = in.U16();
                movie.shapes[id] = ReadShape(in);
                break;
            }
            case 9:  // SetBackgroundColor
                movie.background = ReadRgb(in);
                movie.backgroundSet = true;
                break;
            case 12: {  // DoAction
                const std::vector<Action> actions = ReadActions(in);
                pending.insert(pending.end(), actions.begin(), actions.end());
                break;
            }
            case 14: {  // DefineSound
                const std::uint16_t id = in.U16();
                Sound& sound = movie.sounds[id];
                sound.format = static_cast<int>(in.Bits(4));
                sound.rate = static_cast<int>(in.Bits(2));
                sound.sixteenBit = in.Bits(1);
                sound.stereo = in.Bits(1);
                in.Align();
                sound.sampleCount = in.U32();
                // Only 16-bit mono samples without compression are decoded. Data in another form
                // stays unread and is refused by the check for leftover bytes at the end of the
                // loop, as is an odd last byte.
                if (sound.format == 3 && sound.sixteenBit && !sound.stereo) {
                    while (in.Left() >= 2) sound.samples.push_back(static_cast<std::int16_t>(in.U16()));
                }
                break;
            }
            case 15: {  // StartSound
                SoundStart start;
                start.frame = movie.shownFrames;
                start.soundId = in.U16();
                if (!movie.sounds.contains(start.soundId)) throw Malformed("a sound started before it is defined");
                // Flags for loops or an envelope would bring more fields, which are not read here
                // and so count as left over.
                start.infoFlags = in.U8();
                movie.soundStarts.push_back(start);
                break;
            }
            case 26: {  // PlaceObject2
                const std::uint8_t flags = in.U8();
                // 0x02 says that a character follows and 0x04 a matrix. Any other flag would add
                // or drop fields, so this test also fixes the layout read below.
                if (flags != 0x06) throw Malformed("a placement other than a new character moved");
                Placement placement;
                placement.frame = movie.shownFrames;
                placement.depth = in.U16();
                placement.characterId = in.U16();
                ReadTranslation(in, placement.x, placement.y);
                movie.placements.push_back(placement);
                break;
            }
            case 34: {  // DefineButton2
                const std::uint16_t id = in.U16();
                movie.buttons[id] = ReadButton(in);
                break;
            }
            case 37: {  // DefineEditText
                const std::uint16_t id = in.U16();
                movie.texts[id] = ReadText(in, movie.fonts);
                break;
            }
            case 48: {  // DefineFont2
                const std::uint16_t id = in.U16();
                movie.fonts[id] = ReadFont(in);
                break;
            }
            case 69:  // FileAttributes
                // The code was added to the list before the switch, so the first tag sees a size
                // of 1.
                if (movie.tags.size() != 1) throw Malformed("FileAttributes is not the first tag");
                if (in.U32() & 0x08) throw Malformed("the movie asks for ActionScript 3");
                break;
            default:
                // Tags are refused rather than skipped. A test movie with a sprite (39) or an init
                // action (59), both among the generator's codes, would end here.
                throw Malformed("unexpected tag " + std::to_string(code));
        }
        // ShowFrame is left out because its case does not look at the body.
        if (code != 1 && in.Left() != 0) {
            throw Malformed("tag " + std::to_string(code) + " has bytes left over");
        }
    }
}

}  // namespace swf_reader
