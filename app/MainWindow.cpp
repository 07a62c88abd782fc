// The main window: timers, keys and the players' notifications go to the rules through the gate;
// the rules' effects go to the players, the high-score file and the dialog. The stage reaches the
// screen after every tick, never during one, and only where something changed; what shows over it
// (the pause, the volume) reaches the screen when it appears, changes or goes.
#include "app/MainWindow.h"

#include <SDL.h>

#include <ctime>
#include <utility>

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

constexpr SDL_Rect WholeStage{0, 0, StageWidth, StageHeight};

// One player for each cue, on `audio` (players can be neither copied nor moved).
template <std::size_t... Index>
std::array<audio::MediaPlayer, CueCount> MakePlayers(audio::AudioDevice& audio,
                                                     std::index_sequence<Index...>) {
  return {((void)Index, audio::MediaPlayer(audio))...};
}

}  // namespace

MainWindow::MainWindow(platform::Application& app, audio::AudioDevice& audio,
                       platform::Pause& pause, HighScoreFile highScoreFile, SettingsFile settings)
    : Form(app, app.Title(), MainPlacement()),
      audio_(audio),
      pause_(pause),
      players_(MakePlayers(audio, std::make_index_sequence<CueCount>())),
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
  Player(Cue::GameMusic).onNotify = [this] { rules_.GameMusicEnded(); };
  Player(Cue::TitleMusic).onNotify = [this] { rules_.TitleMusicEnded(); };
  painter_.SetColourMarks(settings_.Current().colourMarks);
  ApplySound();
  volumeShown_.onTimer = [this] { HideVolume(); };
  focusCheck_.onTimer = [this] { CheckFocus(); };
  app.AddTimer(volumeShown_);
  app.AddTimer(focusCheck_);
}

MainWindow::~MainWindow() {
  App().RemoveTimer(frameTimer_);
  App().RemoveTimer(countdownTimer_);
  App().RemoveTimer(volumeShown_);
  App().RemoveTimer(focusCheck_);
  if (icon_ != nullptr) SDL_FreeSurface(icon_);
}

void MainWindow::Create() { rules_.CreateMainWindow(); }

void MainWindow::SetGameOverDialog(GameOverDialog* dialog) {
  gameOverDialog_ = dialog;
  if (dialog == nullptr) return;
  dialog->otherKey = [this](const SDL_KeyboardEvent& key) {
    std::optional<WindowKey> windowKey = WindowKeyOf(key.keysym.sym);
    if (windowKey && SoundKey(*windowKey)) WindowKeyDown(*windowKey, key.repeat != 0);
  };
}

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
  if (!SDL_RectEmpty(&area)) Present(WindowPicture(area), area);
}

// The window's own keys are not passed to the rules.
void MainWindow::KeyDown(const SDL_KeyboardEvent& key) {
  if (std::optional<WindowKey> windowKey = WindowKeyOf(key.keysym.sym)) {
    WindowKeyDown(*windowKey, key.repeat != 0);
    return;
  }
  if (std::optional<uint16_t> code = GameKeyOf(key.keysym.sym)) rules_.KeyDown(*code);
}

void MainWindow::WindowKeyDown(WindowKey key, bool repeat) {
  if (repeat && !Repeats(key)) return;
  const Settings& now = settings_.Current();
  switch (key) {
    case WindowKey::FullScreen:
      SwitchFullScreen();
      break;
    case WindowKey::ColourMarks:
      ToggleColourMarks();
      break;
    case WindowKey::Pause:
      if (Paused() || MayPause()) SetPaused(!Paused());
      break;
    case WindowKey::Mute:
      ChangeSound(now.volume, !now.mute);
      break;
    case WindowKey::VolumeDown:  // a step of the volume is meant to be heard: it ends the mute
      ChangeSound(now.volume - 1, false);
      break;
    case WindowKey::VolumeUp:
      ChangeSound(now.volume + 1, false);
      break;
  }
}

bool MainWindow::MayPause() const {
  const GameState& s = State();
  return s.Playing == 1 && s.GameIsOver == 0 && s.Closed == 0 && App().ModalForm() == nullptr;
}

void MainWindow::SetPaused(bool paused) {
  if (paused == Paused()) return;
  rules_.HoldKeys(paused);
  PauseTimers(paused);
  if (paused) padKeys_.LetGo();
  pause_.Set(paused);
  overlay_.SetPaused(paused);
  ShowAgain(overlay_.PauseArea());
  PresentChanges();
}

// The countdown keeps what remained of its second; the frames start afresh, one period after the
// resume, with no ticks to catch up.
void MainWindow::PauseTimers(bool paused) {
  if (paused) {
    frameTimer_.Pause();
    countdownTimer_.Pause();
    return;
  }
  countdownTimer_.Resume();
  if (frameTimer_.Paused()) frameTimer_.Restart(FrameTickPeriod);
}

// The game's own dialog or error box may take the focus for a moment; only when no window of the
// program has it a little later did it go to another program.
void MainWindow::FocusLost() {
  if (MayPause()) focusCheck_.Restart(FocusSettleTime);
}

void MainWindow::CheckFocus() {
  focusCheck_.SetEnabled(false);
  if (SDL_GetKeyboardFocus() == nullptr && MayPause()) SetPaused(true);
}

void MainWindow::Hidden() {
  if (MayPause()) SetPaused(true);
}

// Both kept in the settings file (unless it is kept unwritten), then heard, then shown.
void MainWindow::ChangeSound(int32_t volume, bool mute) {
  settings_.SetVolume(volume);
  settings_.SetMute(mute);
  ApplySound();
  const Settings& now = settings_.Current();
  overlay_.ShowVolume(now.volume, MaxVolume, now.mute);
  volumeShown_.Restart(VolumeIndicatorTime);
  ShowAgain(overlay_.VolumeArea());
  PresentChanges();
}

void MainWindow::ApplySound() {
  static_assert(MaxVolume == audio::VolumeSteps, "a step of the settings is a step of the mixer");
  audio_.SetVolume(settings_.Current().volume);
  audio_.SetMuted(settings_.Current().mute);
}

void MainWindow::HideVolume() {
  volumeShown_.SetEnabled(false);
  overlay_.HideVolume();
  ShowAgain(overlay_.VolumeArea());
  PresentChanges();
}

// The panels change with the next frame, which comes within a frame tick during a game. While
// paused no frame comes: the shot and the board, the frame's last steps, are drawn again as they
// stand, as the next frame will draw them.
void MainWindow::ToggleColourMarks() {
  painter_.SetColourMarks(!painter_.ColourMarks());
  settings_.SetColourMarks(painter_.ColourMarks());
  if (!Paused()) return;
  painter_.DrawShot(State());
  painter_.DrawBoard(State());
  PresentChanges();
}

void MainWindow::SwitchFullScreen() {
  ToggleFullScreen();
  settings_.SetFullScreen(FullScreen());
}

// Start pauses and resumes while a game runs, and otherwise starts one as Enter does; while paused
// it is the only button that does anything.
void MainWindow::ControllerButton(const SDL_ControllerButtonEvent& button) {
  const bool start = button.button == SDL_CONTROLLER_BUTTON_START;
  if (start && (Paused() || MayPause())) {
    if (button.state == SDL_PRESSED) SetPaused(!Paused());
    return;
  }
  if (!Paused()) padKeys_.Button(button);
}

void MainWindow::ControllerAxis(const SDL_ControllerAxisEvent& axis) {
  if (!Paused()) padKeys_.Axis(axis);
}

void MainWindow::Paint() { Repaint(WindowPicture(WholeStage)); }

// The window comes back on the full screen when it was left there; should the full screen fail,
// the game goes on in the window.
void MainWindow::Shown() {
  padKeys_.SetPace(platform::KeyboardRepeatPace(Window()));
  Repaint(WindowPicture(WholeStage));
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
