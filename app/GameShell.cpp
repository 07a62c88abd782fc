// A game's effects: the timers' ticks go to the rules through the gate and the window shows them;
// the clock, the high-score file and the dialog answer the rules through the gate.
#include "app/GameShell.h"

#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/RulesGate.h"
#include "core/Keys.h"
#include "core/Script.h"
#include "platform/Application.h"
#include "platform/Translation.h"

namespace kerovan::app {

GameShell::GameShell(platform::Application& app, audio::AudioDevice& audio, platform::Pause& pause,
                     HighScoreFile highScoreFile)
    : WindowShell(app, audio), pause_(pause), highScoreFile_(std::move(highScoreFile)) {
  frameTimer_.onTimer = [this] { FrameTick(); };
  countdownTimer_.onTimer = [this] { CountdownTick(); };
  app.AddTimer(frameTimer_);
  app.AddTimer(countdownTimer_);
  // The countdown keeps what remained of its second; the frames start afresh, one period after
  // the resume, with no ticks to catch up.
  holds_ = {pause_.Holds(countdownTimer_, platform::Timer::Resumption::Remainder),
            pause_.Holds(frameTimer_, platform::Timer::Resumption::Afresh)};
}

GameShell::~GameShell() {
  for (platform::Pause::ListenerId id : holds_) pause_.Forget(id);
  App().RemoveTimer(frameTimer_);
  App().RemoveTimer(countdownTimer_);
}

void GameShell::FrameTick() {
  Rules().FrameTick();
  Window().TicksTaken(true);
}

void GameShell::CountdownTick() {
  Rules().CountdownTick();
  Window().TicksTaken(false);
}

bool GameShell::MayPause() const {
  const GameState& s = Rules().State();
  return s.Playing == 1 && s.GameIsOver == 0 && s.Closed == 0;
}

Context GameShell::ControlsContext(bool paused) const {
  if (paused) return Context::Pause;
  return Rules().State().Playing == 1 ? Context::Game : Context::Title;
}

int64_t GameShell::ClockSeconds() {
  return Rules().ClockSeconds(dailyClock_ ? *dailyClock_
                                          : static_cast<int64_t>(std::time(nullptr)));
}

// Only on the title screen, where Enter deals the first game.
void GameShell::StartDaily() {
  if (Rules().State().Playing != 0) return;
  dailyClock_ = replay::DayStart(static_cast<int64_t>(std::time(nullptr)));
  Rules().Daily(*dailyClock_);
  if (scores_ != nullptr) scores_->PlayDaily(replay::DayText(*dailyClock_));
  Rules().KeyDown(Key::Enter);
}

void GameShell::Pause(int32_t milliseconds) { platform::Application::Sleep(milliseconds); }

int32_t GameShell::ReadHighScore(int32_t defaultValue) {
  return Rules().StoredHighScore(highScoreFile_.Read(defaultValue));
}

// Another copy of the game may have stored a higher score since this game read it: the file keeps
// the larger, so that no score is lost (the rules' own value stays as it is). A failed write is
// shown once; the game then goes on to the dialog as if it had succeeded.
void GameShell::WriteHighScore(int32_t value) {
  try {
    highScoreFile_.WriteKeepingHigher(value);
  } catch (const std::exception& error) {
    App().ShowError(
        platform::Fill(platform::Tr("The high score was not saved: {1}"), {error.what()}));
  }
}

void GameShell::SetTimers(bool frameTimer, bool countdownTimer) {
  frameTimer_.SetEnabled(frameTimer);
  countdownTimer_.SetEnabled(countdownTimer);
}

// The name for the score table is asked before the dialog; the table gets the game only once the
// dialog's answer is in the recording, and shows it before the answer reaches the rules. Nothing of
// the name or the table reaches the rules.
DialogAnswer GameShell::ShowGameOverDialog() {
  const int32_t score = Rules().State().Score;
  std::optional<std::string> name;
  if (scores_ != nullptr && scores_->Enters(score)) {
    name = Window().AskName(score, scores_->LastName());
  }
  const Statistics game = Rules().TakeGameStatistics();
  const DialogAnswer answer = Rules().Answer(Window().AskGameOver());
  if (scores_ != nullptr) scores_->Count(game);
  if (name) {
    scores_->Enter(score, *name);
    Window().ShowScores(scores_->Title(), scores_->Rows(), scores_->Footer(), true);
  }
  return answer;
}

void GameShell::CloseMainWindow() { App().Terminate(); }

}  // namespace kerovan::app
