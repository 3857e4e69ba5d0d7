/*
 * Builds small movies byte by byte and compares the fscommands listed for them with expected lines
 * of text. The short helpers encode fields and single actions, which are joined into action lists,
 * wrapped in tags and put into a plain movie. One test runs a table of action sequences in a
 * single frame; the others place known calls in buttons, sprites, init actions and clip events to
 * check the labels and the skipping of fields. Lengths are computed from the pieces they cover, so
 * a changed piece keeps its record consistent.
 */
#include <gtest/gtest.h>

#include "test_movies.h"

namespace guide::swf {
namespace {

using testing::ActionOf;
using testing::Listed;
using testing::PlainMovie;
using testing::PushStrings;
using testing::TagOf;

std::string U16(std::uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}
std::string U32(std::uint32_t value) { return U16(value & 0xFFFF) + U16(value >> 16); }
// The terminator is added as a counted character, because a "\0" literal converted to a string
// would come out empty.
std::string Z(const std::string& text) { return text + std::string(1, '\0'); }

std::string GetUrl(const std::string& url, const std::string& target) {
    return ActionOf(0x83, Z(url) + Z(target));
}
std::string GetUrl2() { return ActionOf(0x9A, std::string(1, '\0')); }
// The count comes first, then the texts; PushValue refers to them by their place from 0, with a
// one-byte index for type 8 and a two-byte one for type 9.
std::string Pool(const std::vector<std::string>& texts) {
    std::string body = U16(static_cast<std::uint16_t>(texts.size()));
    for (const auto& text : texts) body += Z(text);
    return ActionOf(0x88, body);
}
std::string PushValue(std::uint8_t type, const std::string& value) {
    return ActionOf(0x96, std::string(1, static_cast<char>(type)) + value);
}
std::string End() { return std::string(1, '\0'); }

// Adds the closing zero byte itself, so the cases pass their actions without End. Tag 12 holds the
// actions and tag 1 shows the frame, which is why every expected label begins with "frame 1".
std::vector<std::string> FrameActions(const std::string& actions, int version = 10) {
    return Listed(PlainMovie(version, TagOf(12, actions + End()) + TagOf(1, "")));
}

struct ActionCase {
    const char* name;
    int version;
    std::string actions;
    // Left empty where the actions must yield no command at all.
    std::vector<std::string> listed;
};

TEST(Actions, ReadsTheConstantsEachFormOfTheCallIsGiven) {
    // The function's body follows its action record rather than sitting inside it: the last field
    // gives the body's size, and ActionOf's own length leaves the body out.
    const std::string function =
        ActionOf(0x9B, Z("later") + U16(0) + U16(static_cast<std::uint16_t>(
                                                  GetUrl("FSCommand:quit", "").size()))) +
        GetUrl("FSCommand:quit", "");
    const std::string inner = GetUrl("FSCommand:open", "x");
    // The empty name is what gets listed as "(anonymous)". The declared size covers inner alone,
    // so the closing 0x17 belongs to the frame, after the body.
    const std::string anonymous =
        ActionOf(0x8E, Z("") + U16(1) + std::string(1, '\x02') + U16(0) + std::string(1, '\x01') +
                           Z("p") + U16(static_cast<std::uint16_t>(inner.size()))) +
        inner + ActionOf(0x17);
    // With and Try also declare a block that follows them, but their commands are expected under
    // plain "frame 1", as neither is a function.
    const std::string with = PushStrings({"clip"}) + ActionOf(0x94, U16(static_cast<std::uint16_t>(inner.size()))) + inner;
    const std::string tryBlock = ActionOf(0x8F, std::string(1, '\0') + U16(static_cast<std::uint16_t>(inner.size())) +
                                                     U16(0) + U16(0) + Z("e")) + inner;
    // Values are pushed with the URL first and the target second. The redefined pool pushes index
    // 1, then 0, of {"b", "FSCommand:open"}, hence open "b". A known "FSCommand:" prefix is enough
    // to list a call whose name is computed, while a wholly unknown URL lists nothing. The double
    // is stored high word first, so 0x40000000 and 0 make 2.0 and print as "2"; the float
    // 0x3FC00000 is 1.5 and is expected as computed.
    const std::vector<ActionCase> cases = {
        {"GetURL, any letter case of the prefix", 10,
         GetUrl("FSCommand:exec", "a") + GetUrl("fscommand:quit", "") + GetUrl("FsCoMmAnD:x", "y") +
             GetUrl("http://example.org", "_blank"),
         {"frame 1: exec \"a\"", "frame 1: quit \"\"", "frame 1: x \"y\""}},
        {"GetURL2 from two pushed strings", 10,
         PushStrings({"FSCommand:exec", "key"}) + GetUrl2() + PushStrings({"FSCommand:open"}) +
             PushStrings({"k2"}) + GetUrl2(),
         {"frame 1: exec \"key\"", "frame 1: open \"k2\""}},
        {"a constant pool, redefined between two calls", 10,
         Pool({"FSCommand:exec", "a"}) + PushValue(8, std::string("\0", 1)) +
             PushValue(8, std::string("\x01", 1)) + GetUrl2() + Pool({"b", "FSCommand:open"}) +
             PushValue(9, U16(1)) + PushValue(9, U16(0)) + GetUrl2(),
         {"frame 1: exec \"a\"", "frame 1: open \"b\""}},
        {"a pool index past the pool", 10,
         Pool({"FSCommand:exec"}) + PushValue(8, std::string("\0", 1)) +
             PushValue(8, std::string("\x05", 1)) + GetUrl2(),
         {"frame 1: exec (computed)"}},
        {"variables and concatenations are computed", 10,
         PushStrings({"FSCommand:", "name"}) + ActionOf(0x1C) + ActionOf(0x47) +
             PushStrings({"arg"}) + ActionOf(0x1C) + GetUrl2() +
             PushStrings({"FSCommand:", "exec"}) + ActionOf(0x21) + PushStrings({"k", "ey"}) +
             ActionOf(0x21) + GetUrl2(),
         {"frame 1: (computed) (computed)", "frame 1: exec \"key\""}},
        {"a URL the player cannot know is no command of ours", 10,
         PushStrings({"u"}) + ActionOf(0x1C) + PushStrings({"t"}) + GetUrl2(), {}},
        {"undefined before SWF 7", 6, PushStrings({"FSCommand:a"}) + PushValue(3, "") + GetUrl2(),
         {"frame 1: a \"\""}},
        {"undefined from SWF 7", 7, PushStrings({"FSCommand:a"}) + PushValue(3, "") + GetUrl2(),
         {"frame 1: a \"undefined\""}},
        {"numbers and truths as the player turns them into strings", 10,
         PushStrings({"FSCommand:a"}) + PushValue(5, std::string(1, '\x01')) + GetUrl2() +
             PushStrings({"FSCommand:b"}) + PushValue(7, U32(static_cast<std::uint32_t>(-3))) + GetUrl2() +
             PushStrings({"FSCommand:c"}) + PushValue(6, U32(0x40000000) + U32(0)) + GetUrl2() +
             PushStrings({"FSCommand:d"}) + PushValue(1, U32(0x3FC00000)) + GetUrl2(),
         {"frame 1: a \"true\"", "frame 1: b \"-3\"", "frame 1: c \"2\"", "frame 1: d (computed)"}},
        {"function bodies, With and Try blocks", 10,
         function + GetUrl("FSCommand:exec", "after") + anonymous + with + tryBlock,
         {"frame 1, function later: quit \"\"", "frame 1: exec \"after\"",
          "frame 1, function (anonymous): open \"x\"", "frame 1: open \"x\"", "frame 1: open \"x\""}},
        {"a function's stack is its own", 10,
         PushStrings({"FSCommand:exec", "outer"}) +
             ActionOf(0x9B, Z("f") + U16(0) + U16(static_cast<std::uint16_t>(PushStrings({"x"}).size()))) +
             PushStrings({"x"}) + GetUrl2(),
         {"frame 1: exec \"outer\""}},
    };
    for (const ActionCase& c : cases) {
        // Names the case in a failure message, as all cases share one EXPECT_EQ, which lets the
        // remaining ones run on.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameActions(c.actions, c.version), c.listed);
    }
}

// Six bytes: 1 for the states, 2 for the character, 2 for the depth and 1 for the matrix, whose 7
// zero bits are padded to a byte.
std::string ButtonRecord() {
    // Up and hit states, character 1 at depth 1, a matrix with nothing in it.
    return std::string(1, '\x09') + U16(1) + U16(1) + std::string(1, '\0');
}

TEST(Actions, FindsCommandsInEveryPlaceOfTheMovie) {
    const std::string quit = GetUrl("FSCommand:quit", "") + End();
    const std::string open = GetUrl("FSCommand:open", "k") + End();
    // DefineButton2: two conditions, pressed and the key 13.
    const std::string records = ButtonRecord() + std::string(1, '\0') + std::string(1, '\0');
    // The offset counts from its own field: 2 + 8 bytes of records = 10. The first condition's
    // size includes its own 4 leading bytes; the second's size of 0 makes it the last. 13 << 9
    // puts the key above the event bits.
    const std::string button2 = U16(5) + std::string(1, '\0') +
                                U16(static_cast<std::uint16_t>(2 + records.size())) + records +
                                U16(static_cast<std::uint16_t>(4 + quit.size())) + U16(0x0004) + quit +
                                U16(0) + U16(13 << 9) + open;
    // PlaceObject3 with a class name, a blur and a gradient glow filter, then clip actions.
    std::string glow(1, '\x04');
    // A count of 2 calls for 2 * 5 + 19 = 29 bytes after it, the length the reader has to skip to
    // find the clip actions.
    glow += std::string(1, '\x02') + std::string(2 * 5 + 19, '\0');
    const std::string filters = std::string(1, '\x02') + std::string(1, '\x01') + std::string(9, '\0') + glow;
    // The class name stands between the depth (4) and the character (9), and the filters come
    // after both. A wrong size for either filter would shift the event flags, and the load command
    // would not be found.
    const std::string place3 = std::string(1, static_cast<char>(0x80 | 0x02)) +
                               std::string(1, static_cast<char>(0x08 | 0x01)) + U16(4) + Z("Clip") +
                               U16(9) + filters + U16(0) + U32(0x1) + U32(0x1) +
                               U32(static_cast<std::uint32_t>(open.size())) + open + U32(0);
    // PlaceObject2 with clip actions on enterFrame and on a key press (32-bit flags, a key).
    const std::string place2 = std::string(1, static_cast<char>(0x80 | 0x02)) + U16(3) + U16(9) +
                               U16(0) + U32(0x20002) + U32(0x2) +
                               U32(static_cast<std::uint32_t>(quit.size())) + quit +
                               U32(0x20000) + U32(static_cast<std::uint32_t>(1 + quit.size())) +
                               std::string(1, 'a') + quit + U32(0);
    // The actions come after the sprite's first ShowFrame, so they belong to its frame 2, whatever
    // frame the main timeline has reached.
    const std::string sprite = U16(9) + U16(2) + TagOf(1, "") + TagOf(12, open) + TagOf(1, "") + TagOf(0, "");
    // The expected list follows this tag order. One ShowFrame stands before the two placements,
    // which puts them in frame 2.
    const std::string tags = TagOf(7, U16(4) + ButtonRecord() + std::string(1, '\0') + quit) +
                             TagOf(34, button2) + TagOf(39, sprite) + TagOf(59, U16(9) + quit) +
                             TagOf(1, "") + TagOf(26, place2) + TagOf(70, place3) + TagOf(1, "");
    // Version 8 makes the reader take the 32-bit event flags that both placements are built with.
    EXPECT_EQ(Listed(PlainMovie(8, tags)),
              (std::vector<std::string>{
                  "button 4 (release): quit \"\"",
                  "button 5 (press): quit \"\"",
                  "button 5 (keyPress 13): open \"k\"",
                  "sprite 9, frame 2: open \"k\"",
                  "init actions of sprite 9: quit \"\"",
                  "frame 2, clip event (enterFrame) of character 9 at depth 3: quit \"\"",
                  "frame 2, clip event (keyPress) of character 9 at depth 3: quit \"\"",
                  "frame 2, clip event (load) of character 9 at depth 4: open \"k\"",
              }));
}

TEST(Actions, ClipEventsOfSwf5HaveSixteenBitFlags) {
    const std::string quit = GetUrl("FSCommand:quit", "") + End();
    // The same layout as a later placement but with all three flag fields, the closing zero
    // included, in 16 bits. 0x4 is bit 2, unload.
    const std::string place = std::string(1, static_cast<char>(0x80 | 0x02)) + U16(1) + U16(2) +
                              U16(0) + U16(0x4) + U16(0x4) +
                              U32(static_cast<std::uint32_t>(quit.size())) + quit + U16(0);
    // No ShowFrame is needed: frame counting starts at 1, so a placement before any frame is shown
    // is already in frame 1.
    EXPECT_EQ(Listed(PlainMovie(5, TagOf(26, place))),
              (std::vector<std::string>{"frame 1, clip event (unload) of character 2 at depth 1: quit \"\""}));
}

}  // namespace
}  // namespace guide::swf
