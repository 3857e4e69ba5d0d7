/*
 * Walks a movie's tags in file order and lists the fscommands its ActionScript sends, each
 * labelled with its place. Timeline reads one level of tags and calls itself for sprites; Button
 * and Placement work through the fields that stand before the actions, with the Skip helpers
 * passing over what has no bearing on commands. The action bytes go to ScanActions or ScanAbc,
 * which add to one vector shared by the whole walk, so results keep file order. Fields are packed
 * without markers, so a helper that reads too few or too many bits misplaces everything after it
 * in the tag.
 */
#include "movie_commands.h"

#include "avm1_scan.h"
#include "avm2_scan.h"
#include "tag_stream.h"

namespace guide::swf {
namespace {

// Sprites are no deeper in a movie a tool writes; deeper ones are hostile.
constexpr int kMaxSpriteDepth = 16;

std::string Number(unsigned value) { return std::to_string(value); }

// The names of a button's transitions, as ActionScript's on() handlers call them.
std::string ButtonEvents(std::uint16_t condition) {
    // Two bits share dragOver and two share dragOut, so the search in names lists 0x00A0 as one
    // "dragOver". The search also matches parts of names: release has to stay ahead of
    // releaseOutside, or it would be taken as already listed.
    static constexpr struct {
        std::uint16_t bit;
        const char* name;
    } kEvents[] = {{0x0001, "rollOver"},       {0x0002, "rollOut"},   {0x0004, "press"},
                   {0x0008, "release"},        {0x0010, "dragOut"},   {0x0020, "dragOver"},
                   {0x0040, "releaseOutside"}, {0x0080, "dragOver"},  {0x0100, "dragOut"}};
    std::string names;
    for (const auto& event : kEvents) {
        if (!(condition & event.bit) || names.find(event.name) != std::string::npos) continue;
        if (!names.empty()) names += ", ";
        names += event.name;
    }
    // The seven bits above the nine event bits hold a key code, zero for none: 0x1A00 >> 9 is 13,
    // which gives "keyPress 13".
    if (const unsigned key = condition >> 9) {
        if (!names.empty()) names += ", ";
        names += "keyPress " + Number(key);
    }
    return names;
}

std::string ClipEvents(std::uint32_t flags) {
    static constexpr const char* kEvents[] = {
        "load",    "enterFrame", "unload",     "mouseMove", "mouseDown",      "mouseUp",
        "keyDown", "keyUp",      "data",       "initialize", "press",         "release",
        "releaseOutside", "rollOver", "rollOut", "dragOver", "dragOut",       "keyPress",
        "construct"};
    std::string names;
    // A name's place in the table is its bit number, so entries cannot be reordered: 0x20002 has
    // bits 1 and 17 set and gives "enterFrame, keyPress". Bits past the last name are ignored.
    for (std::size_t bit = 0; bit < std::size(kEvents); ++bit) {
        if (!(flags & (1u << bit))) continue;
        if (!names.empty()) names += ", ";
        names += kEvents[bit];
    }
    return names.empty() ? "no event" : names;
}

// Two optional pairs, each behind a flag bit and with its own 5-bit width, then a pair that is
// always there. An empty matrix is 1 + 1 + 5 = 7 bits; Align drops the eighth, so it takes one
// byte.
void SkipMatrix(ByteReader& in) {
    if (in.Bits(1)) {
        const int bits = static_cast<int>(in.Bits(5));
        in.Bits(bits);
        in.Bits(bits);
    }
    if (in.Bits(1)) {
        const int bits = static_cast<int>(in.Bits(5));
        in.Bits(bits);
        in.Bits(bits);
    }
    const int bits = static_cast<int>(in.Bits(5));
    in.Bits(bits);
    in.Bits(bits);
    in.Align();
}

void SkipColourTransform(ByteReader& in) {
    const bool add = in.Bits(1);
    const bool multiply = in.Bits(1);
    const int bits = static_cast<int>(in.Bits(4));
    // The two flags add up as 0 or 1, four fields for each one set: with both set and a width of
    // 8, 6 + 64 = 70 bits are read, which fill 9 bytes.
    for (int i = 0; i < (add + multiply) * 4; ++i) in.Bits(bits);
    in.Align();
}

void SkipFilters(ByteReader& in) {
    const std::uint8_t count = in.U8();
    for (int i = 0; i < count; ++i) {
        // A filter does not state its length, so its size must be known from its type. An unknown
        // type has to fail, as the start of the next field could not be found.
        switch (const std::uint8_t type = in.U8()) {
            case 0: in.Skip(23, "a drop shadow filter"); break;
            case 1: in.Skip(9, "a blur filter"); break;
            case 2: in.Skip(15, "a glow filter"); break;
            case 3: in.Skip(27, "a bevel filter"); break;
            case 4:
            // The count byte is read first and is not part of the skipped length: a count of 2
            // skips 2 * 5 + 19 = 29 bytes.
            case 7: in.Skip(in.U8() * 5u + 19, "a gradient filter"); break;
            case 5: {
                const unsigned columns = in.U8();
                const unsigned rows = in.U8();
                // A 3 by 3 matrix skips 8 + 36 + 5 = 49 bytes after the two size bytes.
                in.Skip(8 + columns * rows * 4 + 5, "a convolution filter");
                break;
            }
            case 6: in.Skip(80, "a colour matrix filter"); break;
            default: in.Fail("a filter of unknown type " + Number(type));
        }
    }
}

class Walk {
public:
    // Keeps a view of the movie's bytes and a reference to the vector, so both must outlive the
    // walk.
    Walk(const MovieFile& movie, std::vector<MovieCommand>& commands)
        : movie_(movie.bytes), version_(movie.header.version), commands_(commands) {}

    void Timeline(std::size_t begin, std::size_t end, const std::string& owner, int depth) {
        TagStream tags(movie_, begin, end);
        unsigned frame = 1;
        Tag tag;
        while (tags.Next(tag)) {
            ByteReader body = tag.Body(movie_);
            // Evaluated at the moment a tag needs it, so it takes the current frame number.
            // ShowFrame closes a frame, which puts actions between the first and second ShowFrame
            // in frame 2.
            const auto where = [&] { return owner + "frame " + Number(frame); };
            switch (tag.code) {
                case kShowFrame: ++frame; break;
                case kDoAction: ScanActions(body, version_, where(), commands_); break;
                case kPlaceObject2: Placement(body, where(), false); break;
                case kPlaceObject3: Placement(body, where(), true); break;
                case kDoInitAction: {
                    const std::uint16_t sprite = body.U16();
                    ScanActions(body, version_, "init actions of sprite " + Number(sprite), commands_);
                    break;
                }
                case kDefineButton: Button(body, false); break;
                case kDefineButton2: Button(body, true); break;
                case kDefineSprite: {
                    // The main timeline has depth 0. A sprite found at depth 15 is still entered
                    // and walked at depth 16; one found inside that fails, which bounds the
                    // recursion.
                    if (depth >= kMaxSpriteDepth)
                        body.Fail("sprites nested more than " + Number(kMaxSpriteDepth) + " deep");
                    const std::uint16_t id = body.U16();
                    body.U16();  // frame count
                    // The nested call counts frames from 1 again, and the label names the inner
                    // sprite alone, without the timeline around it.
                    Timeline(body.Position(), tag.end, "sprite " + Number(id) + ", ", depth + 1);
                    break;
                }
                case kDoAbc:
                    body.U32();  // flags
                    body.String();  // name
                    ScanAbc(body, commands_);
                    break;
                case kDoAbcPlain: ScanAbc(body, commands_); break;
                default: break;
            }
        }
    }

private:
    void Button(ByteReader& in, bool conditions) {
        const std::string where = "button " + Number(in.U16());
        if (!conditions) {
            // The records, then the actions it runs on release.
            while (in.U8() != 0) {
                // The loop condition has already taken the record's first byte; a zero there ends
                // the list and leaves the reader at the actions.
                in.U16();
                in.U16();
                SkipMatrix(in);
            }
            return ScanActions(in, version_, where + " (release)", commands_);
        }
        in.U8();  // menu flag
        const std::size_t offsetField = in.Position();
        std::size_t offset = in.U16();
        if (offset == 0) return;
        // The offset counts from its own field, whose two bytes are already read, hence the 2: an
        // offset of 10 skips 8 bytes of records without parsing them.
        if (offset < 2 || offset - 2 > in.Left()) in.Fail("a button's action offset points past it");
        in.Skip(offset - 2, "the button's records");
        for (std::size_t position = offsetField + offset;;) {
            ByteReader record(movie_, position, in.End());
            const std::size_t size = record.U16();
            const std::uint16_t condition = record.U16();
            // The size counts from the start of the condition record, so it includes the four
            // bytes just read, and a smaller one is refused. Zero marks the last record, which
            // runs to the end of the button.
            const std::size_t end = size == 0 ? in.End() : position + size;
            if (size != 0 && (size < 4 || end > in.End()))
                record.Fail("a button condition's size points past the button");
            ScanActions(ByteReader(movie_, record.Position(), end), version_,
                        where + " (" + ButtonEvents(condition) + ")", commands_);
            if (size == 0) break;
            position = end;
        }
    }

    void Placement(ByteReader& in, const std::string& where, bool third) {
        const std::uint8_t flags = in.U8();
        const std::uint8_t more = third ? in.U8() : 0;
        const std::uint16_t depth = in.U16();
        if (third && ((more & 0x08) || ((more & 0x10) && (flags & 0x02)))) in.String();  // class
        std::string character = "the clip";
        if (flags & 0x02) character = "character " + Number(in.U16());
        // Without clip actions nothing further matters and the rest stays unread. With them, each
        // optional field below must be passed in this order to reach the events.
        if (!(flags & 0x80)) return;  // no clip actions
        if (flags & 0x04) SkipMatrix(in);
        if (flags & 0x08) SkipColourTransform(in);
        if (flags & 0x10) in.U16();     // ratio
        if (flags & 0x20) in.String();  // name
        if (flags & 0x40) in.U16();     // clip depth
        if (third) {
            if (more & 0x01) SkipFilters(in);
            if (more & 0x02) in.U8();  // blend mode
            if (more & 0x04) in.U8();  // bitmap cache
            if (more & 0x20) {         // visible, background colour
                in.U8();
                in.U32();
            }
        }
        // The width holds for the all-events field, each event's flags and the zero that ends the
        // list alike.
        const bool wide = version_ >= 6;
        in.U16();  // reserved
        wide ? in.U32() : in.U16();  // all events
        const std::string clip = where + ", clip event (";
        while (true) {
            const std::uint32_t events = wide ? in.U32() : in.U16();
            if (events == 0) break;
            std::size_t size = in.U32();
            if (size > in.Left()) in.Fail("a clip event's actions run past the placement");
            // Fixed before the key is read, because the declared size counts the key byte too.
            const std::size_t end = in.Position() + size;
            if (events & (1u << 17)) in.U8();  // the key
            ScanActions(ByteReader(movie_, in.Position(), end), version_,
                        clip + ClipEvents(events) + ") of " + character + " at depth " + Number(depth),
                        commands_);
            // ScanActions works on a reader of its own, so this one still stands before the
            // actions and has to be moved past them.
            in.Skip(end - in.Position(), "a clip event's actions");
        }
    }

    std::string_view movie_;
    int version_;
    std::vector<MovieCommand>& commands_;
};

}  // namespace

std::string UndefinedText(int version) { return version >= 7 ? "undefined" : ""; }

std::vector<MovieCommand> FindCommands(const MovieFile& movie) {
    std::vector<MovieCommand> commands;
    // The empty owner makes main timeline labels begin with "frame". If a record throws, the
    // commands found so far are lost with the local vector.
    Walk(movie, commands).Timeline(movie.firstTag, movie.bytes.size(), "", 0);
    return commands;
}

}  // namespace guide::swf
