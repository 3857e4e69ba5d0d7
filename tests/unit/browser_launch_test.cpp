/*
 * Checks how ChooseBrowserLaunch picks between Edge in app mode and opening the address itself.
 * Each LaunchCase gives the Edge path found, if any, and the file and parameters that must result.
 */
#include <gtest/gtest.h>

#include "app/movie_player.h"

namespace guide {
namespace {

const std::u16string kAddress = u"http://127.0.0.1:5000/abc/player.html";

struct LaunchCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::optional<std::u16string> edge;
    std::u16string file;
    std::optional<std::u16string> parameters;
};

class BrowserLaunchChoice : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(BrowserLaunchChoice, OpensThePage) {
    const LaunchCase& c = GetParam();
    const BrowserLaunch launch = ChooseBrowserLaunch(c.edge, kAddress);
    EXPECT_EQ(launch.file, c.file);
    EXPECT_EQ(launch.parameters, c.parameters);
}

const std::u16string kEdge = u"C:\\Program Files (x86)\\Microsoft\\Edge\\Application\\msedge.exe";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserLaunchChoice,
    ::testing::Values(
        LaunchCase{"edge_in_app_mode", kEdge, kEdge, u"--app=" + kAddress},
        LaunchCase{"quoted_path", u"\"" + kEdge + u"\"", kEdge, u"--app=" + kAddress},
        LaunchCase{"no_edge", std::nullopt, kAddress, std::nullopt},
        LaunchCase{"empty_value", u"", kAddress, std::nullopt},
        LaunchCase{"empty_quotes", u"\"\"", kAddress, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace guide
