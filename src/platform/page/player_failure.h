#pragma once

#include <chrono>
#include <string>

namespace guide::page {

// The player compiles its WebAssembly before it asks for the movie, which takes tens of
// seconds on a slow machine; the movie then has 30 seconds to give its metadata. Each limit
// holds for each of the page's two starts.
constexpr auto kPlayerStartLimit = std::chrono::seconds(120);
constexpr auto kMetadataLimit = std::chrono::seconds(30);

// The reasons of a player that stayed silent past a limit.
inline constexpr char16_t kStartTimedOut[] = u"плеер не запустился";
inline constexpr char16_t kMetadataTimedOut[] = u"плеер не сообщил сведений о ролике за 30 секунд";
static_assert(kMetadataLimit == std::chrono::seconds(30), "the text names the limit");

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

// What a failure of the player or the end of its page does at each stage.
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

// The texts the user is told: the movie refused (RefuseMovie), or stopped while it played
// (ReportStop); the path is the movie's as the program was given it.
inline std::u16string RefusedMovieText(const std::u16string& path, const std::u16string& reason) {
    return u"Не удалось загрузить ролик \"" + path + u"\": " + reason;
}
inline std::u16string StoppedMovieText(const std::u16string& path, const std::u16string& reason) {
    return u"Воспроизведение ролика \"" + path + u"\" прервано: " + reason;
}

}  // namespace guide::page
