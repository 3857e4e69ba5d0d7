// The demo guide's movie as built: its frames, and buttons for every command the program
// knows, each link key one that the demo's link table carries.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "swf_reader.h"

namespace {

// The stream state is looked at after the copy: reading through rdbuf() leaves it alone, so good()
// is false here when the file did not open. EXPECT is used because ASSERT cannot return from a
// function with a result.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return bytes.str();
}

using Sent = std::pair<std::string, std::string>;

// A set, so two buttons sending the same pair count once and button order does not matter.
std::set<Sent> ButtonCommands(const swf_reader::Movie& movie) {
    std::set<Sent> sent;
    for (const auto& [id, button] : movie.buttons) {
        for (const swf_reader::Action& action : button.actions) {
            // rfind from position 0 matches only at the start. The prefix is 10 characters long,
            // so "FSCommand:exec" gives "exec" for the pair.
            EXPECT_EQ(action.url.rfind("FSCommand:", 0), 0u) << action.url;
            sent.insert({action.url.substr(10), action.target});
        }
    }
    return sent;
}

TEST(DemoMovie, ATitleFrameThenButtonsThatStop) {
    const swf_reader::Movie movie = swf_reader::Read(ReadFile(DEMO_MOVIE));
    EXPECT_EQ(movie.stage, (swf_reader::Rect{0, 544 * 20, 0, 401 * 20}));
    EXPECT_EQ(movie.frameCount, 2);
    ASSERT_EQ(movie.frameActions.size(), 2u);
    EXPECT_TRUE(movie.frameActions[0].empty());
    EXPECT_EQ(movie.frameActions[1], (std::vector<swf_reader::Action>{{"stop", "", ""}}));

    bool titled = false;
    for (const auto& [id, text] : movie.texts) titled |= text.text == "Учебное пособие Зорвента";
    EXPECT_TRUE(titled);
}

TEST(DemoMovie, HasAButtonForEveryCommand) {
    const std::set<Sent> sent = ButtonCommands(swf_reader::Read(ReadFile(DEMO_MOVIE)));
    const std::set<Sent> expected = {
        {"exec", "home"},        {"exec", "readme"},     {"exec", "docs"},
        {"exec", "missing"},     {"exec", "search"},     {"open", "уроки"},
        {"bgcolor", "#2E8B57"},  {"fullscreen", "true"}, {"fullscreen", "false"},
        {"quit", ""},
    };
    // Equality works both ways: a missing command fails, and so does an extra one.
    EXPECT_EQ(sent, expected);
}

TEST(DemoMovie, EveryLinkKeyIsInTheLinkTable) {
    const std::string table = ReadFile(DEMO_LINK_TABLE);
    for (const auto& [command, argument] : ButtonCommands(swf_reader::Read(ReadFile(DEMO_MOVIE)))) {
        if (command != "exec" && command != "open") continue;
        // The closing quote is part of the search, so a key "doc" would not pass because of
        // arg="docs".
        EXPECT_NE(table.find("arg=\"" + argument + "\""), std::string::npos) << argument;
    }
}

}  // namespace
