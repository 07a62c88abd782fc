// The cues and their files: each event of the game plays its own sound file, and each piece of
// music is played again only in its own phase, so the title music loops on the title screen and
// the game music from the first game on.
#include <functional>
#include <string>
#include <vector>

#include "CoreFixture.h"

namespace kerovan::testing {
namespace {

class CueTableTest : public CoreTest {
 protected:
  // The files of the cues played since the last Forget().
  std::vector<std::string> PlayedFiles() const {
    std::vector<std::string> files;
    for (Cue cue : shell_.played) files.emplace_back(CueFile(cue));
    return files;
  }
};

struct EventCase {
  const char* event;
  std::function<void()> setUp;  // then everything recorded is forgotten
  std::function<void()> run;
  std::vector<std::string> files;
};

// The sound folder's file names are the game's: whoever replaces a sound replaces the file of its
// event.
TEST_F(CueTableTest, EachEventPlaysItsOwnFile) {
  const std::vector<EventCase> table = {
      {"the title screen", [] {}, [&] { game_.CreateMainWindow(); }, {"Music.mid"}},
      {"Enter on the title screen",
       [&] { game_.CreateMainWindow(); },
       [&] { game_.KeyDown(Key::Enter); },
       {"Sound.mid"}},
      {"a fire key", [&] { StartGame(); }, [&] { game_.KeyDown(Key::Space); }, {"Shot.wav"}},
      {"the exit command", [&] { StartGame(); }, [&] { game_.KeyDown(Key::Esc); }, {"Click.wav"}},
      {"a landing",
       [&] {
         StartGame({"EBA....."});
         ShotInFlight(6, 504, 'x');
       },
       [&] { Frames(1); },
       {"Stick.wav"}},
      {"a match marked",
       [&] {
         StartGame({"aa", "CB"});
       },
       [&] { Frames(1); },
       {"Hyu.wav"}},
      {"an emptied column leaving",
       [&] {
         StartGame({"a..", "aCB"});
         Frames(1);
       },
       [&] { Frames(1); },
       {"Shift.wav"}},
      {"game over",
       [&] {
         StartGame();
         s_.GameIsOver = 1;
       },
       [&] { Frames(1); },
       {"Failure.wav"}},
  };
  for (const EventCase& c : table) {
    SCOPED_TRACE(c.event);
    s_ = GameState{};
    shell_.clock = StartClock;
    c.setUp();
    Forget();
    c.run();
    EXPECT_EQ(PlayedFiles(), c.files);
  }
}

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
    s_ = GameState{};
    shell_.clock = StartClock;
    game_.CreateMainWindow();
    if (c.phase != Phase::Title) game_.KeyDown(Key::Enter);
    if (c.phase == Phase::AgainAfterGameOver) {
      shell_.answers = {DialogAnswer::Again};
      s_.GameIsOver = 1;
      game_.FrameTick();
    }
    Forget();
    if (c.notification == Notification::GameMusicEnded) {
      game_.GameMusicEnded();
    } else {
      game_.TitleMusicEnded();
    }
    EXPECT_EQ(shell_.calls, c.calls);
  }
}

}  // namespace
}  // namespace kerovan::testing
