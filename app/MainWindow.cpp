// The main window: timers, keys and the players' notifications go to the rules through the gate;
// the rules' effects go to the players, the high-score file and the dialog. The stage reaches the
// screen after every tick, never during one.
#include "app/MainWindow.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/GameKeys.h"
#include "app/GameOverDialog.h"
#include "app/Icon.h"
#include "platform/Application.h"

namespace kerovan::app {

namespace {
platform::FormPlacement MainPlacement() {
  platform::FormPlacement placement;
  placement.clientWidth = StageWidth;
  placement.clientHeight = StageHeight;
  placement.centred = true;
  placement.scalable = true;
  return placement;
}

std::string CurrentFolder() {
  char* folder = getcwd(nullptr, 0);
  if (folder == nullptr) {
    throw std::runtime_error(std::string("cannot read the current folder: ") +
                             std::strerror(errno));
  }
  std::string result(folder);
  std::free(folder);
  return result;
}
}  // namespace

MainWindow::MainWindow(platform::Application& app, HighScoreFile highScoreFile)
    : Form(app, app.Title(), MainPlacement()),
      highScoreFile_(std::move(highScoreFile)),
      padKeys_(
          app, [this](uint16_t key) { rules_.KeyDown(key); },
          [this] { return App().ModalForm() == nullptr; }) {
  icon_ = MakeIcon();
  if (icon_ != nullptr) SetIcon(icon_);
  frameTimer_.onTimer = [this] { FrameTick(); };
  countdownTimer_.onTimer = [this] { CountdownTick(); };
  app.AddTimer(frameTimer_);
  app.AddTimer(countdownTimer_);
  Player(Cue::GameMusic).OnNotify = [this] { rules_.GameMusicEnded(); };
  Player(Cue::TitleMusic).OnNotify = [this] { rules_.TitleMusicEnded(); };
}

MainWindow::~MainWindow() {
  App().RemoveTimer(frameTimer_);
  App().RemoveTimer(countdownTimer_);
  if (icon_ != nullptr) SDL_FreeSurface(icon_);
}

void MainWindow::Create() { rules_.CreateMainWindow(); }

bool MainWindow::PlayerOpen(Cue cue) const { return players_[IndexOf(cue)].IsOpen(); }

std::string MainWindow::PlayerPath(Cue cue) const {
  return folder_ + "/" + std::string(CueFile(cue));
}

void MainWindow::FrameTick() {
  rules_.FrameTick();
  Present(painter_.Stage());
  if (afterFrame) afterFrame();
}

void MainWindow::CountdownTick() {
  rules_.CountdownTick();
  Present(painter_.Stage());
}

// F11 is the one key of the window itself; it is not passed to the rules.
void MainWindow::KeyDown(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_F11) {
    if (key.repeat == 0) ToggleFullScreen();
    return;
  }
  if (std::optional<uint16_t> code = GameKeyOf(key.keysym.sym)) rules_.KeyDown(*code);
}

void MainWindow::ControllerButton(const SDL_ControllerButtonEvent& button) {
  padKeys_.Button(button);
}

void MainWindow::ControllerAxis(const SDL_ControllerAxisEvent& axis) { padKeys_.Axis(axis); }

void MainWindow::Paint() { Repaint(painter_.Stage()); }

void MainWindow::Shown() {
  padKeys_.SetPace(platform::KeyboardRepeatPace(Window()));
  Repaint(painter_.Stage());
}

int64_t MainWindow::ClockSeconds() {
  return rules_.ClockSeconds(static_cast<int64_t>(std::time(nullptr)));
}

// The first file that cannot be opened is reported, and the later players stay closed.
void MainWindow::OpenPlayers() {
  try {
    folder_ = CurrentFolder();
  } catch (const std::exception& error) {
    App().ShowError(error.what());
    return;
  }
  for (const CueEntry& entry : CueTable) {
    try {
      Player(entry.cue).Open(PlayerPath(entry.cue));
    } catch (const std::exception& error) {
      App().ShowError(error.what());
      return;
    }
  }
}

// A player that is not open skips its commands, so the game keeps running without that sound.
void MainWindow::Play(Cue cue) {
  if (PlayerOpen(cue)) Player(cue).Play();
}

void MainWindow::Stop(Cue cue) {
  if (PlayerOpen(cue)) Player(cue).Stop();
}

void MainWindow::Rewind(Cue cue) {
  if (PlayerOpen(cue)) Player(cue).Rewind();
}

void MainWindow::Pause(int32_t milliseconds) { platform::Application::Sleep(milliseconds); }

int32_t MainWindow::ReadHighScore(int32_t defaultValue) {
  return highScoreFile_.Read(defaultValue);
}

// A failed write is shown once; the game then goes on to the dialog as if it had succeeded.
void MainWindow::WriteHighScore(int32_t value) {
  try {
    highScoreFile_.Write(value);
  } catch (const std::exception& error) {
    App().ShowError(std::string("The high score was not saved: ") + error.what());
  }
}

void MainWindow::SetTimers(bool frameTimer, bool countdownTimer) {
  frameTimer_.SetEnabled(frameTimer);
  countdownTimer_.SetEnabled(countdownTimer);
}

DialogAnswer MainWindow::ShowGameOverDialog() {
  if (gameOverDialog_ == nullptr) return rules_.Answer(DialogAnswer::Closed);
  return rules_.Answer(gameOverDialog_->Ask(*this));
}

void MainWindow::CloseMainWindow() { App().Terminate(); }

}  // namespace kerovan::app
