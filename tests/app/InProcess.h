// The real main window in this process, on a private X server: a fixture that sets up the
// application as the program does (sound files in a fresh working folder, a private data folder,
// the dummy audio driver), runs its message loop for a while, and pushes key events into it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "GameRun.h"
#include "XServer.h"
#include "app/GameShell.h"
#include "app/HighScoreFile.h"
#include "app/MainWindow.h"
#include "app/PlayerControls.h"
#include "app/SettingsFile.h"
#include "app/Start.h"
#include "audio/AudioDevice.h"
#include "core/Game.h"
#include "core/SilentShell.h"
#include "platform/Application.h"
#include "platform/Pause.h"
#include "platform/Timer.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::testing {

// The state after `key` in the same state, by the rules alone.
inline GameState AfterKey(const GameState& before, uint16_t key, int64_t clockSeconds = 0) {
  SilentShell shell(clockSeconds);
  NullPainter painter;
  Game twin(shell, painter);
  twin.State() = before;
  twin.KeyDown(key);
  return twin.State();
}

class InProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("DISPLAY", x_.DisplayName().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", data_.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
    setenv("XDG_CACHE_HOME", data_.File("cache").c_str(), 1);
    WriteSoundFiles(work_.Path().string(), {});
    char* folder = getcwd(nullptr, 0);
    folder_ = folder;
    std::free(folder);
    ASSERT_EQ(chdir(work_.Path().c_str()), 0);
    app_.SetTitle("Kerovan");
    app_.Initialize();
    audio_.emplace(app::GameAudio(), pause_);
    app_.AddEventHandler([this](const SDL_Event& event) { return audio_->HandleEvent(event); });
    app_.AddTimer(audio_->RetryTimer());
    audio_->Open();
  }
  void TearDown() override {
    audio_->Close();
    app_.RemoveTimer(audio_->RetryTimer());
    EXPECT_EQ(chdir(folder_.c_str()), 0);
  }

  // Runs the message loop until `done` holds or `timeout` has passed; whether it holds.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    using namespace std::chrono_literals;
    platform::Timer wake(10ms);  // looks at `done` at least this often
    wake.onTimer = [] {};
    app_.AddTimer(wake);
    wake.SetEnabled(true);
    auto end = platform::Clock::now() + timeout;
    app_.ProcessMessagesUntil([&] { return done() || platform::Clock::now() > end; });
    app_.RemoveTimer(wake);
    return done();
  }
  void RunFor(std::chrono::milliseconds time) {
    RunUntil([] { return false; }, time);
  }

  // A key pressed in the window `windowId`, as the window system delivers it: `repeat` set for
  // the presses that auto-repeat adds while the key is held.
  static void PushKey(uint32_t windowId, SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = windowId;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
  }
  static void PushKeyUp(uint32_t windowId, SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
  }
  // The pointer moved to (x, y) of the window `windowId`.
  static void PushMotion(uint32_t windowId, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
  }
  // A mouse button pressed and let go at (x, y) of the window `windowId`.
  static void PushClick(uint32_t windowId, uint8_t button, int x, int y) {
    for (const Uint32 type : {Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_MOUSEBUTTONUP}}) {
      SDL_Event event{};
      event.type = type;
      event.button.windowID = windowId;
      event.button.button = button;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = x;
      event.button.y = y;
      SDL_PushEvent(&event);
    }
  }
  // The mouse wheel turned one notch away from the player (`away`) or towards.
  static void PushWheel(uint32_t windowId, bool away) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = away ? 1 : -1;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
  }
  // What the window manager sends when the window's close box is clicked.
  static void PushCloseBox(uint32_t windowId) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = windowId;
    SDL_PushEvent(&event);
  }

  // The main window with the player's controls and their options, as the program makes it:
  // created, not yet shown. What the controls say goes to `said`.
  struct WindowWithOptions {
    explicit WindowWithOptions(InProcessTest& test)
        : controls(settings.Path(), said),
          shell(test.app_, *test.audio_, test.pause_, app::HighScoreFile()),
          main(test.app_, *test.audio_, shell, test.pause_, std::move(settings), controls.Table()) {
      main.UseOptions(controls);
      main.Create();
    }
    app::SettingsFile settings;  // handed to the window
    std::ostringstream said;
    app::PlayerControls controls;
    app::GameShell shell;
    app::MainWindow main;
  };

  XServer x_;
  TempFolder work_;
  TempFolder data_;
  TempFolder config_;
  std::string folder_;
  platform::Application app_;
  platform::Pause pause_;  // the game's pause, as the program has one
  std::optional<audio::AudioDevice> audio_;
};

}  // namespace kerovan::testing
