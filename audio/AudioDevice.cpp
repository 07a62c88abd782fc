// Opening and closing the audio device, losing it and opening it again, and loading the players
// into each mixer that opens; the pause and the master volume, mixer channels owned by one player
// each, and the notification events posted to the message loop.
#include "audio/AudioDevice.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <string>
#include <unordered_set>

#include "audio/MediaPlayer.h"
#include "audio/MusicRenderer.h"
#include "audio/Playback.h"
#include "platform/EventWait.h"
#include "platform/Files.h"

namespace kerovan::audio {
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

bool audioWanted = false;  // from OpenAudio to CloseAudio: while no mixer is open, one is missing
bool mixerOpen = false;
Uint64 openedAt = 0;  // SDL's ticks when the mixer opened: a removal reported before is an old one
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

// ALSA and its kin report a missing card in many lines of their own; the game says it in one.
bool OpenDeviceQuietly() {
  platform::QuietStandardError quiet;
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

// True while the volume is none: the mixer's output is then cleared as a whole (on the audio
// thread, after every player has mixed its part).
std::atomic<bool> silent{false};

void SilenceWhenSilent(int, void* stream, int bytes, void*) {
  if (silent.load(std::memory_order_relaxed)) std::fill_n(static_cast<Uint8*>(stream), bytes, 0);
}

// The master volume reaches the channels (the cues, and the rendered music on its channel) but not
// the live music stream, which has a volume of its own. The live synthesiser ends the notes it
// holds once its gain is none, so at no volume it keeps the least one and the whole output is
// cleared instead: a held note sounds again when the volume comes back.
void ApplyVolume() {
  silent = MixerVolume() == 0;
  if (!mixerOpen) return;
  Mix_MasterVolume(MixerVolume());
  Mix_VolumeMusic(std::max(MixerVolume(), 1));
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

// The mixer just opened takes the player's settings and every player's sound.
void MixerOpened() {
  mixerOpen = true;
  openedAt = SDL_GetTicks64();
  Mix_ChannelFinished(OnChannelFinished);
  Mix_RegisterEffect(MIX_CHANNEL_POST, SilenceWhenSilent, nullptr, nullptr);
  ApplyVolume();
  LoadAllPlaybacks();
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  }
}

// The players give back what they loaded (staying open, silent) and the device is closed.
void CloseMixer() {
  Mix_ChannelFinished(nullptr);
  for (Playback* playback : Playbacks()) playback->Unload();
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixerOpen = false;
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
  if (!audioWanted) OpenAudio();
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
  static const Uint32 Registered = SDL_RegisterEvents(1);
  return Registered;
}

void PostNote(int playerId, NoteKind kind, std::uint32_t serial) {
  SDL_Event event{};
  event.type = PlayerEventType();
  event.user.code = static_cast<Sint32>(kind);
  event.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(playerId));
  event.user.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial));
  SDL_PushEvent(&event);
  platform::WakeMessageLoop();
}

bool OpenAudio() {
  if (audioWanted) return mixerOpen;
  audioWanted = true;
  SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  PlayerEventType();
  PrepareMidi();
  if (!OpenDeviceQuietly()) {
    std::fprintf(stderr,
                 "kerovan: no audio device (%s); the game plays without sound and looks for one "
                 "every %d s\n",
                 SDL_GetError(), static_cast<int>(AudioRetryPeriod.count()));
    return false;
  }
  MixerOpened();
  return true;
}

void CloseAudio() {
  if (!audioWanted) return;
  StopRendering();
  if (mixerOpen) CloseMixer();
  audioWanted = false;
}

bool AudioMissing() { return audioWanted && !mixerOpen; }

bool ReopenAudio() {
  if (!AudioMissing()) return mixerOpen;
  if (!OpenDeviceQuietly()) return false;
  MixerOpened();
  std::fprintf(stderr, "kerovan: the audio device is back (%s); the sound plays again\n",
               SDL_GetCurrentAudioDriver());
  return true;
}

void LoseAudio() {
  if (!mixerOpen) return;
  CloseMixer();
  std::fprintf(stderr,
               "kerovan: the audio device was lost; the game plays on without sound and looks "
               "for it every %d s\n",
               static_cast<int>(AudioRetryPeriod.count()));
}

bool DispatchAudioEvent(const SDL_Event& event) {
  if (event.type != SDL_AUDIODEVICEREMOVED) return false;
  // Only open devices are reported removed, and the mixer's is the only output the game opens.
  if (!event.adevice.iscapture && event.adevice.timestamp >= openedAt) LoseAudio();
  return true;
}

void PauseAudio() {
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
  if (!paused) return;
  paused = false;
  if (mixerOpen) {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
  const Micros pausedFor = Now() - pausedAt;
  for (Playback* playback : Playbacks()) playback->Resume(pausedFor);
}

bool AudioPaused() { return paused; }

void SetVolume(int level) {
  volumeLevel = std::clamp(level, 0, VolumeSteps);
  ApplyVolume();
}

int Volume() { return volumeLevel; }

void SetMuted(bool on) {
  muted = on;
  ApplyVolume();
}

bool Muted() { return muted; }

}  // namespace kerovan::audio
