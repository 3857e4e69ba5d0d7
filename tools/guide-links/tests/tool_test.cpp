#include "tool.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform_fixture.h"

namespace guide::links_tool {
namespace {

using testing::FixtureFolder;

ToolRun RunWith(const std::vector<std::u16string>& arguments) {
    testing::RealPlatform platform;
    return RunTool(arguments, platform.Get());
}

TEST(Tool, ACommandLineItCannotUseIsAUsageError) {
    const std::vector<std::vector<std::u16string>> wrong = {
        {},
        {u"verify", FixtureFolder("clean")},
        {u"check"},
        {u"check", FixtureFolder("clean"), FixtureFolder("broken")},
        {u"resolve", FixtureFolder("clean")},
        {u"resolve", FixtureFolder("clean"), u"a", u"b"},
        {u"--yaml", u"check", FixtureFolder("clean")},
    };
    for (const auto& arguments : wrong) {
        const ToolRun run = RunWith(arguments);
        EXPECT_EQ(run.status, kUnreadable);
        EXPECT_TRUE(run.out.empty());
        EXPECT_TRUE(run.err.starts_with("guide-links: ")) << run.err;
        EXPECT_NE(run.err.find("usage: guide-links"), std::string::npos);
    }
}

TEST(Tool, HelpIsNoError) {
    const ToolRun run = RunWith({u"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("usage: guide-links"));
}

TEST(Tool, ExitStatusFollowsTheFindings) {
    EXPECT_EQ(RunWith({u"check", FixtureFolder("clean")}).status, kNothingFails);
    EXPECT_EQ(RunWith({u"check", FixtureFolder("broken")}).status, kSomethingFails);
    EXPECT_EQ(RunWith({u"check", FixtureFolder("parse-error")}).status, kUnreadable);
    EXPECT_EQ(RunWith({u"resolve", FixtureFolder("clean"), u"manual"}).status, kNothingFails);
    EXPECT_EQ(RunWith({u"resolve", FixtureFolder("broken"), u"nodoc"}).status, kSomethingFails);
}

TEST(Tool, JsonMayStandAnywhereAndADoubleDashEndsOptions) {
    const ToolRun before = RunWith({u"--json", u"check", FixtureFolder("clean")});
    const ToolRun after = RunWith({u"check", FixtureFolder("clean"), u"--json"});
    EXPECT_TRUE(before.out.starts_with("{\"table\":"));
    EXPECT_EQ(before.out, after.out);
    const ToolRun dashed = RunWith({u"resolve", u"--", FixtureFolder("clean"), u"--json"});
    EXPECT_TRUE(dashed.out.starts_with("exec: nothing\n")) << dashed.out;
}

}  // namespace
}  // namespace guide::links_tool
