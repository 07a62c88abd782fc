// A game controller in the running program, in this process: a virtual controller of SDL plugged in
// before the game, its buttons and stick moved through SDL's own event queue. Each push must do
// to the game exactly what its key does; a held direction repeats at the keyboard's pace; the
// dialog is answered from the d-pad and the south button; unplugging and plugging in again works;
// Start pauses and resumes a running game, and a watched recording; the score table's rows are
// chosen with the stick's up-down lean and watched with the south button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <sstream>

#include "InProcess.h"
#include "app/GameOverDialog.h"
#include "app/GameShell.h"
#include "app/MainWindow.h"
#include "app/PlayerControls.h"
#include "app/WatchShell.h"

namespace kerovan::testing {
namespace {

using namespace std::chrono_literals;
using platform::Clock;

class Gamepad : public InProcessTest {
 protected:
  SDL_Joystick* Plug() {
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(device_, 0) << SDL_GetError();
    EXPECT_TRUE(RunUntil([&] { return app_.ControllerCount() == 1; }, 5s)) << "not opened";
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
  }
  void Unplug() {
    SDL_JoystickDetachVirtual(device_);
    EXPECT_TRUE(RunUntil([&] { return app_.ControllerCount() == 0; }, 5s)) << "not closed";
  }
  // Presses and lets go of `button`, each edge held until the program's loop has read it: a loop
  // round that takes long (a piece of music loading) must not swallow a short press.
  void Push(SDL_Joystick* pad, SDL_GameControllerButton button) {
    for (const Uint8 down : {Uint8{1}, Uint8{0}}) {
      ButtonSeen seen{
          button, down == 1 ? Uint32{SDL_CONTROLLERBUTTONDOWN} : Uint32{SDL_CONTROLLERBUTTONUP}};
      SDL_AddEventWatch(&ButtonSeen::Watch, &seen);
      SDL_JoystickSetVirtualButton(pad, button, down);
      EXPECT_TRUE(RunUntil([&] { return seen.seen; }, 5s)) << "the loop did not read the button";
      SDL_DelEventWatch(&ButtonSeen::Watch, &seen);
      RunFor(20ms);  // the event itself is dispatched in the round after the read
    }
  }

  // Leans the left stick along `axis` and lets it back to the middle, each move held until the
  // program's loop has read it (a lean held for less than the key delay: one push).
  void Lean(SDL_Joystick* pad, SDL_GameControllerAxis axis, Sint16 value) {
    for (const Sint16 to : {value, Sint16{0}}) {
      AxisSeen seen{axis, to};
      SDL_AddEventWatch(&AxisSeen::Watch, &seen);
      SDL_JoystickSetVirtualAxis(pad, axis, to);
      EXPECT_TRUE(RunUntil([&] { return seen.seen; }, 5s)) << "the loop did not read the stick";
      SDL_DelEventWatch(&AxisSeen::Watch, &seen);
      RunFor(20ms);
    }
  }

  int device_ = -1;

 private:
  struct AxisSeen {
    SDL_GameControllerAxis axis;
    Sint16 value;
    bool seen = false;
    static int Watch(void* data, SDL_Event* event) {
      auto* self = static_cast<AxisSeen*>(data);
      if (event->type == SDL_CONTROLLERAXISMOTION && event->caxis.axis == self->axis &&
          event->caxis.value == self->value) {
        self->seen = true;
      }
      return 1;
    }
  };
  struct ButtonSeen {
    SDL_GameControllerButton button;
    Uint32 type;
    bool seen = false;
    static int Watch(void* data, SDL_Event* event) {
      auto* self = static_cast<ButtonSeen*>(data);
      if (event->type == self->type && event->cbutton.button == self->button) self->seen = true;
      return 1;
    }
  };
};

TEST_F(Gamepad, ButtonsAndStickDoWhatTheirKeysDoAndAHeldDirectionRepeats) {
  app::GameShell shell(app_, *audio_, pause_, app::HighScoreFile());
  app::MainWindow main(app_, *audio_, shell, pause_, app::SettingsFile());
  main.Create();
  app::GameOverDialog dialog(app_);
  main.SetGameOverDialog(&dialog);
  SDL_Joystick* pad = Plug();  // before the window is shown
  main.Show();
  ASSERT_NE(pad, nullptr);
  const GameState& state = main.State();
  auto runUntilChanged = [&](const GameState& before) {
    return RunUntil([&] { return !(state == before); }, 3s);
  };

  // Start is Enter: a new game, dealt by the clock second.
  int64_t second = std::time(nullptr);
  GameState title = state;
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  ASSERT_TRUE(RunUntil([&] { return state.Playing == 1; }, 5s)) << "Start did not start a game";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
  bool dealt = false;
  for (int64_t s = second; s <= second + 2 && !dealt; ++s) {
    dealt = AfterKey(title, Key::Enter, s).Deck == state.Deck;
  }
  EXPECT_TRUE(dealt) << "Start did not deal as Enter does";

  // From here the rules' timers stand still, so that only the controller changes the state.
  shell.SetTimers(false, false);
  RunFor(100ms);
  struct Push {
    const char* what;
    std::function<void(bool)> hold;
    uint16_t key;
  };
  auto button = [&](SDL_GameControllerButton b) {
    return [&, b](bool down) { SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0); };
  };
  auto stick = [&](int16_t value) {
    return [&, value](bool down) {
      SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, down ? value : 0);
    };
  };
  const Push pushes[] = {
      {"d-pad left", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Key::Left},
      {"d-pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Key::Right},
      {"stick left", stick(-20000), Key::Left},
      {"stick right", stick(20000), Key::Right},
      {"south button", button(SDL_CONTROLLER_BUTTON_A), Key::Space},
      {"east button", button(SDL_CONTROLLER_BUTTON_B), Key::Space},
  };
  for (const Push& push : pushes) {
    GameState before = state;
    push.hold(true);
    EXPECT_TRUE(runUntilChanged(before)) << push.what << " did nothing";
    push.hold(false);
    RunFor(50ms);
    EXPECT_TRUE(state == AfterKey(before, push.key)) << push.what << " did not do as its key";
  }

  // The stick within its dead zone does nothing: pushed on past it, it moves one column.
  GameState resting = state;
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -6000);
  RunFor(300ms);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -20000);
  EXPECT_TRUE(runUntilChanged(resting)) << "the stick past its dead zone did nothing";
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  RunFor(50ms);
  EXPECT_TRUE(state == AfterKey(resting, Key::Left))
      << "the stick moved the cannon within its dead zone";

  // Held left: one column at once, nothing more before the keyboard's delay (660 ms under Xvfb),
  // then a column each interval (40 ms) until let go.
  GameState before = state;
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  RunFor(400ms);
  EXPECT_EQ(state.CannonX, AfterKey(before, Key::Left).CannonX) << "not one column at once";
  GameState twoLeft = AfterKey(AfterKey(before, Key::Left), Key::Left);
  EXPECT_TRUE(RunUntil([&] { return state.CannonX == twoLeft.CannonX; }, 2s)) << "no repeat";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
  RunFor(50ms);
  const GameState letGo = state;
  RunFor(300ms);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  EXPECT_TRUE(runUntilChanged(letGo)) << "the d-pad's right did nothing";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
  RunFor(50ms);
  EXPECT_EQ(state.CannonX, AfterKey(letGo, Key::Right).CannonX)
      << "the repeat went on after the d-pad was let go";

  // Unplugged and plugged in again, the controller works as before.
  Unplug();
  pad = Plug();
  before = state;
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
  EXPECT_TRUE(runUntilChanged(before)) << "the controller plugged in again does nothing";
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
  RunFor(50ms);
  EXPECT_TRUE(state == AfterKey(before, Key::Right));

  // The dialog: the d-pad moves the focus to "end", the south button chooses it.
  int focusBeforeChoice = -1;
  int step = 0;
  platform::Timer script(150ms);
  script.onTimer = [&] {
    switch (step++) {
      case 0:
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
        break;
      case 1:
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
        break;
      case 2:
        focusBeforeChoice = dialog.FocusedButton();
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        break;
      default:
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
        break;
    }
  };
  app_.AddTimer(script);
  script.SetEnabled(true);
  EXPECT_EQ(dialog.ShowModal(&main), platform::ModalResult::No)
      << "the south button did not choose";
  app_.RemoveTimer(script);
  EXPECT_EQ(focusBeforeChoice, 1) << "the d-pad did not move the focus to \"end\"";
}

// Start pauses a running game and resumes it; while paused, the other buttons and the stick do
// nothing and the countdown stands still; afterwards they work as before.
TEST_F(Gamepad, StartPausesAndResumesAGameAndWhilePausedNothingElseWorks) {
  app::GameShell shell(app_, *audio_, pause_, app::HighScoreFile());
  app::MainWindow main(app_, *audio_, shell, pause_, app::SettingsFile());
  main.Create();
  SDL_Joystick* pad = Plug();
  main.Show();
  ASSERT_NE(pad, nullptr);
  const GameState& state = main.State();
  auto push = [&](SDL_GameControllerButton button) { Push(pad, button); };
  push(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(RunUntil([&] { return state.Playing == 1; }, 5s)) << "Start did not start a game";
  EXPECT_FALSE(main.Paused()) << "the Start that began the game paused it";

  push(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(main.Paused()) << "Start did not pause the game";
  const GameState paused = state;
  push(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  push(SDL_CONTROLLER_BUTTON_A);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 20000);
  RunFor(1500ms);  // longer than a countdown second
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  // F2 works while paused: once its setting is written, all that came before it has been done.
  PushKey(main.WindowId(), SDLK_F2);
  const std::string settings = config_.File("kerovan/kerovan.ini");
  EXPECT_TRUE(RunUntil([&] { return ReadText(settings) == "[Display]\nColourMarks=true\n"; }, 3s))
      << "F2 did nothing while paused";
  EXPECT_TRUE(state == paused) << "the game moved on while paused";
  EXPECT_TRUE(main.Paused());

  push(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(main.Paused()) << "Start did not resume the game";
  EXPECT_TRUE(RunUntil([&] { return state.IdleCount != paused.IdleCount; }, 5s))
      << "the countdown did not go on";
  const GameState resumed = state;
  push(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_EQ(state.CannonX, AfterKey(resumed, Key::Left).CannonX) << "the d-pad does nothing";
}

// The options from the gamepad alone: Back opens them over the title, the d-pad and the left stick
// go to Fire's first gamepad cell, A waits, the left shoulder button is bound there (and kept in
// [Pad]), B closes them; in the game the south button then does nothing and the shoulder button
// fires (Y is the daily deal's on the title screen, which no action may take).
TEST_F(Gamepad, AButtonBoundInTheOptionsFromTheGamepadAloneFires) {
  WindowWithOptions window(*this);
  app::MainWindow& main = window.main;
  app::GameShell& shell = window.shell;
  SDL_Joystick* pad = Plug();
  main.Show();
  ASSERT_NE(pad, nullptr);
  // The left stick moves over the lines and cells as the d-pad does.
  Push(pad, SDL_CONTROLLER_BUTTON_BACK);
  Push(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Lean(pad, SDL_CONTROLLER_AXIS_LEFTY, 20000);
  Push(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  Lean(pad, SDL_CONTROLLER_AXIS_LEFTX, 20000);
  Push(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  for (SDL_GameControllerButton button :
       {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_B}) {
    Push(pad, button);
  }
  const std::string file = config_.File("kerovan/kerovan.ini");
  EXPECT_TRUE(
      RunUntil([&] { return ReadText(file) == "[Pad]\nFire1=leftshoulder\nFire2=b\n"; }, 3s))
      << ReadText(file);

  const GameState& state = main.State();
  Push(pad, SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(RunUntil([&] { return state.Playing == 1; }, 5s))
      << "Start did not start a game: the options are still open";
  shell.SetTimers(false, false);
  RunFor(100ms);
  GameState before = state;
  Push(pad, SDL_CONTROLLER_BUTTON_A);  // nothing, then a move that is seen
  Push(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_TRUE(state == AfterKey(before, Key::Left)) << "the south button still fires";
  before = state;
  Push(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  EXPECT_TRUE(state == AfterKey(before, Key::Space)) << "the shoulder button does not fire";
  EXPECT_EQ(window.said.str(), "");
}

// Watching a recording, Start pauses the playing and resumes it where it stood; while paused the
// south button does not switch the pace.
TEST_F(Gamepad, StartPausesAndResumesAWatchedRecordingAndTheSouthButtonWaits) {
  app::SettingsFile settings;
  settings.KeepUnwritten();
  app::WatchShell watch(app_, *audio_, pause_,
                        "version 1\nstore 0\nkey Enter\ntick 96\nkey Space\ntick 900\nend\n");
  app::MainWindow main(app_, *audio_, watch, pause_, std::move(settings));
  main.Create();
  SDL_Joystick* pad = Plug();
  main.Show();
  ASSERT_NE(pad, nullptr);
  const GameState& state = main.State();
  auto push = [&](SDL_GameControllerButton button) { Push(pad, button); };
  ASSERT_TRUE(RunUntil([&] { return state.Playing == 1; }, 5s))
      << "the recorded Enter was not played";
  push(SDL_CONTROLLER_BUTTON_START);
  ASSERT_TRUE(main.Paused()) << "Start did not pause the playing";
  const GameState paused = state;
  push(SDL_CONTROLLER_BUTTON_A);
  RunFor(2s);  // longer than the 96 ticks before the recorded fire
  EXPECT_TRUE(state == paused) << "the recording played on while paused";
  EXPECT_FALSE(watch.FastForward()) << "the south button switched the pace while paused";

  push(SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(main.Paused()) << "Start did not resume the playing";
  EXPECT_TRUE(RunUntil([&] { return state.ShotFlying == 1; }, 3s)) << "the recording stood still";
  push(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(watch.FastForward()) << "the south button does nothing after the resume";
}

// The west button opens the table; the stick leaning down and back chooses the second row (the
// left-right lean of the same stick does nothing there); the south button watches it, B closes.
TEST_F(Gamepad, TheStickChoosesATablesRowAndTheSouthButtonWatchesIt) {
  app::GameShell shell(app_, *audio_, pause_, app::HighScoreFile());
  app::MainWindow main(app_, *audio_, shell, pause_, app::SettingsFile());
  main.Create();
  SDL_Joystick* pad = Plug();
  main.Show();
  ASSERT_NE(pad, nullptr);
  const std::vector<view::ScoreRow> rows = {{900, "Ann", "2026-12-17 20:31", false},
                                            {700, "Bo", "2026-12-17 20:40", false}};
  main.showScores = [&] { main.OpenScoreTable("The best games", rows, ""); };
  std::vector<size_t> watched;
  main.watchGame = [&](size_t row) {
    watched.push_back(row);
    return std::string();
  };
  Push(pad, SDL_CONTROLLER_BUTTON_X);
  ASSERT_TRUE(RunUntil([&] { return main.ScoreTableOpen(); }, 3s)) << "X showed no table";
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 20000);
  RunFor(100ms);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  RunFor(100ms);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 20000);
  RunFor(100ms);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  RunFor(100ms);
  Push(pad, SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(RunUntil([&] { return !watched.empty(); }, 3s)) << "A watched nothing";
  EXPECT_EQ(watched, std::vector<size_t>{1});
  Push(pad, SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(RunUntil([&] { return !main.ScoreTableOpen(); }, 3s)) << "B left the table up";
}

}  // namespace
}  // namespace kerovan::testing
