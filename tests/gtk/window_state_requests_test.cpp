// Which window states the Linux edition asks the window manager for, as the window manager's
// answers come in late: a state is left unasked only where both the state last asked for and
// the one last told agree with it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/gtk/window_state_requests.h"

namespace guide::gtk {
namespace {

// One step: the movie asks for a state (and a request is made or not), or the window
// manager tells the window's state.
struct Step {
    enum { kAsk, kTold } kind;
    TWindowState wanted = TWindowState::wsNormal;
    bool requested = false;
    bool maximized = false;
    bool minimized = false;
};

Step Ask(TWindowState wanted, bool requested) { return {Step::kAsk, wanted, requested}; }
Step Told(bool maximized, bool minimized) {
    return {Step::kTold, TWindowState::wsNormal, false, maximized, minimized};
}

constexpr auto kMax = TWindowState::wsMaximized;
constexpr auto kMin = TWindowState::wsMinimized;
constexpr auto kNormal = TWindowState::wsNormal;

struct Case {
    std::string name;
    std::vector<Step> steps;
};

void PrintTo(const Case& value, std::ostream* out) { *out << value.name; }

class Requests : public testing::TestWithParam<Case> {};

TEST_P(Requests, AreMadeWhereTheStateIsNotSureToHold) {
    WindowStateRequests states;
    int number = 0;
    for (const Step& step : GetParam().steps) {
        ++number;
        if (step.kind == Step::kTold) {
            states.Told(step.maximized, step.minimized);
        } else {
            EXPECT_EQ(states.Ask(step.wanted), step.requested) << "step " << number;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    WindowState, Requests,
    testing::Values(
        Case{"NormalWindowAskedForNormal", {Ask(kNormal, false)}},
        Case{"NormalWindowMaximized", {Ask(kMax, true)}},
        Case{"MaximizedOnceShownSo", {Ask(kMax, true), Told(true, false), Ask(kMax, false)}},
        Case{"MaximizedByTheUserBeforeAnyRequest", {Told(true, false), Ask(kMax, false)}},
        // "true" and "false" in one frame, before the window manager answers the first.
        Case{"TwoStatesBeforeAnyAnswer", {Ask(kMax, true), Ask(kNormal, true)}},
        // "true", "false", "true": the answer to the first comes between the others, and the
        // third must still be asked for, or the window manager leaves the window normal.
        Case{"LateAnswerBetweenQuickRequests",
             {Ask(kMax, true), Ask(kNormal, true), Told(true, false), Ask(kMax, true),
              Told(false, false), Told(true, false), Ask(kMax, false)}},
        Case{"MaximizedWindowTheUserMinimized",
             {Ask(kMax, true), Told(true, false), Told(true, true), Ask(kMax, true)}},
        Case{"MinimizedOnceShownSo", {Ask(kMin, true), Told(false, true), Ask(kMin, false)}},
        Case{"MinimizedWindowMadeNormal",
             {Ask(kMin, true), Told(false, true), Ask(kNormal, true), Told(false, false),
              Ask(kNormal, false)}}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace guide::gtk
