// The real program in a real window on a private X server: keys in through XTest, pixels out
// through XGetImage, compared with the frames that the rules and the painter make without a window.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <thread>

#include "GameRun.h"
#include "Oracle.h"
#include "XServer.h"
#include "core/Layout.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

namespace kerovan::testing {
namespace {

using namespace std::chrono_literals;

// The main window's client area at its first size: the stage, one to one.
constexpr int ClientWidth = StageWidth, ClientHeight = StageHeight;
constexpr int DialogWidth = 261, DialogHeight = 108;
constexpr SDL_Rect WholeStage{0, 0, ClientWidth, ClientHeight};
// Right of the board and above the cannon: only the labels and the two numbers are drawn here.
constexpr SDL_Rect HudRegion{864, 100, ClientWidth - 864, 540};

int CountLines(const std::string& text, const std::string& part) {
  int count = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find(part) != std::string::npos) ++count;
    start = end + 1;
  }
  return count;
}

class EndToEnd : public ::testing::Test {
 protected:
  // The shown window of the program with this client size.
  std::optional<ScreenWindow> Shown(int width, int height) {
    for (const ScreenWindow& w : x_.Windows("Kerovan")) {
      if (w.viewable && w.width == width && w.height == height) return w;
    }
    return std::nullopt;
  }
  // A shown error box: a window of the program that is neither the main window nor the dialog.
  std::optional<ScreenWindow> ErrorBox() {
    for (const ScreenWindow& w : x_.Windows("Kerovan")) {
      bool known = (w.width == ClientWidth && w.height == ClientHeight) ||
                   (w.width == DialogWidth && w.height == DialogHeight);
      if (w.viewable && !known) return w;
    }
    return std::nullopt;
  }
  ScreenWindow MainWindow() {
    EXPECT_TRUE(WaitFor([&] { return Shown(ClientWidth, ClientHeight).has_value(); }, 30s));
    return Shown(ClientWidth, ClientHeight).value_or(ScreenWindow{});
  }
  Picture Client(const ScreenWindow& main) {
    return x_.Grab(main.x, main.y, ClientWidth, ClientHeight);
  }
  // Waits until the window shows one of the replays' stages within `region`; its index, or -1.
  int WaitForStage(const ScreenWindow& main, const std::vector<Replay*>& replays,
                   SDL_Rect region = WholeStage, std::chrono::milliseconds timeout = 10s) {
    int found = -1;
    WaitFor(
        [&] {
          Picture picture = Client(main);
          for (size_t i = 0; i < replays.size() && found < 0; ++i) {
            if (SameAsStage(picture, replays[i]->Stage(), region)) found = static_cast<int>(i);
          }
          return found >= 0;
        },
        timeout);
    return found;
  }
  // Starts a game with Enter and returns the replay whose deal the window shows.
  std::unique_ptr<Replay> StartGame(const ScreenWindow& main, int32_t highScore) {
    int64_t first = std::time(nullptr);
    x_.Keys({"Return"});
    auto games = StartedGames(first, first + 2, highScore);
    std::vector<Replay*> candidates;
    for (auto& g : games) candidates.push_back(g.get());
    int index = WaitForStage(main, candidates);
    if (index < 0) return nullptr;
    return std::move(games[static_cast<size_t>(index)]);
  }
  // Fires into the same column (with X, which the dialog ignores) until the dialog or an error
  // box is shown.
  void FireUntilGameOver() {
    for (int shot = 0; shot < 150; ++shot) {
      if (Shown(DialogWidth, DialogHeight) || ErrorBox()) return;
      x_.Keys({"x"});
      std::this_thread::sleep_for(250ms);
    }
  }
  // The dialog's "focused" look: the outer black frame of a button.
  bool ButtonFocused(const ScreenWindow& dialog, int buttonLeft) {
    Picture top = x_.Grab(dialog.x + buttonLeft + 10, dialog.y + 64, 100, 1);
    return std::all_of(top.pixels.begin(), top.pixels.end(), [](uint32_t p) { return p == 0; });
  }

  XServer x_;
};

TEST_F(EndToEnd, TitleThenAGameWithFireAndMovesThenEscEnds) {
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  EXPECT_EQ(main.x, (1280 - ClientWidth) / 2);  // centred
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  ASSERT_EQ(WaitForStage(main, {title.get()}), 0) << "no title screen";

  std::unique_ptr<Replay> game = StartGame(main, 0);
  ASSERT_NE(game, nullptr) << "Enter did not show a new game's first frame";
  int panels = 0;
  for (int row = 0; row < PlayRows; ++row) {
    for (int col = 0; col < PlayColumns; ++col) panels += game->State().Cells[row][col].Kind >= 0;
  }
  EXPECT_EQ(panels, 39);

  // A fired panel flies up and joins the cannon's column; the board settles.
  x_.Keys({"space"});
  game->PressKey(Key::Space);
  game->Ticks(200);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "the shot did not land as the rules say";

  // The cannon stops at the left edge, then at the right edge.
  x_.Keys(std::vector<std::string>(8, "Left"));
  for (int i = 0; i < 8; ++i) game->PressKey(Key::Left);
  game->Ticks(1);
  EXPECT_EQ(game->State().CannonX, 30);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "the cannon is not at the left edge";
  x_.Keys(std::vector<std::string>(14, "Right"));
  for (int i = 0; i < 14; ++i) game->PressKey(Key::Right);
  game->Ticks(1);
  EXPECT_EQ(game->State().CannonX, 798);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "the cannon is not at the right edge";

  x_.Keys({"Escape"});
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  EXPECT_EQ(CountLines(run.ErrorOutput(), "Kerovan:"), 0) << run.ErrorOutput();
  EXPECT_FALSE(std::filesystem::exists(run.HighScoreFile())) << "Esc must save nothing";
}

// The window manager's close box during a game ends the program at once, as a success, saving
// nothing.
TEST_F(EndToEnd, TheCloseBoxDuringAGameEndsWithSuccessSavingNothing) {
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> game = StartGame(main, 0);
  ASSERT_NE(game, nullptr) << "Enter did not show a new game's first frame";
  x_.CloseBox(main.id);
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  EXPECT_EQ(CountLines(run.ErrorOutput(), "Kerovan:"), 0) << run.ErrorOutput();
  EXPECT_FALSE(std::filesystem::exists(run.HighScoreFile())) << "the close box must save nothing";
}

TEST_F(EndToEnd, GameOverSavesShowsTheDialogAndAgainShowsTheNewHighScore) {
  GameRun run(x_.DisplayName());
  platform::CreateFolders(run.DataHome().File("kerovan"));
  const std::string others = "; my scores\n[Other]\nA=1\n";
  WriteText(run.HighScoreFile(), others + "[HIGHSCORE]\nKRVHS=-5\n");
  run.Start();
  ScreenWindow main = MainWindow();
  ASSERT_NE(StartGame(main, -5), nullptr) << "the first game does not show the stored -5";

  FireUntilGameOver();
  std::optional<ScreenWindow> dialog = Shown(DialogWidth, DialogHeight);
  ASSERT_TRUE(dialog) << "no game-over dialog";
  EXPECT_EQ(dialog->x, 320);
  EXPECT_EQ(dialog->y, 327);

  // A score of 0 or more beats the stored -5; the file keeps everything else; the last frame's
  // score is the value written.
  int32_t saved = platform::IniFile(run.HighScoreFile()).ReadInteger("HIGHSCORE", "KRVHS", -99);
  EXPECT_GE(saved, 0);
  EXPECT_TRUE(ReadText(run.HighScoreFile()).starts_with(others));
  view::StagePainter hud;
  GameState shown;
  shown.HighScore = -5;
  shown.Score = saved;
  hud.FillStage(Fill::Black);
  hud.DrawHud(shown);
  EXPECT_TRUE(SameAsStage(Client(main), hud.Stage(), HudRegion))
      << "the file does not hold the score of the last frame";

  // "again" has the focus; Esc does nothing.
  EXPECT_TRUE(ButtonFocused(*dialog, 8));
  EXPECT_FALSE(ButtonFocused(*dialog, 136));
  x_.Keys({"Escape"});
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(Shown(DialogWidth, DialogHeight)) << "Esc closed the dialog";

  // Enter chooses "again": the dialog goes and a new game shows the new high score.
  ASSERT_NE(StartGame(main, saved), nullptr) << "no new game showing the high score " << saved;
  EXPECT_FALSE(Shown(DialogWidth, DialogHeight));

  // The same dialog again, with the focus on "again" afresh; Tab moves it, Enter chooses "end".
  FireUntilGameOver();
  dialog = Shown(DialogWidth, DialogHeight);
  ASSERT_TRUE(dialog) << "no second game-over dialog";
  EXPECT_TRUE(ButtonFocused(*dialog, 8));
  x_.Keys({"Tab"});
  EXPECT_TRUE(WaitFor([&] { return ButtonFocused(*dialog, 136); }, 3s));
  EXPECT_FALSE(ButtonFocused(*dialog, 8));
  x_.Keys({"Return"});
  EXPECT_EQ(run.WaitForExit(15s), 0);
  EXPECT_GE(platform::IniFile(run.HighScoreFile()).ReadInteger("HIGHSCORE", "KRVHS", -99), saved);
}

TEST_F(EndToEnd, AFailedSaveIsReportedOnceAndTheDialogStillComes) {
  GameRun run(x_.DisplayName());
  WriteText(run.DataHome().File("kerovan"), "a file where the data folder should be");
  run.Start();
  ScreenWindow main = MainWindow();
  ASSERT_NE(StartGame(main, 0), nullptr);

  FireUntilGameOver();
  std::optional<ScreenWindow> box = ErrorBox();
  ASSERT_TRUE(box) << "no error box";
  EXPECT_FALSE(Shown(DialogWidth, DialogHeight));
  EXPECT_EQ(CountLines(run.ErrorOutput(), "KRV.INI"), 1) << run.ErrorOutput();

  x_.KeyToWindow(box->id, "Return");
  ASSERT_TRUE(WaitFor([&] { return Shown(DialogWidth, DialogHeight).has_value(); }, 10s));
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(ErrorBox()) << "the error was shown again";
  EXPECT_EQ(CountLines(run.ErrorOutput(), "KRV.INI"), 1) << run.ErrorOutput();

  // A mouse click on "again" starts a new game; its game over reports the failure once more.
  std::optional<ScreenWindow> dialog = Shown(DialogWidth, DialogHeight);
  x_.Click(dialog->x + 8 + 60, dialog->y + 64 + 12);
  ASSERT_TRUE(WaitFor([&] { return !Shown(DialogWidth, DialogHeight).has_value(); }, 10s));
  FireUntilGameOver();
  box = ErrorBox();
  ASSERT_TRUE(box) << "no error box at the second game over";
  EXPECT_EQ(CountLines(run.ErrorOutput(), "KRV.INI"), 2) << run.ErrorOutput();
  x_.KeyToWindow(box->id, "Return");
  ASSERT_TRUE(WaitFor([&] { return Shown(DialogWidth, DialogHeight).has_value(); }, 10s));

  // The dialog's close box answers like "end".
  x_.CloseBox(Shown(DialogWidth, DialogHeight)->id);
  EXPECT_EQ(run.WaitForExit(15s), 0);
}

TEST_F(EndToEnd, AMissingSoundFileEndsTheStartWithAFailureStatus) {
  // The first player's file is missing: it is reported, the later players stay closed, and the
  // start reports the title music's player.
  GameRun run(x_.DisplayName(), {std::string(CueFile(Cue::ShotCue))});
  run.Start();
  for (const std::string_view file : {CueFile(Cue::ShotCue), CueFile(Cue::TitleMusic)}) {
    ASSERT_TRUE(WaitFor([&] { return ErrorBox().has_value(); }, 30s))
        << "no error box for " << file << ": " << run.ErrorOutput();
    EXPECT_NE(run.ErrorOutput().find(file), std::string::npos) << run.ErrorOutput();
    EXPECT_FALSE(Shown(ClientWidth, ClientHeight)) << "the main window was shown";
    x_.KeyToWindow(ErrorBox()->id, "Return");
    ASSERT_TRUE(WaitFor([&] { return !ErrorBox().has_value(); }, 10s));
  }
  std::optional<int> status = run.WaitForExit(15s);
  ASSERT_TRUE(status);
  EXPECT_NE(*status, 0);
  EXPECT_EQ(CountLines(run.ErrorOutput(), "Kerovan:"), 2) << run.ErrorOutput();
}

TEST(NoDisplay, TheProgramSaysSoAndFails) {
  GameRun run("");
  run.Start();
  std::optional<int> status = run.WaitForExit(30s);
  ASSERT_TRUE(status) << "the program runs on without a display";
  EXPECT_NE(*status, 0);
  EXPECT_NE(run.ErrorOutput().find("display"), std::string::npos) << run.ErrorOutput();
}

}  // namespace
}  // namespace kerovan::testing
