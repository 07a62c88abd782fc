// The main window: the stage shown scaled to the window (one to one at its first size), the inputs
// looked up in the table of controls and carried out (a key handed to the rules through the gate,
// or the window's own: full screen, colour marks, the pause, the volume and the mute), the settings
// file, and the game-over dialog. The rules' effects are the shell's it holds (a game played or a
// recording watched); the game's pause is the one it is given. The pause picture and the volume
// indicator are drawn over the stage on the window, never into the stage.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/Controls.h"
#include "app/NameEntry.h"
#include "app/OptionsScreen.h"
#include "app/PadKeys.h"
#include "app/RulesGate.h"
#include "app/ScoreTable.h"
#include "app/SettingsFile.h"
#include "app/WindowShell.h"
#include "audio/AudioDevice.h"
#include "core/Keys.h"
#include "platform/Form.h"
#include "platform/Pause.h"
#include "platform/Timer.h"
#include "view/StagePainter.h"
#include "view/WindowOverlay.h"

namespace kerovan::app {

class GameOverDialog;

// How long the volume indicator shows after a sound key.
constexpr std::chrono::milliseconds VolumeIndicatorTime{1000};
// How long the pointer shows over the window without moving.
constexpr std::chrono::milliseconds PointerIdleTime{2000};
// How long the score table shows unless a key ends it.
constexpr std::chrono::milliseconds ScoresShownTime{5000};
// How long after the focus went the window looks where it went: by then the focus has come back
// from one of the program's own boxes, or it is with another program and the game pauses.
constexpr std::chrono::milliseconds FocusSettleTime{150};

// The words over the stage (the pause picture, the volume indicator) in the player's language.
view::OverlayWords OverlayWordsTranslated();

class MainWindow : public platform::Form, private ShellWindow {
 public:
  // Builds the window (hidden) with `shell` as the rules' outside and `pause` as the game's pause,
  // the volume and the mute of `audio` and the colour marks as `settings` were left, and
  // `controls` for every input; the rules' start-up runs in `Create`. The device, the shell, the
  // pause and the controls outlive the window.
  MainWindow(platform::Application& app, audio::AudioDevice& audio, WindowShell& shell,
             platform::Pause& pause, SettingsFile settings,
             const Controls& controls = Controls::Standard());
  ~MainWindow() override;

  // The rules' start-up as the window is created: the run set up, then the title music.
  void Create() { rules_.CreateMainWindow(); }
  // The dialog asked at game over (by a shell that asks the player); the sound keys work in it.
  void SetGameOverDialog(GameOverDialog* dialog);
  // O and the gamepad's Back open the options screen over the title and the pause, where the
  // player binds `controls` (the table this window reads) and changes the settings.
  void UseOptions(PlayerControls& controls);
  // Every input the rules take from now on is added to `recording`; before Create, to have all.
  void Record(replay::Recording& recording) { rules_.Record(&recording); }

  const GameState& State() const { return rules_.State(); }
  SDL_Surface* Stage() { return painter_.Stage(); }

  // The pause: P (and the gamepad's Start) while a game runs, or the focus going to another
  // program's window, or the window being minimised. The timers and the sound stand still, the
  // keys that would reach the rules are held back (all but Esc), and the window shows the last
  // frame dimmed with "PAUSE" over the play field. Only P or Start end it.
  bool Paused() const { return pause_.Paused(); }

  // Called after each frame tick has been presented (for the speed harness).
  std::function<void()> afterFrame;
  // S (the gamepad's west button) on the title screen or in the pause: shows the score table.
  std::function<void()> showScores;
  // The game of the table's `row` watched in a window of its own; returns what the table says of
  // it (why it cannot be watched).
  std::function<std::string(size_t row)> watchGame;

  // ShellWindow, and S.
  std::string AskName(int32_t score, const std::string& name) override;
  void ShowScores(const std::string& title, const std::vector<view::ScoreRow>& rows,
                  const std::string& footer, bool wait) override;
  // The table from S: stays until Esc (or S, B, the west button), a row chosen with Up and Down
  // and watched with Enter, the south button or a click; the game stands where it stood.
  void OpenScoreTable(const std::string& title, const std::vector<view::ScoreRow>& rows,
                      const std::string& footer);
  bool ScoreTableOpen() const { return table_.has_value(); }

  // Each tick ends in PresentChanges: the part of the stage its steps changed goes to the screen,
  // together with every `area` (stage coordinates) asked for since with ShowAgain, changed or
  // not. What the window shows over the stage (an overlay that appears, changes or goes) asks for
  // its area here; while no tick runs it calls PresentChanges itself.
  void ShowAgain(const SDL_Rect& area);
  void PresentChanges();

 protected:
  void KeyDown(const SDL_KeyboardEvent& key) override;
  void ControllerButton(const SDL_ControllerButtonEvent& button) override;
  void ControllerAxis(const SDL_ControllerAxisEvent& axis) override;
  void MouseDown(const SDL_MouseButtonEvent& button) override;
  void MouseMotion(const SDL_MouseMotionEvent& motion) override;
  void MouseWheel(const SDL_MouseWheelEvent& wheel) override;
  void Paint() override;
  void Shown() override;
  void FocusLost() override;
  void Hidden() override;

 private:
  // ShellWindow.
  void TicksTaken(bool frames) override;
  DialogAnswer AskGameOver() override;

  Context ControlsContext() const {
    if (nameEntry_) return Context::NameEntry;
    if (table_) return Context::ScoreTable;
    return options_ && options_->IsOpen() ? Context::Options : shell_.ControlsContext(Paused());
  }
  // The input pressed while an option waits for one to bind; whether the options took it.
  bool TakenByOptions(const Input& input);
  void ShowOptions();
  // A click on the options at (x, y) of the window: the line and cell under it chosen.
  void ClickOptions(int x, int y);
  // The options' hint over the title screen and the pause, where O opens them.
  void ShowHint();
  void Act(const Action& action);
  // Whether P and Start may pause now: as the shell says, and not while a dialog is up.
  bool MayPause() const;
  void ShowPause(bool paused);
  void ToggleColourMarks();
  void SwitchFullScreen();
  void CheckFocus();
  void ChangeSound(int32_t volume, bool mute);
  void ApplySound();
  void HideVolume();
  void EditName(const Action& action);
  void ShowNameEntry();
  void ShowPanel(view::SurfacePtr panel);
  void HideScores();
  // A command of the table from S; whether it was one.
  bool ActOnTable(Command command);
  void ChooseRow(size_t row);
  void ShowTable();
  view::ScoresPicture& ScoresPictures();
  SDL_Surface* WindowPicture(const SDL_Rect& area) {
    return overlay_.Picture(Stage(), area, Paused());
  }

  audio::AudioDevice& audio_;
  WindowShell& shell_;
  platform::Pause& pause_;
  platform::Pause::ListenerId pauseShown_{};
  const Controls& controls_;
  view::StagePainter painter_;
  view::WindowOverlay overlay_{OverlayWordsTranslated()};
  SDL_Rect showAgain_{};  // asked to be shown with the next present, changed or not
  platform::Timer volumeShown_{VolumeIndicatorTime};  // hides the indicator
  platform::Timer focusCheck_{FocusSettleTime};
  platform::Timer scoresShown_{ScoresShownTime};  // hides the table
  std::optional<NameEntry> nameEntry_;
  int32_t nameScore_ = 0;
  std::unique_ptr<view::ScoresPicture> scoresPictures_;  // made when first shown
  std::optional<view::ScoresView> table_;                // the table from S, while open
  std::optional<SDL_Point> clickedAt_;  // of the stage, where the last mouse button was pressed
  SettingsFile settings_;
  GameOverDialog* gameOverDialog_ = nullptr;
  SDL_Surface* icon_ = nullptr;
  RulesGate rules_{shell_, painter_, &pause_};
  PadKeys padKeys_;
  std::optional<OptionsScreen> options_;
  std::optional<SDL_Point> pointer_;  // where the pointer was last heard of, in the window
};

}  // namespace kerovan::app
