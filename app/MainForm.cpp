// The main window: timers and keys go to the rules, the rules' effects go to the stage, the
// players, the high-score file and the dialog. The stage reaches the screen after every tick, never
// during one.
#include "app/MainForm.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/GameOverForm.h"
#include "app/Icon.h"
#include "app/KeyCodes.h"
#include "platform/Application.h"

namespace kerovan::app {

namespace {
platform::FormPlacement MainPlacement() {
  platform::FormPlacement placement;
  placement.clientWidth = ClientWidth;
  placement.clientHeight = ClientHeight;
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

TMainForm::TMainForm(platform::Application& app, HighScoreFile highScoreFile)
    : Form(app, app.Title(), MainPlacement()),
      highScoreFile_(std::move(highScoreFile)),
      padKeys_(
          app, [this](uint16_t key) { game_.FormKeyDown(key); },
          [this] { return App().ModalForm() == nullptr; }) {
  icon_ = MakeIcon();
  if (icon_ != nullptr) SetIcon(icon_);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
  app.AddTimer(Timer1);
  app.AddTimer(Timer2);
  Player(Cue::GameMusic).OnNotify = [this] { game_.Sound(); };
  Player(Cue::TitleMusic).OnNotify = [this] { game_.Music(); };
}

TMainForm::~TMainForm() {
  App().RemoveTimer(Timer1);
  App().RemoveTimer(Timer2);
  if (icon_ != nullptr) SDL_FreeSurface(icon_);
}

void TMainForm::Create() { game_.CreateMainWindow(); }

bool TMainForm::PlayerOpen(Cue cue) const { return players_[static_cast<size_t>(cue)].IsOpen(); }

std::string TMainForm::PlayerPath(Cue cue) const {
  return folder_ + "/" + PlayerFiles[static_cast<size_t>(cue)];
}

void TMainForm::Timer1Timer() {
  game_.Timer1Timer();
  Present(painter_.Stage());
  if (AfterFrame) AfterFrame();
}

void TMainForm::Timer2Timer() {
  game_.Timer2Timer();
  Present(painter_.Stage());
}

// F11 is the one key of the window itself; it is not passed to the rules.
void TMainForm::KeyDown(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_F11) {
    if (key.repeat == 0) ToggleFullScreen();
    return;
  }
  if (std::optional<uint16_t> code = VirtualKeyOf(key.keysym.sym)) game_.FormKeyDown(*code);
}

void TMainForm::ControllerButton(const SDL_ControllerButtonEvent& button) {
  padKeys_.Button(button);
}

void TMainForm::ControllerAxis(const SDL_ControllerAxisEvent& axis) { padKeys_.Axis(axis); }

void TMainForm::Paint() { Repaint(painter_.Stage()); }

void TMainForm::Shown() {
  padKeys_.SetPace(platform::KeyboardRepeatPace(Window()));
  Repaint(painter_.Stage());
}

int64_t TMainForm::ClockSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

// The first file that cannot be opened is reported, and the later players stay closed.
void TMainForm::OpenPlayers() {
  try {
    folder_ = CurrentFolder();
  } catch (const std::exception& error) {
    App().ShowError(error.what());
    return;
  }
  for (int i = 0; i < CueCount; ++i) {
    try {
      players_[static_cast<size_t>(i)].Open(PlayerPath(static_cast<Cue>(i)));
    } catch (const std::exception& error) {
      App().ShowError(error.what());
      return;
    }
  }
}

// A player that is not open skips its commands, so the game keeps running without that sound.
void TMainForm::Play(Cue cue) {
  if (PlayerOpen(cue)) Player(cue).Play();
}

void TMainForm::Stop(Cue cue) {
  if (PlayerOpen(cue)) Player(cue).Stop();
}

void TMainForm::Rewind(Cue cue) {
  if (PlayerOpen(cue)) Player(cue).Rewind();
}

void TMainForm::Pause(int32_t milliseconds) { platform::Application::Sleep(milliseconds); }

int32_t TMainForm::ReadHighScore(int32_t defaultValue) { return highScoreFile_.Read(defaultValue); }

// A failed write is shown once; the game then goes on to the dialog as if it had succeeded.
void TMainForm::WriteHighScore(int32_t value) {
  try {
    highScoreFile_.Write(value);
  } catch (const std::exception& error) {
    App().ShowError(std::string("The high score was not saved: ") + error.what());
  }
}

void TMainForm::SetTimers(bool frameTimer, bool countdownTimer) {
  Timer1.SetEnabled(frameTimer);
  Timer2.SetEnabled(countdownTimer);
}

int32_t TMainForm::ShowGameOverDialog() {
  if (GameOver == nullptr) return mrCancel;
  return GameOver->ShowModal(this);
}

void TMainForm::CloseMainWindow() { App().Terminate(); }

}  // namespace kerovan::app
