// Descriptions built into movie files and read back with the tests' own reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "description.h"
#include "movie_writer.h"
#include "swf_reader.h"

namespace {

using swf_reader::Action;

// Written out as plain numbers instead of being taken from the generator's TagCode, so a wrong
// code there shows up as a mismatch here. They are ints to compare directly with Movie::tags.
constexpr int kEnd = 0, kShowFrame = 1, kDefineShape = 2, kSetBackgroundColor = 9,
              kDoAction = 12, kDefineSound = 14, kStartSound = 15, kPlaceObject2 = 26, kDefineButton2 = 34, kDefineEditText = 37,
              kDefineFont2 = 48, kFileAttributes = 69;

// The round trip behind these tests: the description is parsed, written as a movie and read back.
// An error in any of the steps leaves as an exception and fails the test, so a test that calls
// Build also checks that the reader found the file well formed.
swf_reader::Movie Build(const std::string& description) {
    const std::string bytes =
        guide::swfgen::WriteMovie(guide::swfgen::ReadDescription(description, "test.txt"));
    return swf_reader::Read(bytes);
}

// A command travels as a getURL action: its name goes after "FSCommand:" in the address and its
// argument takes the place of the target window.
Action FsCommand(const std::string& name, const std::string& argument) {
    return {"getURL", "FSCommand:" + name, argument};
}

// The reader leaves the address and target of a stop empty, so they must be empty here for the
// comparison to hold.
const Action kStop{"stop", "", ""};

struct HeaderCase {
    const char* name;
    const char* description;
    swf_reader::Rect stage;  // twips
    std::uint16_t rate;      // 8.8
    // Compared with two things: the count the header declares and the number of ShowFrame tags
    // found.
    std::uint16_t frames;
    // 0xRRGGBB, without alpha.
    std::uint32_t background;
};

class Header : public testing::TestWithParam<HeaderCase> {};

TEST_P(Header, CarriesStageRateFramesAndBackground) {
    const HeaderCase& c = GetParam();
    const swf_reader::Movie movie = Build(c.description);
    EXPECT_EQ(movie.signature, "FWS");
    EXPECT_EQ(movie.version, 10);
    // Holds because the movie is uncompressed ("FWS"): the declared length is that of the
    // uncompressed movie, so a compressed file would be expected to differ from it.
    EXPECT_EQ(movie.declaredLength, movie.fileLength);
    EXPECT_EQ(movie.stage, c.stage);
    EXPECT_EQ(movie.rate, c.rate);
    EXPECT_EQ(movie.frameCount, c.frames);
    EXPECT_EQ(movie.shownFrames, c.frames);
    EXPECT_TRUE(movie.backgroundSet);
    EXPECT_EQ(movie.background, c.background);
    EXPECT_FALSE(movie.bytesAfterEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, Header,
    testing::Values(
        // The program's window size; the background left white when not given.
        HeaderCase{"window", "stage 544 401\nrate 12\nframe\n", {0, 10880, 0, 8020}, 12 << 8, 1,
                   0xFFFFFF},
        // A fractional rate; blanks, tabs, comments and CR/LF line ends.
        HeaderCase{"fraction",
                   "# a comment\r\n\tstage  1 1\r\nrate 12.5\r\n\r\nbackground #2e8B57\r\n"
                   "frame\r\n  # another\r\nframe\r\nframe\r\n",
                   {0, 20, 0, 20}, 12 * 256 + 128, 3, 0x2E8B57},
        // The largest stage and rate; a byte order mark.
        HeaderCase{"largest",
                   "\xEF\xBB\xBFstage 2880 2880\nrate 255.99\nbackground #000000\nframe\n",
                   {0, 57600, 0, 57600}, 0xFFFD, 1, 0x000000},
        // The smallest rate.
        HeaderCase{"slowest", "stage 10 10\nrate 0.01\nframe", {0, 200, 0, 200}, 3, 1, 0xFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovieFile, TagsComeInFrameOrder) {
    const swf_reader::Movie movie = Build(
        "stage 100 100\nrate 12\n"
        "frame\nrect 0 0 100 20 #102030\ntext 0 0 100 20 12 #FFFFFF center \"A\"\n"
        "frame\nbutton 10 30 80 20 #3A6EA5 \"B\" \"quit\" \"\"\nstop\n");
    // The one font comes before the first frame and serves both the text and the button's label. A
    // character is defined before it is placed. A button takes three shapes, a label and its own
    // definition but a single placement, since its parts are shown by the button. The frame's
    // actions come last before ShowFrame, which closes the frame.
    const std::vector<int> expected = {
        kFileAttributes, kSetBackgroundColor, kDefineFont2,
        kDefineShape, kPlaceObject2, kDefineEditText, kPlaceObject2, kShowFrame,
        kDefineShape, kDefineShape, kDefineShape, kDefineEditText, kDefineButton2, kPlaceObject2,
        kDoAction, kShowFrame,
        kEnd};
    EXPECT_EQ(movie.tags, expected);
}

TEST(MovieFile, NoFontWithoutText) {
    const swf_reader::Movie movie =
        Build("stage 100 100\nrate 12\nframe\nrect 0 0 100 20 #102030\n");
    EXPECT_TRUE(movie.fonts.empty());
    EXPECT_EQ(movie.tags, (std::vector<int>{kFileAttributes, kSetBackgroundColor, kDefineShape,
                                            kPlaceObject2, kShowFrame, kEnd}));
}

// A tone is defined and started on its frame, before the frame's actions; its samples rise
// and fall through zero at its pitch.
TEST(MovieFile, ToneStartsOnItsFrame) {
    // A tenth of a second at 22,050 samples a second is the 2205 samples expected below. The tone
    // is on the second frame, so a start on the wrong frame would be noticed.
    const swf_reader::Movie movie = Build(
        "stage 100 100\nrate 12\nframe\nframe\nsound 441 100\nfscommand \"probe\" \"\"\n");
    EXPECT_EQ(movie.tags, (std::vector<int>{kFileAttributes, kSetBackgroundColor, kShowFrame,
                                            kDefineSound, kStartSound, kDoAction, kShowFrame,
                                            kEnd}));
    ASSERT_EQ(movie.sounds.size(), 1u);
    const auto& [id, sound] = *movie.sounds.begin();
    // Frames are counted from 0 here, so the second frame is 1. The last 0 is the flags byte: no
    // loops, no envelope, no in or out point.
    EXPECT_EQ(movie.soundStarts, (std::vector<swf_reader::SoundStart>{{1, id, 0}}));
    // Format 3 is uncompressed little-endian samples and rate 2 is 22,050 Hz in the file format's
    // own codes.
    EXPECT_EQ(sound.format, 3);
    EXPECT_EQ(sound.rate, 2);
    EXPECT_TRUE(sound.sixteenBit);
    EXPECT_FALSE(sound.stereo);
    EXPECT_EQ(sound.sampleCount, 2205u);
    // Must stop the test on failure, because the maximum below is dereferenced and an empty list
    // has none. The tolerance there is needed too: with 50 samples a period, a sine starting at
    // zero peaks between two samples, and the nearest one is about 8176 instead of 8192.
    ASSERT_EQ(sound.samples.size(), 2205u);
    // 441 Hz at 22,050 samples a second: 50 samples a period, 44 rising zero crossings.
    int crossings = 0;
    for (std::size_t i = 1; i < sound.samples.size(); ++i) {
        // Strict on one side only, so a sample of exactly zero counts once.
        if (sound.samples[i - 1] < 0 && sound.samples[i] >= 0) ++crossings;
    }
    // 2205 samples are 44.1 periods. The wave's own start is not counted, as no sample comes
    // before it, which leaves the ends of the 44 full periods.
    EXPECT_EQ(crossings, 44);
    // A quarter of full scale at the peak.
    EXPECT_NEAR(*std::max_element(sound.samples.begin(), sound.samples.end()), 0x8000 / 4, 32);
}

struct ActionsCase {
    const char* name;
    const char* frames;  // after the stage and rate
    // A frame without actions needs an empty list here, since the lists are matched by position.
    std::vector<std::vector<Action>> expected;  // per frame
};

class FrameActions : public testing::TestWithParam<ActionsCase> {};

TEST_P(FrameActions, RunInOrderOnTheirFrames) {
    const swf_reader::Movie movie =
        Build(std::string("stage 100 100\nrate 12\n") + GetParam().frames);
    // Compares the number of frames as well as the actions, so an action that slipped to a
    // neighbouring frame fails even if the overall order is right.
    EXPECT_EQ(movie.frameActions, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, FrameActions,
    testing::Values(
        ActionsCase{"none", "frame\nframe\n", {{}, {}}},
        // Every command of the program in one frame, in the order written.
        ActionsCase{"dispatcher",
                    "frame\n"
                    "fscommand \"fullscreen\" \"true\"\nfscommand \"bgcolor\" \"#2E8B57\"\n"
                    "fscommand \"showmenu\" \"false\"\nfscommand \"allowscale\" \"false\"\n"
                    "fscommand \"exec\" \"home\"\nfscommand \"open\" \"docs\"\n"
                    "fscommand \"quit\" \"\"\n",
                    {{FsCommand("fullscreen", "true"), FsCommand("bgcolor", "#2E8B57"),
                      FsCommand("showmenu", "false"), FsCommand("allowscale", "false"),
                      FsCommand("exec", "home"), FsCommand("open", "docs"),
                      FsCommand("quit", "")}}},
        // One command a frame, then a stop.
        ActionsCase{"spread",
                    "frame\nfscommand \"exec\" \"a\"\nframe\n"
                    "frame\nfscommand \"exec\" \"b\"\nstop\n",
                    {{FsCommand("exec", "a")}, {}, {FsCommand("exec", "b"), kStop}}},
        // Cyrillic, blanks and escaped quotes and backslashes pass unchanged as UTF-8.
        ActionsCase{"texts",
                    "frame\nfscommand \"exec\" \"уроки\"\nfscommand \"exec\" \"  Два слова \"\n"
                    "fscommand \"exec\" \"say \\\"hi\\\" \\\\ there\"\n",
                    {{FsCommand("exec", "уроки"), FsCommand("exec", "  Два слова "),
                      FsCommand("exec", "say \"hi\" \\ there")}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovieFile, ButtonSendsItsCommandWhenReleased) {
    const swf_reader::Movie movie =
        Build("stage 544 401\nrate 12\nframe\n"
              "button 32 104 224 36 #3A6EA5 \"Папка уроков\" \"open\" \"уроки\"\n");
    // Fatal, because begin() is dereferenced on the next line.
    ASSERT_EQ(movie.buttons.size(), 1u);
    const swf_reader::Button& button = movie.buttons.begin()->second;
    // The reader keeps the condition and actions of the last block it read, so they describe the
    // whole button only when there is one block.
    EXPECT_EQ(button.conditionCount, 1);
    EXPECT_EQ(button.condition, 0x0008);  // released over the button
    EXPECT_EQ(button.actions, (std::vector<Action>{FsCommand("open", "уроки")}));

    // A shape for each of up, over and down, one of them hit-tested, and the label above.
    int shapeStates = 0;
    for (const swf_reader::ButtonRecord& record : button.records) {
        if (movie.shapes.count(record.characterId)) {
            // Shapes may share the button but not a state, or two would be drawn at once at the
            // same depth. If the up shape also took the hit test, the union would go 0x9, 0xB, 0xF
            // as over and down are added.
            EXPECT_EQ(shapeStates & record.states, 0) << "two shapes in one state";
            shapeStates |= record.states;
            EXPECT_EQ(record.depth, 1);
        } else {
            // A part that is not a shape has to be the label; the test stops here otherwise,
            // before at() could throw.
            ASSERT_EQ(movie.texts.count(record.characterId), 1u);
            const swf_reader::Text& label = movie.texts.at(record.characterId);
            EXPECT_EQ(label.text, "Папка уроков");
            EXPECT_EQ(record.states, 0x7);  // shown in up, over and down, never hit-tested
            EXPECT_EQ(record.depth, 2);
            EXPECT_EQ(label.align, 2);
            // The label field is as wide as the button, so centring the text in the field (align
            // 2) centres it on the button.
            EXPECT_EQ(label.bounds.xMax, 224 * 20);
            EXPECT_GE(record.y, 0);
            // The record's y is relative to the button, so together these two checks keep the
            // field inside its 36 pixels of height.
            EXPECT_LE(record.y + label.bounds.yMax, 36 * 20);
        }
    }
    // Up, over, down and hit test are 1, 2, 4 and 8; 0xF means none is without a shape. A button
    // lacking the hit test state could not be clicked.
    EXPECT_EQ(shapeStates, 0xF);

    // One placement means that the parts are not put on the stage by themselves as well.
    ASSERT_EQ(movie.placements.size(), 1u);
    EXPECT_EQ(movie.placements[0].characterId, movie.buttons.begin()->first);
    EXPECT_EQ(movie.placements[0].x, 32 * 20);
    EXPECT_EQ(movie.placements[0].y, 104 * 20);
}

TEST(MovieFile, LabelsAreDeviceFontPlainText) {
    const swf_reader::Movie movie =
        Build("stage 544 401\nrate 12\nframe\n"
              "text 0 10 544 30 20 #FFFFFF center \"Учебное пособие Зорвента\"\n"
              "text 5 6 100 20 12 #123456 right \"<b>not html</b>\"\n"
              "text 5 6 100 20 12 #123456 left \"Ё ё № — «»\"\n");
    // Three texts of two sizes and two colours share a single font, since size and colour belong
    // to the text field.
    ASSERT_EQ(movie.fonts.size(), 1u);
    EXPECT_EQ(movie.fonts.begin()->second.name, "_sans");
    EXPECT_EQ(movie.fonts.begin()->second.glyphs, 0);

    struct Expected {
        std::string text;
        int size;
        // 0xRRGGBBAA, unlike the shapes and the background, which have no alpha.
        std::uint32_t colour;
        int align;
        swf_reader::Rect bounds;
    };
    // The font size is in twips as well, 20 pixels being 400. Bounds start at 0 because the
    // position is in the placement. The alignment codes are 0 for left, 1 for right and 2 for
    // centre.
    const std::vector<Expected> expected = {
        {"Учебное пособие Зорвента", 400, 0xFFFFFFFF, 2, {0, 10880, 0, 600}},
        {"<b>not html</b>", 240, 0x123456FF, 1, {0, 2000, 0, 400}},
        {"Ё ё № — «»", 240, 0x123456FF, 0, {0, 2000, 0, 400}},
    };
    // Fatal, as the loop indexes expected by its own count. The pairing by position also relies on
    // texts being walked in the order of the description.
    ASSERT_EQ(movie.texts.size(), expected.size());
    std::size_t i = 0;
    for (const auto& [id, text] : movie.texts) {
        EXPECT_EQ(text.text, expected[i].text);
        EXPECT_EQ(text.size, expected[i].size);
        EXPECT_EQ(text.colour, expected[i].colour);
        EXPECT_EQ(text.align, expected[i].align);
        EXPECT_EQ(text.bounds, expected[i].bounds);
        // With the HTML flag off, the "<b>" of the second text is shown as it is written instead
        // of making the text bold.
        EXPECT_FALSE(text.html);
        EXPECT_FALSE(text.outlines);
        EXPECT_TRUE(text.readOnly);
        EXPECT_FALSE(text.selectable);
        ++i;
    }
    ASSERT_EQ(movie.placements.size(), 3u);
    // 5 and 6 pixels in twips, from the second text.
    EXPECT_EQ(movie.placements[1].x, 100);
    EXPECT_EQ(movie.placements[1].y, 120);
}

struct ShapeCase {
    const char* name;
    const char* item;
    int width, height;  // twips
    // One curve a rounded corner, so 4 for a button and 0 for a plain rectangle.
    int curves;
};

class Shapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AreClosedOutlinesThatFillTheirBounds) {
    const ShapeCase& c = GetParam();
    const swf_reader::Movie movie =
        Build(std::string("stage 2880 2880\nrate 12\nframe\n") + c.item + "\n");
    // Without this, a movie with no shapes would pass, as the loop would have nothing to check.
    ASSERT_FALSE(movie.shapes.empty());
    for (const auto& [id, shape] : movie.shapes) {
        EXPECT_TRUE(shape.closed) << "shape " << id;
        EXPECT_EQ(shape.bounds, (swf_reader::Rect{0, c.width, 0, c.height}));
        // The reach is measured from the outline's points, the bounds are what the file declares.
        // Equal means that the outline touches all four sides and never leaves them, so the player
        // has no reason to clip it or redraw too small an area.
        EXPECT_EQ(shape.reach, shape.bounds);
        EXPECT_EQ(shape.curves, c.curves);
    }
}

// The largest cases test the width of an edge record: 2880 pixels are 57600 twips, and a signed
// field of at most 17 bits ends at 65535.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, Shapes,
    testing::Values(
        ShapeCase{"plain", "rect 1 2 30 40 #FF0000", 600, 800, 0},
        ShapeCase{"one_pixel", "rect 0 0 1 1 #FF0000", 20, 20, 0},
        ShapeCase{"largest", "rect 0 0 2880 2880 #FF0000", 57600, 57600, 0},
        ShapeCase{"rounded_button", "button 0 0 224 36 #3A6EA5 \"x\" \"quit\" \"\"", 4480, 720, 4},
        ShapeCase{"square_button", "button 0 0 50 50 #3A6EA5 \"x\" \"quit\" \"\"", 1000, 1000, 4},
        ShapeCase{"largest_button", "button 0 0 2880 2880 #3A6EA5 \"x\" \"quit\" \"\"", 57600,
                  57600, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The two buttons are chosen for opposite labels: white on the dark one and black on the light
// one, both opaque.
TEST(MovieFile, ButtonStatesDifferInShadeAndLabelsStayReadable) {
    const swf_reader::Movie movie =
        Build("stage 544 401\nrate 12\nframe\n"
              "button 0 0 100 30 #3A6EA5 \"dark\" \"quit\" \"\"\n"
              "button 0 40 100 30 #F0F0F0 \"light\" \"quit\" \"\"\n");
    std::vector<std::uint32_t> labelColours;
    for (const auto& [id, button] : movie.buttons) {
        std::uint32_t up = 0, over = 0, down = 0;
        for (const swf_reader::ButtonRecord& record : button.records) {
            if (!movie.shapes.count(record.characterId)) {
                labelColours.push_back(movie.texts.at(record.characterId).colour);
                continue;
            }
            const std::uint32_t colour = movie.shapes.at(record.characterId).colour;
            // Separate tests rather than a chain, since one shape may carry several states.
            if (record.states & 1) up = colour;
            if (record.states & 2) over = colour;
            if (record.states & 4) down = colour;
        }
        // Green stands in for brightness. For 0x3A6EA5 the shift and mask give 0x6E, which is 110.
        const auto green = [](std::uint32_t c) { return (c >> 8) & 0xFF; };
        EXPECT_GT(green(over), green(up));
        EXPECT_LT(green(down), green(up));
    }
    EXPECT_EQ(labelColours, (std::vector<std::uint32_t>{0xFFFFFFFF, 0x000000FF}));
}

TEST(MovieFile, DepthsAndIdsAreNeverReused) {
    const swf_reader::Movie movie =
        Build("stage 100 100\nrate 12\nframe\nrect 0 0 1 1 #000000\nrect 0 0 1 1 #000000\n"
              "frame\ntext 0 0 10 10 5 #000000 left \"a\"\n"
              "button 0 0 10 10 #000000 \"b\" \"quit\" \"\"\n");
    std::vector<int> depths;
    for (const swf_reader::Placement& placement : movie.placements) {
        depths.push_back(placement.depth);
    }
    // Depths go on counting in the second frame. Starting again at 1 would collide with the
    // rectangles, which stay on the stage from the first.
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 3, 4}));
    // The third placement is the text, the first item of the second frame. In the sum below, 5
    // shapes, 2 texts, a font and a button make 9; an id used twice within one kind would
    // overwrite an entry in the reader and lower it.
    EXPECT_EQ(movie.placements[2].frame, 1);
    // font, two rectangles, a text, and the button's three shapes, label and itself
    EXPECT_EQ(movie.shapes.size() + movie.texts.size() + movie.fonts.size() + movie.buttons.size(),
              9u);
}

// The short tag header has six bits for the length, and 63 there announces the long form. A label
// of 300 bytes is well past that, and a wrong header would make the reader lose its place in the
// tags.
TEST(MovieFile, LongTagsUseTheLongHeader) {
    const std::string label(300, 'x');
    const swf_reader::Movie movie =
        Build("stage 100 100\nrate 12\nframe\ntext 0 0 10 10 5 #000000 left \"" + label + "\"\n");
    ASSERT_EQ(movie.texts.size(), 1u);
    EXPECT_EQ(movie.texts.begin()->second.text, label);
}

}  // namespace
