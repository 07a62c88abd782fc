// The main window: every input is looked up in the controls and carried out, a key of the rules
// through the gate. The stage reaches the screen after every tick, never during one, and only where
// something changed; what shows over it (the pause, the volume) reaches the screen when it appears,
// changes or goes.
#include "app/MainWindow.h"

#include <SDL.h>

#include <algorithm>

#include "app/GameOverDialog.h"
#include "app/Icon.h"
#include "core/Aim.h"
#include "platform/Application.h"
#include "platform/Translation.h"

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

}  // namespace

view::OverlayWords OverlayWordsTranslated() {
  return {platform::Tr("PAUSE"), platform::Tr("Volume"), platform::Tr("Muted"),
          platform::Tr("O: options")};
}

MainWindow::MainWindow(platform::Application& app, audio::AudioDevice& audio, WindowShell& shell,
                       platform::Pause& pause, SettingsFile settings, const Controls& controls)
    : Form(app, app.Title(), MainPlacement()),
      audio_(audio),
      shell_(shell),
      pause_(pause),
      controls_(controls),
      settings_(std::move(settings)),
      padKeys_(
          app, controls, [this] { return ControlsContext(); },
          [this](const Action& action) { Act(action); },
          [this] { return App().ModalForm() == nullptr; }) {
  icon_ = MakeIcon();
  if (icon_ != nullptr) SetIcon(icon_);
  shell_.Connect(rules_, *this);
  painter_.SetColourMarks(settings_.Current().colourMarks);
  ApplySound();
  volumeShown_.onTimer = [this] { HideVolume(); };
  focusCheck_.onTimer = [this] { CheckFocus(); };
  scoresShown_.onTimer = [this] { HideScores(); };
  app.AddTimer(volumeShown_);
  app.AddTimer(focusCheck_);
  app.AddTimer(scoresShown_);
  app.HideIdlePointer(PointerIdleTime);
  pauseShown_ = pause_.Listen([this](bool paused, platform::Clock::duration,
                                     platform::Clock::time_point) { ShowPause(paused); });
}

MainWindow::~MainWindow() {
  pause_.Forget(pauseShown_);
  App().RemoveTimer(volumeShown_);
  App().RemoveTimer(focusCheck_);
  App().RemoveTimer(scoresShown_);
  if (icon_ != nullptr) SDL_FreeSurface(icon_);
}

void MainWindow::UseOptions(PlayerControls& controls) {
  options_.emplace(controls, OptionsEffects{
                                 [this]() -> const Settings& { return settings_.Current(); },
                                 [this](int32_t volume, bool mute) { ChangeSound(volume, mute); },
                                 [this] { ToggleColourMarks(); },
                                 [this] { SwitchFullScreen(); },
                             });
}

void MainWindow::SetGameOverDialog(GameOverDialog* dialog) {
  gameOverDialog_ = dialog;
  if (dialog != nullptr) dialog->otherAction = [this](const Action& action) { Act(action); };
}

void MainWindow::TicksTaken(bool frames) {
  ShowHint();
  PresentChanges();
  if (frames && afterFrame) afterFrame();
}

DialogAnswer MainWindow::AskGameOver() {
  if (gameOverDialog_ == nullptr) return DialogAnswer::Closed;
  return gameOverDialog_->Ask(*this);
}

void MainWindow::ShowHint() {
  const Context context = ControlsContext();
  const bool wanted = options_ && (context == Context::Title || context == Context::Pause);
  if (wanted == overlay_.HintShown()) return;
  overlay_.ShowHint(wanted);
  ShowAgain(overlay_.HintArea());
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

// A key held down repeats what it does only where its row says so. While the score table shows,
// a key only hides it; in the name entry a key that no row takes types its character.
void MainWindow::KeyDown(const SDL_KeyboardEvent& key) {
  if (scoresShown_.Enabled()) {
    if (key.repeat == 0) HideScores();
    return;
  }
  if (key.repeat == 0 && TakenByOptions(KeyPlace(key.keysym.scancode))) return;
  const ControlRow* row = controls_.FindKey(ControlsContext(), key.keysym.sym, key.keysym.scancode);
  if (row != nullptr && (key.repeat == 0 || row->repeats)) {
    Act(row->action);
  } else if (row == nullptr && nameEntry_ && key.keysym.sym >= ' ' && key.keysym.sym <= '~') {
    const bool shifted = (key.keysym.mod & KMOD_SHIFT) != 0;
    const auto typed = static_cast<char>(key.keysym.sym);
    nameEntry_->Type(shifted && typed >= 'a' && typed <= 'z' ? typed - 'a' + 'A' : typed);
    ShowNameEntry();
  }
}

void MainWindow::ControllerButton(const SDL_ControllerButtonEvent& button) {
  if (scoresShown_.Enabled()) {
    if (button.state == SDL_PRESSED) HideScores();
    return;
  }
  if (button.state == SDL_PRESSED && TakenByOptions(PadButton(button.button))) return;
  padKeys_.Button(button);
}

// While an option waits, the stick's left and right are an input to bind; its up and down nothing.
void MainWindow::ControllerAxis(const SDL_ControllerAxisEvent& axis) {
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY && options_ && options_->Waiting()) return;
  const bool leans = axis.axis == SDL_CONTROLLER_AXIS_LEFTX &&
                     (axis.value < -StickDeadZone || axis.value > StickDeadZone);
  if (leans && TakenByOptions(StickLean(axis.value < 0 ? -1 : 1))) return;
  padKeys_.Axis(axis);
}

// The mouse never binds: a click while an option waits for a key or button cancels the wait. While
// the score table shows, the mouse does nothing.
void MainWindow::MouseDown(const SDL_MouseButtonEvent& button) {
  if (scoresShown_.Enabled()) return;
  if (options_ && options_->Waiting()) {
    options_->Act(Command::Close);
    ShowOptions();
    return;
  }
  const Context context = ControlsContext();
  const ControlRow* row = controls_.Find(context, MouseButton(button.button));
  if (row == nullptr) return;
  clickedAt_ = PicturePoint(button.x, button.y);
  if (row->action.command == Command::RulesKey) {
    rules_.Click(row->action.key);
  } else if (context == Context::Options && row->action.command == Command::Choose) {
    ClickOptions(button.x, button.y);
  } else {
    Act(row->action);
  }
}

// Only the column under the pointer counts, and only over the play field. The window system tells
// of the pointer also when a window comes or goes over it: only a pointer that moved since the
// window last heard of it aims, so that a mouse left lying over the window never moves the cannon.
void MainWindow::MouseMotion(const SDL_MouseMotionEvent& motion) {
  const SDL_Point at{motion.x, motion.y};
  const bool moved = pointer_ && (pointer_->x != at.x || pointer_->y != at.y);
  pointer_ = at;
  if (!moved || scoresShown_.Enabled()) return;
  const ControlRow* row = controls_.Find(ControlsContext(), PointerMotion());
  if (row == nullptr || row->action.command != Command::Aim) return;
  const std::optional<SDL_Point> point = PicturePoint(motion.x, motion.y);
  const std::optional<int32_t> column = point ? ColumnUnder(point->x) : std::nullopt;
  if (column) rules_.Aim(*column);
}

void MainWindow::MouseWheel(const SDL_MouseWheelEvent& wheel) {
  if (scoresShown_.Enabled()) return;
  const int turn = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  if (turn == 0) return;
  const ControlRow* row = controls_.Find(ControlsContext(), WheelTurn(turn > 0 ? 1 : -1));
  if (row != nullptr) Act(row->action);
}

void MainWindow::ClickOptions(int x, int y) {
  const std::optional<SDL_Point> point = PicturePoint(x, y);
  if (!point) return;
  const std::optional<view::OptionsPlace> place = view::OptionsPlaceAt(options_->View(), *point);
  if (!place) return;
  options_->Click(place->line, place->cell);
  if (!options_->IsOpen()) padKeys_.LetGo();
  ShowOptions();
}

bool MainWindow::TakenByOptions(const Input& input) {
  if (!options_ || !options_->Waiting() || !options_->Take(input)) return false;
  ShowOptions();
  return true;
}

// The screen's picture follows every command; what is held on the gamepad is let go as it opens
// and closes, its release going to the other context.
void MainWindow::ShowOptions() {
  const SDL_Rect before = overlay_.OptionsArea();
  if (options_->IsOpen()) {
    overlay_.ShowOptions(options_->View());
  } else {
    overlay_.HideOptions();
  }
  ShowAgain(before);
  ShowAgain(overlay_.OptionsArea());
  ShowHint();
  PresentChanges();
}

void MainWindow::Act(const Action& action) {
  if (table_ && ActOnTable(action.command)) return;
  const Settings& now = settings_.Current();
  switch (action.command) {
    case Command::RulesKey:
      rules_.KeyDown(action.key);
      break;
    case Command::Pause:
      if (Paused() || MayPause()) pause_.Set(!Paused());
      break;
    case Command::Mute:
      ChangeSound(now.volume, !now.mute);
      break;
    case Command::VolumeDown:  // a step of the volume is meant to be heard: it ends the mute
      ChangeSound(now.volume - 1, false);
      break;
    case Command::VolumeUp:
      ChangeSound(now.volume + 1, false);
      break;
    case Command::ColourMarks:
      ToggleColourMarks();
      break;
    case Command::FullScreen:
      SwitchFullScreen();
      break;
    case Command::End:
      App().Terminate();
      break;
    case Command::Pace:
      shell_.TogglePace();
      break;
    case Command::Options:
      if (!options_) break;
      if (options_->IsOpen()) {
        options_->Act(action.command);
      } else {
        options_->Open();
      }
      padKeys_.LetGo();
      ShowOptions();
      break;
    case Command::Daily:
      shell_.StartDaily();
      break;
    case Command::Scores:
      if (showScores) showScores();
      break;
    case Command::LetterNext:
    case Command::LetterBack:
    case Command::LetterAdd:
    case Command::LetterErase:
    case Command::NameAccept:
    case Command::NameKeep:
      EditName(action);
      break;
    case Command::Close:
    case Command::ItemUp:
    case Command::ItemDown:
    case Command::ItemLeft:
    case Command::ItemRight:
    case Command::ClearSlot:
    case Command::Choose:
      if (!options_ || !options_->IsOpen()) break;
      options_->Act(action.command);
      if (!options_->IsOpen()) padKeys_.LetGo();
      ShowOptions();
      break;
    case Command::MoveFocus:     // the dialog's own
    case Command::Aim:           // the pointer's, with its place (MouseMotion)
    case Command::WatchPointed:  // the table's own
      break;
  }
}

void MainWindow::EditName(const Action& action) {
  if (!nameEntry_) return;
  switch (action.command) {
    case Command::LetterNext:
      nameEntry_->StepLetter(1);
      break;
    case Command::LetterBack:
      nameEntry_->StepLetter(-1);
      break;
    case Command::LetterAdd:
      nameEntry_->AddLetter();
      break;
    case Command::LetterErase:
      nameEntry_->Erase();
      break;
    case Command::NameAccept:
      nameEntry_->Accept();
      break;
    default:
      nameEntry_->Keep();
      break;
  }
  ShowNameEntry();
}

// The entry runs its own round of the message loop over the stage; the rules wait in their
// game-over step, their timers stopped.
std::string MainWindow::AskName(int32_t score, const std::string& name) {
  nameEntry_.emplace(name);
  nameScore_ = score;
  ShowNameEntry();
  App().ProcessMessagesUntil([this] { return nameEntry_->Done(); });
  std::string chosen = nameEntry_->Done() ? nameEntry_->Name() : NameEntry(name).Name();
  nameEntry_.reset();
  ShowPanel(nullptr);
  return chosen;
}

void MainWindow::ShowNameEntry() {
  ShowPanel(
      ScoresPictures().NameEntry(nameScore_, nameEntry_->Name(), static_cast<int>(MaxNameLength)));
}

void MainWindow::ShowScores(const std::string& title, const std::vector<view::ScoreRow>& rows,
                            const std::string& footer, bool wait) {
  padKeys_.LetGo();
  ShowPanel(ScoresPictures().Table({title, rows, footer, platform::Tr("any key"), {}, {}}));
  scoresShown_.Restart(ScoresShownTime);
  if (wait) App().ProcessMessagesUntil([this] { return !scoresShown_.Enabled(); });
}

void MainWindow::HideScores() {
  scoresShown_.SetEnabled(false);
  ShowPanel(nullptr);
}

// The chosen row starts at the game just entered, or at the best.
void MainWindow::OpenScoreTable(const std::string& title, const std::vector<view::ScoreRow>& rows,
                                const std::string& footer) {
  padKeys_.LetGo();
  table_ = view::ScoresView{
      title, rows, footer, platform::Tr("Up, Down: choose   Enter: watch it   Esc: close"), {}, {}};
  const auto fresh = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.fresh; });
  if (!rows.empty()) table_->chosen = fresh != rows.end() ? fresh - rows.begin() : 0;
  ShowTable();
}

bool MainWindow::ActOnTable(Command command) {
  const size_t count = table_->rows.size();
  switch (command) {
    case Command::ItemUp:
      if (table_->chosen && *table_->chosen > 0) ChooseRow(*table_->chosen - 1);
      return true;
    case Command::ItemDown:
      if (table_->chosen && *table_->chosen + 1 < count) ChooseRow(*table_->chosen + 1);
      return true;
    case Command::Choose:
      if (table_->chosen && watchGame) table_->note = watchGame(*table_->chosen);
      ShowTable();
      return true;
    case Command::WatchPointed: {
      if (!clickedAt_) return true;
      const SDL_Rect panel = overlay_.PanelArea();
      const std::optional<size_t> row =
          ScoresPictures().RowAt(*table_, {clickedAt_->x - panel.x, clickedAt_->y - panel.y});
      if (!row) return true;
      table_->chosen = row;
      return ActOnTable(Command::Choose);
    }
    case Command::Close:
      table_.reset();
      padKeys_.LetGo();
      ShowPanel(nullptr);
      ShowHint();
      PresentChanges();
      return true;
    default:
      return false;
  }
}

void MainWindow::ChooseRow(size_t row) {
  table_->chosen = row;
  table_->note.clear();
  ShowTable();
}

void MainWindow::ShowTable() {
  ShowHint();
  ShowPanel(ScoresPictures().Table(*table_));
}

// The area of the panel that goes and of the one that comes are shown again.
void MainWindow::ShowPanel(view::SurfacePtr panel) {
  ShowAgain(overlay_.PanelArea());
  overlay_.ShowPanel(std::move(panel));
  ShowAgain(overlay_.PanelArea());
  PresentChanges();
}

view::ScoresPicture& MainWindow::ScoresPictures() {
  if (!scoresPictures_) scoresPictures_ = std::make_unique<view::ScoresPicture>();
  return *scoresPictures_;
}

bool MainWindow::MayPause() const { return App().ModalForm() == nullptr && shell_.MayPause(); }

// The held gamepad inputs' release goes nowhere while paused; the picture dims or comes back.
void MainWindow::ShowPause(bool paused) {
  if (paused) padKeys_.LetGo();
  ShowHint();
  ShowAgain(overlay_.PauseArea());
  PresentChanges();
}

// The game's own dialog or error box may take the focus for a moment; only when no window of the
// program has it a little later did it go to another program.
void MainWindow::FocusLost() {
  if (shell_.PausesWhenLeft() && MayPause()) focusCheck_.Restart(FocusSettleTime);
}

void MainWindow::CheckFocus() {
  focusCheck_.SetEnabled(false);
  if (SDL_GetKeyboardFocus() == nullptr && MayPause()) pause_.Set(true);
}

void MainWindow::Hidden() {
  if (shell_.PausesWhenLeft() && MayPause()) pause_.Set(true);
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
// paused no frame comes: the rules draw the still frame's panels again.
void MainWindow::ToggleColourMarks() {
  painter_.SetColourMarks(!painter_.ColourMarks());
  settings_.SetColourMarks(painter_.ColourMarks());
  if (!Paused()) return;
  rules_.DrawStill();
  PresentChanges();
}

void MainWindow::SwitchFullScreen() {
  ToggleFullScreen();
  settings_.SetFullScreen(FullScreen());
}

void MainWindow::Paint() { Repaint(WindowPicture(WholeStage)); }

// The window comes back on the full screen when it was left there; should the full screen fail,
// the game goes on in the window.
void MainWindow::Shown() {
  padKeys_.SetPace(platform::KeyboardRepeatPace(Window()));
  ShowHint();
  Repaint(WindowPicture(WholeStage));
  if (settings_.Current().fullScreen && !FullScreen()) {
    try {
      ToggleFullScreen();
    } catch (const std::exception& error) {
      App().ShowError(error.what());
    }
  }
}

}  // namespace kerovan::app
