#pragma once

namespace guide::gtk {

// Where the player stands: starting (with the page's second start still to spend), started
// again, playing the movie, or stopped for good (refused or reported).
enum class PlayerStage { Starting, Restarted, Playing, Stopped };

enum class FailureAction {
    RestartPage,  // a player that dies while it builds itself often starts the second time
    RefuseMovie,  // the movie could not be loaded: the frame count is refused with the reason
    ReportStop,   // the movie played and has stopped: a box tells why, the window stays
    Ignore,       // already told
};

struct FailureDecision {
    FailureAction action;
    PlayerStage next;
};

// What a panic of the player or the end of the page's process does at each stage.
constexpr FailureDecision DecideOnFailure(PlayerStage stage) {
    switch (stage) {
    case PlayerStage::Starting:
        return {FailureAction::RestartPage, PlayerStage::Restarted};
    case PlayerStage::Restarted:
        return {FailureAction::RefuseMovie, PlayerStage::Stopped};
    case PlayerStage::Playing:
        return {FailureAction::ReportStop, PlayerStage::Stopped};
    case PlayerStage::Stopped:
        break;
    }
    return {FailureAction::Ignore, PlayerStage::Stopped};
}

}  // namespace guide::gtk
