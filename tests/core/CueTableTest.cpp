// The music players' end notifications as cues: each piece is played again only in its own phase,
// so the title music loops on the title screen and the game music from the first game on.
#include <string>
#include <vector>

#include "CoreFixture.h"

namespace kerovan::testing {
namespace {

class CueTableTest : public CoreTest {};

enum class Phase { Title, Playing, AgainAfterGameOver };
enum class Notification { GameMusicEnded, TitleMusicEnded };

struct NotificationCase {
  Phase phase;
  Notification notification;
  std::vector<std::string> calls;
};

TEST_F(CueTableTest, EachPieceIsPlayedAgainOnlyInItsOwnPhase) {
  const std::vector<NotificationCase> table = {
      {Phase::Title, Notification::TitleMusicEnded, {"play TitleMusic"}},
      {Phase::Title, Notification::GameMusicEnded, {}},
      {Phase::Playing, Notification::GameMusicEnded, {"play GameMusic"}},
      {Phase::Playing, Notification::TitleMusicEnded, {}},
      // A game started again from the game-over dialog keeps the game music, never the title's.
      {Phase::AgainAfterGameOver, Notification::GameMusicEnded, {"play GameMusic"}},
      {Phase::AgainAfterGameOver, Notification::TitleMusicEnded, {}},
  };
  for (const NotificationCase& c : table) {
    SCOPED_TRACE("phase " + std::to_string(static_cast<int>(c.phase)) + ", notification " +
                 std::to_string(static_cast<int>(c.notification)));
    s = GameState{};
    shell.clock = kClock;
    game.CreateMainWindow();
    if (c.phase != Phase::Title) game.KeyDown(Key::Enter);
    if (c.phase == Phase::AgainAfterGameOver) {
      shell.answers = {DialogAnswer::Again};
      s.GameIsOver = 1;
      game.FrameTick();
    }
    Forget();
    if (c.notification == Notification::GameMusicEnded) {
      game.GameMusicEnded();
    } else {
      game.TitleMusicEnded();
    }
    EXPECT_EQ(shell.calls, c.calls);
  }
}

}  // namespace
}  // namespace kerovan::testing
