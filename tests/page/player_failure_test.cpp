// A player that dies while it builds itself gets one more start; after that, and while the
// movie plays, the user is told, once.

#include <gtest/gtest.h>

#include "platform/page/player_failure.h"

namespace guide::page {
namespace {

struct FailureCase {
    PlayerStage stage;
    FailureAction action;
    PlayerStage next;
};

TEST(DecideOnFailure, RestartsOnceThenTellsOnce) {
    const FailureCase cases[] = {
        // The first failure before the movie plays: the page starts again.
        {PlayerStage::Starting, FailureAction::RestartPage, PlayerStage::Restarted},
        // The second: the frame count is refused with the player's reason.
        {PlayerStage::Restarted, FailureAction::RefuseMovie, PlayerStage::Stopped},
        // While the movie plays: a box, and no new start that would play it from the top.
        {PlayerStage::Playing, FailureAction::ReportStop, PlayerStage::Stopped},
        // A process that ends after its player's panic was told: nothing more.
        {PlayerStage::Stopped, FailureAction::Ignore, PlayerStage::Stopped},
    };
    for (const FailureCase& c : cases) {
        const FailureDecision decision = DecideOnFailure(c.stage);
        EXPECT_EQ(decision.action, c.action) << static_cast<int>(c.stage);
        EXPECT_EQ(decision.next, c.next) << static_cast<int>(c.stage);
    }
}

TEST(FailureTexts, NameTheMovieAndGiveTheReason) {
    EXPECT_EQ(RefusedMovieText(u"/guide/main.swf", kStartTimedOut),
              u"Не удалось загрузить ролик \"/guide/main.swf\": плеер не запустился");
    EXPECT_EQ(StoppedMovieText(u"C:\\Пособие\\main.swf", u"плееру не хватило памяти"),
              u"Воспроизведение ролика \"C:\\Пособие\\main.swf\" прервано: плееру не хватило памяти");
    EXPECT_EQ(RefusedMovieText(u"main.swf", kMetadataTimedOut),
              u"Не удалось загрузить ролик \"main.swf\": плеер не сообщил сведений о ролике за 30 секунд");
}

}  // namespace
}  // namespace guide::page
