// A run recorded at the rules' gate plays back exactly: kerovan-replay's runner, given the
// recording, ends in the same state (board, deck, scores, timers, generator ...), with the same
// games and the same saved high score, also when the store did not keep what the rules wrote. Cut
// anywhere, a recording plays up to the cut.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/RulesGate.h"
#include "core/Keys.h"
#include "core/RecordingCheck.h"
#include "core/SilentShell.h"
#include "tools/replay/Replay.h"

namespace kerovan::app {
namespace {

// The window's side as the gate sees it: a clock, a high-score store and the dialog's answers,
// each value passed through the gate as the main window passes it.
class GateShell final : public SilentShell {
 public:
  RulesGate* gate = nullptr;
  int64_t clock = 1000;
  std::optional<int32_t> stored;
  bool storeKeepsWrites = true;
  std::deque<DialogAnswer> answers;
  std::optional<int32_t> saved;
  std::vector<int32_t> gameOverScores;
  bool frameTimer = false, countdownTimer = false, closed = false;

  int64_t ClockSeconds() override { return gate->ClockSeconds(clock); }
  int32_t ReadHighScore(int32_t defaultValue) override {
    return gate->StoredHighScore(stored.value_or(defaultValue));
  }
  void WriteHighScore(int32_t value) override {
    saved = value;
    if (storeKeepsWrites) stored = value;
  }
  void SetTimers(bool frame, bool countdown) override {
    frameTimer = frame;
    countdownTimer = countdown;
  }
  DialogAnswer ShowGameOverDialog() override {
    gameOverScores.push_back(gate->State().Score);
    DialogAnswer answer = DialogAnswer::End;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    return gate->Answer(answer);
  }
  void CloseMainWindow() override { closed = true; }
};

struct RunPlan {
  std::optional<int32_t> storedAtStart;
  bool storeKeepsWrites;
  std::deque<DialogAnswer> answers;
  bool endWithEsc;
};

// A live run: a player who starts a game, mostly fires, sometimes moves, with the clock moving on
// each second; it ends at the dialog's "end" or "close", or with Esc. `afterEachInput` sees the
// run after every input.
class LiveRun {
 public:
  explicit LiveRun(const RunPlan& run) {
    shell_.gate = &gate_;
    shell_.stored = run.storedAtStart;
    shell_.storeKeepsWrites = run.storeKeepsWrites;
    shell_.answers = run.answers;
    gate_.Record(&recording_);
    gate_.CreateMainWindow();
    endWithEsc_ = run.endWithEsc;
  }

  void Play(const std::function<void()>& afterEachInput = [] {}) {
    std::mt19937 random(7);
    Press(kerovan::Key::Enter, afterEachInput);
    for (int tick = 1; tick < 64 * 600 && !shell_.closed; ++tick) {
      if (!shell_.frameTimer) break;
      gate_.FrameTick();
      afterEachInput();
      if (tick % 64 == 0 && shell_.countdownTimer && !shell_.closed) {
        ++shell_.clock;
        gate_.CountdownTick();
        afterEachInput();
      }
      if (shell_.closed) break;
      if (endWithEsc_ && shell_.gameOverScores.size() == 2) {
        Press(kerovan::Key::Esc, afterEachInput);
        break;
      }
      if (tick % 16 == 0) {
        const uint16_t keys[] = {kerovan::Key::Space, kerovan::Key::Space, kerovan::Key::X,
                                 kerovan::Key::Left,  kerovan::Key::Right, kerovan::Key::Up};
        Press(keys[random() % 6], afterEachInput);
      }
    }
    recording_.End();
  }

  std::string TakeText() { return recording_.TakeText(); }
  const GameState& State() const { return gate_.State(); }
  const GateShell& Shell() const { return shell_; }

 private:
  void Press(uint16_t key, const std::function<void()>& afterEachInput) {
    gate_.KeyDown(key);
    afterEachInput();
  }

  GateShell shell_;
  NullPainter painter_;
  RulesGate gate_{shell_, painter_};
  replay::Recording recording_;
  bool endWithEsc_ = false;
};

std::unique_ptr<replay::Replay> Played(std::string_view text) {
  auto replay = std::make_unique<replay::Replay>(replay::Options{.events = false, .draw = false});
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    if (auto step = replay::ParseLine(line)) replay->Run(*step);
  }
  replay->Start();
  return replay;
}

TEST(RecordedRun, PlaysBackToTheSameStateGamesAndSavedHighScore) {
  using enum DialogAnswer;
  const RunPlan runs[] = {
      {std::nullopt, true, {Again, Again, End}, false},
      {500, true, {Again, Closed}, false},
      {-5, false, {Again, Again, Again, End}, false},  // the store keeps nothing written
      {0, true, {Again, Again, Again}, true},          // Esc after the second game over
  };
  for (const RunPlan& run : runs) {
    SCOPED_TRACE(::testing::Message()
                 << "stored " << run.storedAtStart.value_or(-1) << ", keeps "
                 << run.storeKeepsWrites << ", answers " << run.answers.size());
    LiveRun live(run);
    live.Play();
    const std::string text = live.TakeText();
    ASSERT_TRUE(live.Shell().closed) << "the run did not end";
    ASSERT_GE(live.Shell().gameOverScores.size(), 2u);

    const replay::RecordingCheck check = replay::CheckRecording(text);
    EXPECT_TRUE(check.Complete());
    std::unique_ptr<replay::Replay> replay = Played(text);
    EXPECT_TRUE(replay->State() == live.State()) << "the states differ";
    EXPECT_EQ(replay->State().Score, live.State().Score);
    EXPECT_EQ(replay->State().HighScore, live.State().HighScore);
    EXPECT_EQ(replay->Shell().Outside().SavedHighScore(), live.Shell().saved);
    std::vector<int32_t> replayed;
    for (const replay::GameRecord& game : replay->Shell().Games()) {
      if (game.over) replayed.push_back(game.score);
    }
    EXPECT_EQ(replayed, live.Shell().gameOverScores);
    EXPECT_EQ(text.find("store", text.find("store") + 1) != std::string::npos,
              !run.storeKeepsWrites)
        << "a later store line only when the store did not keep a write";
  }
}

// Cut in the middle of any line, a recording plays its whole lines: the state the live run had
// when the last of them was written.
TEST(RecordedRun, ACutRecordingPlaysUpToTheCut) {
  LiveRun live({500, true, {DialogAnswer::Again, DialogAnswer::End}, false});
  std::string text;
  std::vector<std::pair<size_t, GameState>> moments;  // the text's length and the state after it
  live.Play([&] {
    text += live.TakeText();
    moments.emplace_back(text.size(), live.State());
  });
  text += live.TakeText();
  ASSERT_GT(moments.size(), 200u);
  for (size_t i = 0; i + 1 < moments.size(); i += moments.size() / 24) {
    const auto& [length, state] = moments[i];
    const size_t nextLineEnd = text.find('\n', length);
    if (nextLineEnd == std::string::npos || nextLineEnd - length < 2) continue;
    SCOPED_TRACE(::testing::Message() << "cut in the line after byte " << length);
    const std::string cutText = text.substr(0, length + (nextLineEnd - length) / 2);
    const replay::RecordingCheck check = replay::CheckRecording(cutText);
    EXPECT_TRUE(check.cut);
    EXPECT_FALSE(check.Complete());
    ASSERT_EQ(check.playableBytes, length);
    EXPECT_TRUE(Played(text.substr(0, length))->State() == state) << "the states differ";
  }
}

}  // namespace
}  // namespace kerovan::app
