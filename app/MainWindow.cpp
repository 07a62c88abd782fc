// The main window: timers, keys and the players' notifications go to the rules through the gate;
// the rules' effects go to the players, the high-score file and the dialog. The stage reaches the
// screen after every tick, never during one, and only where something changed.
#include "app/MainWindow.h"

#include <SDL.h>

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

}  // namespace

MainWindow::MainWindow(platform::Application& app, HighScoreFile highScoreFile,
                       SettingsFile settings)
    : Form(app, app.Title(), MainPlacement()),
      highScoreFile_(std::move(highScoreFile)),
      settings_(std::move(settings)),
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
  painter_.SetColourMarks(settings_.Current().colourMarks);
}

MainWindow::~MainWindow() {
  App().RemoveTimer(frameTimer_);
  App().RemoveTimer(countdownTimer_);
  if (icon_ != nullptr) SDL_FreeSurface(icon_);
}

void MainWindow::Create() { rules_.CreateMainWindow(); }

bool MainWindow::PlayerOpen(Cue cue) const { return players_[IndexOf(cue)].IsOpen(); }

// The file the player was opened from; for a player that was not, its file in the current folder.
std::string MainWindow::PlayerPath(Cue cue) const {
  const std::string& opened = soundFiles_[IndexOf(cue)];
  return opened.empty() ? soundFolders_.current + "/" + std::string(CueFile(cue)) : opened;
}

void MainWindow::FrameTick() {
  rules_.FrameTick();
  PresentChanges();
  if (afterFrame) afterFrame();
}

void MainWindow::CountdownTick() {
  rules_.CountdownTick();
  PresentChanges();
}

void MainWindow::ShowAgain(const SDL_Rect& area) { SDL_UnionRect(&showAgain_, &area, &showAgain_); }

// What the stage's steps changed and what was asked to be shown again go to the screen together; a
// tick that changed neither presents nothing.
void MainWindow::PresentChanges() {
  const SDL_Rect stageChanges = painter_.TakeChangedArea();
  SDL_Rect area{};
  SDL_UnionRect(&stageChanges, &showAgain_, &area);
  showAgain_ = SDL_Rect{};
  if (!SDL_RectEmpty(&area)) Present(painter_.Stage(), area);
}

// F11 and F2 are keys of the window itself; they are not passed to the rules, and a held one does
// not repeat.
void MainWindow::KeyDown(const SDL_KeyboardEvent& key) {
  if (key.keysym.sym == SDLK_F11 || key.keysym.sym == SDLK_F2) {
    if (key.repeat != 0) return;
    if (key.keysym.sym == SDLK_F11) SwitchFullScreen();
    if (key.keysym.sym == SDLK_F2) ToggleColourMarks();
    return;
  }
  if (std::optional<uint16_t> code = GameKeyOf(key.keysym.sym)) rules_.KeyDown(*code);
}

// The panels change with the next frame, which comes within a frame tick during a game.
void MainWindow::ToggleColourMarks() {
  painter_.SetColourMarks(!painter_.ColourMarks());
  settings_.SetColourMarks(painter_.ColourMarks());
}

void MainWindow::SwitchFullScreen() {
  ToggleFullScreen();
  settings_.SetFullScreen(FullScreen());
}

void MainWindow::ControllerButton(const SDL_ControllerButtonEvent& button) {
  padKeys_.Button(button);
}

void MainWindow::ControllerAxis(const SDL_ControllerAxisEvent& axis) { padKeys_.Axis(axis); }

void MainWindow::Paint() { Repaint(painter_.Stage()); }

// The window comes back on the full screen when it was left there; should the full screen fail,
// the game goes on in the window.
void MainWindow::Shown() {
  padKeys_.SetPace(platform::KeyboardRepeatPace(Window()));
  Repaint(painter_.Stage());
  if (settings_.Current().fullScreen && !FullScreen()) {
    try {
      ToggleFullScreen();
    } catch (const std::exception& error) {
      App().ShowError(error.what());
    }
  }
}

int64_t MainWindow::ClockSeconds() {
  return rules_.ClockSeconds(static_cast<int64_t>(std::time(nullptr)));
}

// Each file from the current folder or else the installed data folder. The first file that is in
// neither or cannot be opened is reported, and the later players stay closed.
void MainWindow::OpenPlayers() {
  try {
    soundFolders_ = FindSoundFolders();
    for (const CueEntry& entry : CueTable) {
      soundFiles_[IndexOf(entry.cue)] = LocateSoundFile(soundFolders_, entry.file);
      Player(entry.cue).Open(PlayerPath(entry.cue));
    }
  } catch (const std::exception& error) {
    App().ShowError(error.what());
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
  return rules_.StoredHighScore(highScoreFile_.Read(defaultValue));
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
