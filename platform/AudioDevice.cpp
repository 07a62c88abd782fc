// Opening and closing the audio device (falling back to a silent one) and loading the players into
// each mixer that opens, the pause and the master volume, mixer channels owned by one player each,
// and the notification events posted to the message loop.
#include "platform/AudioDevice.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "platform/AudioPlayback.h"
#include "platform/MediaPlayer.h"
#include "platform/MusicRenderer.h"

namespace kerovan::platform {
namespace audio {
namespace {

constexpr int FramesPerBuffer = 512;  // 11.6 ms: a cue is mixed in at most one buffer after Play
static_assert(BufferSeconds == double{FramesPerBuffer} / RequestedRate);
constexpr int MaxChannels = 64;

// Debian's General MIDI soundfonts; the small one our install script brings first.
constexpr std::array SoundFonts = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};

bool audioTried = false;
bool mixerOpen = false;
bool realDevice = false;
// The player's settings; they outlast the mixer, and every mixer that opens takes them.
bool paused = false;
Micros pausedAt{0};
int volumeLevel = VolumeSteps;
bool muted = false;
// Written on the main thread, read by the mixer's callback on the audio thread; 0 is a free
// channel.
std::array<std::atomic<int>, MaxChannels> channelOwner{};

std::unordered_set<Playback*>& Playbacks() {
  static std::unordered_set<Playback*> playbacks;
  return playbacks;
}

void OnChannelFinished(int channel) {
  if (channel < 0 || channel >= MaxChannels) return;
  const int owner = channelOwner[static_cast<std::size_t>(channel)].load();
  if (owner != 0) PostNote(owner, NoteKind::ChannelEnded, 0);
}

bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(RequestedRate, AUDIO_S16SYS, 2, FramesPerBuffer) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// ALSA and its kin report a missing card in many lines of their own; the fallback below says it in
// one.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

bool OpenDeviceQuietly() {
  QuietStandardError quiet;
  return OpenMixer();
}

// Before the device opens: the mixer checks for a soundfont while opening its MIDI support.
void PrepareMidi() {
  if (const char* font = SoundFontPath()) Mix_SetSoundFonts(font);
  Mix_Init(MIX_INIT_MID);
}

// The mixer's volume for the player's setting: ten even steps of the full volume, or none.
int MixerVolume() {
  return muted ? 0 : (volumeLevel * MIX_MAX_VOLUME + VolumeSteps / 2) / VolumeSteps;
}

// The master volume reaches the channels (the cues, and the rendered music on its channel) but not
// the live music stream, which has a volume of its own.
void ApplyVolume() {
  if (!mixerOpen) return;
  Mix_MasterVolume(MixerVolume());
  Mix_VolumeMusic(MixerVolume());
}

// The players still alive load their sound into the mixer just opened; one that cannot stays
// silent, as after a device fault.
void LoadAllPlaybacks() {
  for (Playback* playback : Playbacks()) {
    try {
      playback->Load();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "kerovan: %s\n", error.what());
    }
  }
}

}  // namespace

Micros Now() {
  const auto ticks = static_cast<double>(SDL_GetPerformanceCounter());
  return Micros(
      static_cast<std::int64_t>(ticks * 1e6 / static_cast<double>(SDL_GetPerformanceFrequency())));
}

bool MixerOpen() { return mixerOpen; }

int MixerRate() {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  return mixerOpen && Mix_QuerySpec(&rate, &format, &channels) ? rate : 0;
}

bool MixerTakesRenderings() {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  return mixerOpen && Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS &&
         channels == 2;
}

void EnsureAudio() {
  if (!audioTried) OpenAudio();
}

bool Paused() { return paused; }
Micros PausedAt() { return pausedAt; }

int AcquireChannel(int playerId) {
  for (int channel = 0; channel < MaxChannels; ++channel) {
    int free = 0;
    if (channelOwner[static_cast<std::size_t>(channel)].compare_exchange_strong(free, playerId)) {
      if (Mix_AllocateChannels(-1) <= channel) Mix_AllocateChannels(channel + 1);
      return channel;
    }
  }
  throw MediaError("all " + std::to_string(MaxChannels) + " mixer channels are in use");
}

void ReleaseChannel(int channel) { channelOwner[static_cast<std::size_t>(channel)].store(0); }

const char* SoundFontPath() {
  for (const char* path : SoundFonts) {
    if (SDL_RWops* file = SDL_RWFromFile(path, "rb")) {
      SDL_RWclose(file);
      return path;
    }
  }
  return nullptr;
}

Playback::Playback() { Playbacks().insert(this); }
Playback::~Playback() { Playbacks().erase(this); }

Uint32 PlayerEventType() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

void PostNote(int playerId, NoteKind kind, std::uint32_t serial) {
  SDL_Event event{};
  event.type = PlayerEventType();
  event.user.code = static_cast<Sint32>(kind);
  event.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(playerId));
  event.user.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial));
  SDL_PushEvent(&event);
}

}  // namespace audio

bool OpenAudio() {
  using namespace audio;
  if (audioTried) return realDevice;
  audioTried = true;
  SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  PlayerEventType();
  PrepareMidi();
  realDevice = OpenDeviceQuietly();
  if (!realDevice) {
    std::fprintf(stderr, "kerovan: no audio device (%s); the game plays without sound\n",
                 SDL_GetError());
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    mixerOpen = OpenMixer();
  } else {
    mixerOpen = true;
  }
  if (mixerOpen) {
    Mix_ChannelFinished(OnChannelFinished);
    ApplyVolume();
    LoadAllPlaybacks();
    if (paused) {
      Mix_Pause(-1);
      Mix_PauseMusic();
    }
  }
  return realDevice;
}

void CloseAudio() {
  using namespace audio;
  if (!audioTried) return;
  StopRendering();
  if (mixerOpen) {
    Mix_ChannelFinished(nullptr);
    for (Playback* playback : Playbacks()) playback->Unload();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the silent fallback holds for this opening only
  audioTried = mixerOpen = realDevice = false;
}

void PauseAudio() {
  using namespace audio;
  if (paused) return;
  paused = true;
  pausedAt = Now();
  if (mixerOpen) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  }
  for (Playback* playback : Playbacks()) playback->Pause();
}

void ResumeAudio() {
  using namespace audio;
  if (!paused) return;
  paused = false;
  if (mixerOpen) {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
  const Micros pausedFor = Now() - pausedAt;
  for (Playback* playback : Playbacks()) playback->Resume(pausedFor);
}

bool AudioPaused() { return audio::paused; }

void SetVolume(int level) {
  audio::volumeLevel = std::clamp(level, 0, VolumeSteps);
  audio::ApplyVolume();
}

int Volume() { return audio::volumeLevel; }

void SetMuted(bool muted) {
  audio::muted = muted;
  audio::ApplyVolume();
}

bool Muted() { return audio::muted; }

}  // namespace kerovan::platform
