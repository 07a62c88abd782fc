// One try at opening the audio device again, as the device's retry timer makes it every two seconds
// while the device is missing: the frame it falls in is late by this much. A failed try, on a
// machine without any device (every driver SDL knows) and with the sound server gone (PulseAudio,
// its socket absent); and a successful one, in which the game's eight players load into the new
// mixer and the music starts again (the renderings already in the cache, as in any run but the
// first). Run: build/bench/audio/kerovan-bench-audio-device   (the failed tries are skipped on a
// machine that has a device; the successful one opens the driver SDL_AUDIODRIVER names, else
// "dummy": with SDL_AUDIODRIVER=pulseaudio and PULSE_SERVER it measures a return to that sound
// server)
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"
#include "audio/MediaPlayer.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Pause.h"

namespace kerovan {
namespace {

struct FailingSetting {
  const char* name;
  const char* driver;       // nullptr: every driver SDL knows
  const char* pulseServer;  // nullptr: the default
};
constexpr FailingSetting FailingSettings[] = {
    {"no device, every driver", nullptr, nullptr},
    {"sound server gone", "pulseaudio", "unix:/nonexistent/kerovan-bench/native"},
};

// Sets a variable (or removes it, for nullptr) for as long as it lives, then puts the old back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    Set(value);
  }
  ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const char* value) {
    if (value) {
      setenv(name_, value, 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

// The device as the game sets it up (its renderings in the user's cache folder), saying nothing:
// the game's lines at each loss and return, and the sound libraries' own, would swamp the figures.
class QuietDevice {
 public:
  QuietDevice() : device_(Setup(), pause_) {}
  audio::AudioDevice& operator*() { return device_; }
  audio::AudioDevice* operator->() { return &device_; }

 private:
  static audio::AudioSetup Setup() {
    audio::AudioSetup setup;
    setup.cacheFolder = platform::UserCacheFolder("kerovan");
    return setup;
  }
  platform::QuietStandardError quiet_;
  platform::Pause pause_;
  audio::AudioDevice device_;
};

void FailedReopen(benchmark::State& state) {
  const FailingSetting& setting = FailingSettings[state.range(0)];
  state.SetLabel(setting.name);
  ScopedVariable driver("SDL_AUDIODRIVER", setting.driver);
  ScopedVariable pulseServer("PULSE_SERVER", setting.pulseServer);
  QuietDevice device;
  if (device->Open()) {
    device->Close();
    state.SkipWithError("a device opened: there is nothing to fail here");
    return;
  }
  for (auto _ : state) {
    if (device->Reopen()) {
      state.SkipWithError("a device opened");
      break;
    }
  }
  device->Close();
}
BENCHMARK(FailedReopen)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The game's players, opened from the build's sound files, with the title music sounding.
std::vector<std::unique_ptr<audio::MediaPlayer>> OpenGamePlayers(audio::AudioDevice& device) {
  std::vector<std::unique_ptr<audio::MediaPlayer>> players;
  for (const auto& entry : std::filesystem::directory_iterator(KEROVAN_SOUND_DIR)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".wav" && extension != ".mid") continue;
    players.push_back(std::make_unique<audio::MediaPlayer>(device));
    players.back()->Open(entry.path().string());
    if (entry.path().filename() == "Music.mid") players.back()->Play();
  }
  return players;
}

// The players take the cache's answers, as the message loop would hand them on.
void DispatchWaitingEvents(audio::AudioDevice& device) {
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) device.HandleEvent(event);
}

void SuccessfulReopen(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  QuietDevice device;
  if (!device->Open()) {
    state.SkipWithError("no device opened");
    return;
  }
  std::vector<std::unique_ptr<audio::MediaPlayer>> players = OpenGamePlayers(*device);
  device->Renderer().WaitForRenderings(std::chrono::minutes(2));
  DispatchWaitingEvents(*device);
  for (auto _ : state) {
    state.PauseTiming();
    device->Lose();
    state.ResumeTiming();
    device->Reopen();
  }
  state.SetLabel(std::to_string(players.size()) + " players");
  players.clear();
  device->Close();
}
BENCHMARK(SuccessfulReopen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kerovan

BENCHMARK_MAIN();
