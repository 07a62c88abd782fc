// Opening and closing the audio device (falling back to a silent one), mixer channels owned by one
// player each, and the notification events posted to the message loop.
#include "platform/AudioDevice.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "platform/AudioPlayback.h"
#include "platform/MediaPlayer.h"

namespace kerovan::platform {
namespace audio {
namespace {

constexpr int Rate = 44100;
constexpr int FramesPerBuffer = 512;  // 11.6 ms: a cue is mixed in at most one buffer after Play
static_assert(BufferSeconds == double{FramesPerBuffer} / Rate);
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
  if (Mix_OpenAudio(Rate, AUDIO_S16SYS, 2, FramesPerBuffer) != 0) {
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

}  // namespace

bool MixerOpen() { return mixerOpen; }

void EnsureAudio() {
  if (!audioTried) OpenAudio();
}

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

void SilenceAllPlaybacks() {
  for (Playback* playback : Playbacks()) playback->Silence();
}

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
  if (mixerOpen) Mix_ChannelFinished(OnChannelFinished);
  return realDevice;
}

void CloseAudio() {
  using namespace audio;
  if (!audioTried) return;
  if (mixerOpen) {
    Mix_ChannelFinished(nullptr);
    SilenceAllPlaybacks();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the silent fallback holds for this opening only
  audioTried = mixerOpen = realDevice = false;
}

}  // namespace kerovan::platform
