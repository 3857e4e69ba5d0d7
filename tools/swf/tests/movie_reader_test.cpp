/*
 * Runs whole movies through ReadMovieFile and FindCommands and checks both results: the header
 * fields with the unpacked size, and the commands with the places that send them. Some movies are
 * fixtures read from disk; the others are written by the generator from a description, so writer
 * and reader are checked against each other. Commands are compared as the lines Listed builds, in
 * order, so a changed order fails just as a missing command does.
 */
#include <gtest/gtest.h>

#include "description.h"
#include "movie_writer.h"
#include "test_movies.h"

namespace guide::swf {
namespace {

using testing::Fixture;
using testing::Listed;

struct RealMovie {
    const char* file;
    Container container;
    int version;
    std::uint16_t frames;
    std::vector<std::string> commands;
};

// What each sends, as its source's own script and trace say (fixtures/SOURCES.md).
TEST(MovieReader, ReadsOtherPeoplesMoviesInEveryContainer) {
    // Two of the movies send these eleven; the second sends one more after them, which alert
    // appends.
    const std::vector<std::string> translate = {
        "frame 1: (computed) \"1\"", "frame 1: (computed) \"1\"", "frame 1: (computed) (computed)",
        "frame 1: a (computed)", "frame 1: a \"b\"", "frame 1: quit \"\"",
        "frame 1: fullscreen \"true\"", "frame 1: allowscale \"true\"",
        "frame 1: showmenu \"true\"", "frame 1: exec \"my_application\"",
        "frame 1: trapallkeys \"true\""};
    std::vector<std::string> alert = translate;
    alert.push_back("frame 1: alert \"This message sent from within Flash.\"");
    const std::vector<RealMovie> movies = {
        {"translate_swf5_fscommand.swf", Container::kPlain, 5, 1, translate},
        {"translate_swf7_fscommand_alert.swf", Container::kPlain, 7, 1, alert},
        {"swfdec_fscommand-5.swf", Container::kZlib, 5, 1,
         {"frame 1, function quit: quit \"\"", "frame 1: quit \"_level0\""}},
        {"shumway_fscommand1.swf", Container::kZlib, 17, 1, {"frame 1: quit \"\""}},
        {"shumway_timeline_as2_2.swf", Container::kZlib, 17, 1,
         {"frame 1, clip event (load) of character 2 at depth 1: quit \"\""}},
        {"shumway_lzma.swf", Container::kLzma, 17, 1,
         {"class lzma_fla.MainTimeline, method frame1: quit \"\""}},
        {"ruffle_cache_as_bitmap_bitmap_changed.swf", Container::kZlib, 15, 1,
         {"class Test, constructor: captureImage \"initial\"",
          "class Test, method onEnterFrame: captureImage \"fillrect\"",
          "class Test, method onEnterFrame: captureImage \"applyfilter\""}},
        {"jpexs_run_as3.swf", Container::kZlib, 15, 1,
         {"class RunMain, constructor: run (computed)",
          "class RunMain, method clickListener: run (computed)"}},
    };
    for (const RealMovie& real : movies) {
        SCOPED_TRACE(real.file);
        const std::string file = Fixture(real.file);
        // Fixture returns an empty string for a file it cannot open, so this tells a missing
        // fixture from a failing reader. It ends the whole test, leaving the later movies unread.
        ASSERT_FALSE(file.empty());
        const MovieFile movie = ReadMovieFile(file);
        EXPECT_EQ(movie.header.container, real.container);
        EXPECT_EQ(movie.header.version, real.version);
        EXPECT_EQ(movie.header.frameCount, real.frames);
        // bytes holds the unpacked movie with its header, so for a whole movie its size is the
        // declared length in every container.
        EXPECT_EQ(movie.bytes.size(), movie.header.declaredLength);
        EXPECT_EQ(Listed(file), real.commands);
    }
}

TEST(MovieReader, ReadsTheHeader) {
    const MovieFile movie = ReadMovieFile(Fixture("shumway_lzma.swf"));
    // Edges are in twips, 20 to a pixel, with both X edges before the Y edges: 0, 11000, 0, 8000.
    EXPECT_EQ(movie.header.stage, (Rect{0, 550 * 20, 0, 400 * 20}));
    EXPECT_EQ(movie.header.rate, 24 << 8);
    EXPECT_EQ(movie.bytes.size(), 1972u);
}

// The generator's movie in each container reads back alike, every kind of place included.
TEST(MovieReader, ReadsTheGeneratorsMoviesAlikeInEachContainer) {
    // The compress line is put in front below because settings must precede the first frame. The
    // final stop sends no command, so expected has no line for it.
    const std::string description =
        "stage 200 100\nrate 12.5\ncommands pool\n"
        "frame\ninit \"exec\" \"начало\"\nfscommand \"exec\" \"one\"\n"
        "frame\nclip \"open\" \"two\"\nbutton 0 0 50 20 #000000 \"b\" \"quit\" \"\"\nstop\n";
    const std::vector<std::string> expected = {
        "init actions of sprite 2: exec \"начало\"", "frame 1: exec \"one\"",
        "sprite 3, frame 1: open \"two\"", "button 8 (release): quit \"\""};
    for (const char* compression : {"none", "zlib", "lzma"}) {
        SCOPED_TRACE(compression);
        const std::string text = std::string("compress ") + compression + "\n" + description;
        const std::string file = swfgen::WriteMovie(swfgen::ReadDescription(text, "test"));
        const MovieFile movie = ReadMovieFile(file);
        EXPECT_EQ(movie.header.version, swfgen::kSwfVersion);
        // 12.5 frames per second in 8.8 fixed point: 12.5 * 256 = 3200 = 0x0C80.
        EXPECT_EQ(movie.header.rate, 0x0C80);
        EXPECT_EQ(movie.header.frameCount, 2);
        EXPECT_EQ(movie.header.stage, (Rect{0, 4000, 0, 2000}));
        EXPECT_EQ(Listed(file), expected);
    }
}

}  // namespace
}  // namespace guide::swf
