// Opening and closing the audio device, losing it and opening it again, and loading the players
// into each mixer that opens; holding the sound through the pause, the master volume, mixer
// channels owned by one player each, and the notification events posted to the message loop.
#include "audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "audio/ServerCues.h"
#include "audio/SoundServer.h"
#include "platform/Files.h"
#include "platform/Translation.h"

namespace kerovan::audio {
namespace {

constexpr int FramesPerBuffer = 512;  // 11.6 ms: a cue is mixed in at most one buffer after Play
static_assert(BufferSeconds == double{FramesPerBuffer} / RequestedRate);

// The device alive now, for the mixer's channel callback and SDL's timers: SDL hands them no
// pointer of ours (the timer's one carries the player and its pass). The device sets and clears
// it itself.
std::atomic<AudioDevice*> aliveDevice{nullptr};

// With the cues on streams of their own, the mixer's one stream carries the music alone: a long
// buffer wakes the sound server seldom, and music heard 93 ms after its start is not late.
constexpr int MusicOnlyFramesPerBuffer = 4096;
// How long the PulseAudio server behind SDL's driver may take to take the cues' connection.
constexpr std::chrono::milliseconds CueServerWait{500};

// `driver` empty: SDL's own choice. A hint of ours gives way to the player's SDL_AUDIODRIVER. On
// SDL's PulseAudio driver the cues get streams of their own (`cues`) when the server takes them.
bool OpenMixerWith(const std::string& driver, std::unique_ptr<ServerCues>& cues) {
  if (driver.empty()) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  } else {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  const char* chosen = SDL_GetCurrentAudioDriver();
  if (chosen != nullptr && std::string_view(chosen) == "pulseaudio") {
    cues = ServerCues::Connect(CueServerWait);
  }
  const int frames = cues ? MusicOnlyFramesPerBuffer : FramesPerBuffer;
  if (Mix_OpenAudio(RequestedRate, AUDIO_S16SYS, 2, frames) != 0) {
    cues.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// The first driver of the order that opens; SDL's error is the last one's.
bool OpenMixer(std::unique_ptr<ServerCues>& cues) {
  for (const std::string& driver : AudioDriverOrder()) {
    if (OpenMixerWith(driver, cues)) return true;
  }
  return false;
}

// What is said once when no soundfont of `candidates` can be read.
std::string NoSoundFontLine(const std::vector<std::string>& candidates) {
  std::string paths;
  for (const std::string& path : candidates) {
    paths += (paths.empty() ? "\"" : ", \"") + path + "\"";
  }
  return platform::Fill(
      platform::Tr("no General MIDI soundfont could be read (looked for {1}); the music stays "
                   "silent"),
      {paths});
}

// FluidSynth fills its tables shared by every synth (the default modulators among them) inside the
// first synth made in the process, and a synth made meanwhile on another thread goes on with them
// half filled ("Modulator with source 1 none ..." on standard error). One synth made and deleted on
// the thread that makes the device, before the renderer's thread or the mixer's live music can make
// theirs, fills them first.
void FillFluidSynthTables() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (fluid_settings_t* settings = new_fluid_settings()) {
      // The tables are the same whatever the polyphony; a small synth makes them sooner.
      fluid_settings_setint(settings, "synth.polyphony", 1);
      delete_fluid_synth(new_fluid_synth(settings));
      delete_fluid_settings(settings);
    }
  });
}

}  // namespace

std::string FindSoundFont(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    if (platform::IsReadableRegularFile(path)) return path;
  }
  return "";
}

AudioDevice::AudioDevice(AudioSetup setup, platform::Pause& pause)
    : setup_(std::move(setup)),
      pause_(pause),
      soundFont_(FindSoundFont(setup_.soundFonts)),
      eventType_(SDL_RegisterEvents(1)),
      alive_(std::make_shared<AudioDevice*>(this)) {
  AudioDevice* none = nullptr;
  if (!aliveDevice.compare_exchange_strong(none, this)) {
    throw std::logic_error("a second audio device while one is alive");
  }
  FillFluidSynthTables();
  retry_.onTimer = [this] { RetryOrWatch(); };
  pause_.Listen([alive = std::weak_ptr<AudioDevice*>(alive_)](
                    bool paused, platform::Clock::duration pausedFor, platform::Clock::time_point) {
    const std::shared_ptr<AudioDevice*> device = alive.lock();
    if (!device) return;
    if (paused) {
      (*device)->HoldSound();
    } else {
      (*device)->ReleaseSound(pausedFor);
    }
  });
  if (soundFont_.empty()) Say(NoSoundFontLine(setup_.soundFonts));
}

AudioDevice::~AudioDevice() {
  Close();
  aliveDevice = nullptr;
}

bool AudioDevice::Open() {
  if (wanted_) return mixerOpen_;
  wanted_ = true;
  SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  // Before the device opens: the mixer checks for a soundfont while opening its MIDI support.
  if (!soundFont_.empty()) Mix_SetSoundFonts(soundFont_.c_str());
  Mix_Init(MIX_INIT_MID);
  if (!OpenDeviceQuietly()) {
    Say(platform::Fill(
        platform::Tr("no audio device ({1}); the game plays without sound and looks for one every "
                     "{2} s"),
        {SDL_GetError(), std::to_string(AudioRetryPeriod.count())}));
    UpdateRetry();
    return false;
  }
  MixerOpened();
  UpdateRetry();
  return true;
}

void AudioDevice::Close() {
  if (!wanted_) return;
  renderer_.Stop();
  if (mixerOpen_) CloseMixer();
  wanted_ = false;
  UpdateRetry();
}

bool AudioDevice::Missing() const { return wanted_ && !mixerOpen_; }

bool AudioDevice::Reopen() {
  if (!Missing()) return mixerOpen_;
  if (!OpenDeviceQuietly()) return false;
  MixerOpened();
  UpdateRetry();
  Say(platform::Fill(platform::Tr("the audio device is back ({1}); the sound plays again"),
                     {SDL_GetCurrentAudioDriver()}));
  return true;
}

void AudioDevice::RetryOrWatch() {
  if (Missing()) {
    Reopen();
  } else if (mixerOpen_ && watchStall_ &&
             SDL_GetTicks64() - lastMixTicks_.load() > std::uint64_t(AudioStallLimit.count())) {
    Lose();
  }
}

void AudioDevice::Lose() {
  if (!mixerOpen_) return;
  CloseMixer();
  UpdateRetry();
  Say(platform::Fill(platform::Tr("the audio device was lost; the game plays on without sound and "
                                  "looks for it every {1} s"),
                     {std::to_string(AudioRetryPeriod.count())}));
}

bool AudioDevice::HandleEvent(const SDL_Event& event) {
  if (event.type == eventType_) {
    const auto playerId = static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data1));
    const auto serial =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(event.user.data2));
    // A player that is gone misses nothing: its notifications went with it.
    if (NotifiedPlayer* player = FindPlayer(playerId)) {
      player->Notified(static_cast<NoteKind>(event.user.code), serial);
    }
    return true;
  }
  if (event.type != SDL_AUDIODEVICEREMOVED) return false;
  // Only open devices are reported removed, and the mixer's is the only output the game opens.
  if (!event.adevice.iscapture && event.adevice.timestamp >= openedAt_) Lose();
  return true;
}

void AudioDevice::SetVolume(int level) {
  volumeLevel_ = std::clamp(level, 0, VolumeSteps);
  ApplyVolume();
}

void AudioDevice::SetMuted(bool muted) {
  muted_ = muted;
  ApplyVolume();
}

int AudioDevice::MixerRate() const {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  return mixerOpen_ && Mix_QuerySpec(&rate, &format, &channels) ? rate : 0;
}

bool AudioDevice::MixerTakesRenderings() const {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  return mixerOpen_ && Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS &&
         channels == 2;
}

int AudioDevice::AcquireChannel(int playerId) {
  for (int channel = 0; channel < MaxChannels; ++channel) {
    int free = 0;
    if (channelOwner_[static_cast<std::size_t>(channel)].compare_exchange_strong(free, playerId)) {
      if (Mix_AllocateChannels(-1) <= channel) Mix_AllocateChannels(channel + 1);
      return channel;
    }
  }
  throw MediaError(platform::Fill(platform::Tr("all {1} mixer channels are in use"),
                                  {std::to_string(MaxChannels)}));
}

void AudioDevice::ReleaseChannel(int channel) {
  channelOwner_[static_cast<std::size_t>(channel)].store(0);
}

void AudioDevice::Say(const std::string& line) const {
  if (setup_.say) setup_.say(line);
}

void AudioDevice::PostNote(int playerId, NoteKind kind, std::uint32_t serial) const {
  SDL_Event event{};
  event.type = eventType_;
  event.user.code = static_cast<Sint32>(kind);
  event.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(playerId));
  event.user.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial));
  SDL_PushEvent(&event);
  if (setup_.wake) setup_.wake();
}

void AudioDevice::PostNoteFromCallback(int playerId, NoteKind kind, std::uint32_t serial) {
  if (const AudioDevice* device = aliveDevice.load()) device->PostNote(playerId, kind, serial);
}

int AudioDevice::AddPlayer(NotifiedPlayer& player) {
  players_[++lastPlayerId_] = &player;
  return lastPlayerId_;
}

void AudioDevice::RemovePlayer(int playerId) { players_.erase(playerId); }

NotifiedPlayer* AudioDevice::FindPlayer(int playerId) const {
  const auto found = players_.find(playerId);
  return found == players_.end() ? nullptr : found->second;
}

// ALSA and its kin report a missing card in many lines of their own; the game says it in one.
bool AudioDevice::OpenDeviceQuietly() {
  platform::QuietStandardError quiet;
  return OpenMixer(serverCues_);
}

// The mixer just opened takes the player's settings, every player's sound and the pause.
void AudioDevice::MixerOpened() {
  mixerOpen_ = true;
  openedAt_ = SDL_GetTicks64();
  lastMixTicks_ = openedAt_;
  const std::vector<std::string>& silentLoss = setup_.silentLossDrivers;
  watchStall_ = std::find(silentLoss.begin(), silentLoss.end(), SDL_GetCurrentAudioDriver()) !=
                silentLoss.end();
  Mix_ChannelFinished(OnChannelFinished);
  Mix_RegisterEffect(MIX_CHANNEL_POST, AfterMix, nullptr, this);
  ApplyVolume();
  LoadAllSounds();
  if (pause_.Paused()) {
    Mix_Pause(-1);
    Mix_PauseMusic();
    if (serverCues_) serverCues_->Hold(true);
  }
}

// The players give back what they loaded (staying open, silent) and the device is closed.
void AudioDevice::CloseMixer() {
  Mix_ChannelFinished(nullptr);
  for (DeviceSound* sound : sounds_) sound->Unload();
  serverCues_.reset();
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixerOpen_ = false;
  watchStall_ = false;
}

// The players still alive load their sound into the mixer just opened; one that cannot stays
// silent, as after a device fault.
void AudioDevice::LoadAllSounds() {
  for (DeviceSound* sound : sounds_) {
    try {
      sound->Load();
    } catch (const std::exception& error) {
      Say(error.what());
    }
  }
}

// Everything that sounds holds where it is: the cues and the music, and the music's pass timing
// (no end-of-pass notification arrives while paused; after the resume one arrives when the pass
// really ends). A player started while paused sounds from the resume.
void AudioDevice::HoldSound() {
  if (mixerOpen_) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  }
  if (serverCues_) serverCues_->Hold(true);
  for (DeviceSound* sound : sounds_) sound->Pause();
}

void AudioDevice::ReleaseSound(platform::Clock::duration pausedFor) {
  if (mixerOpen_) {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
  if (serverCues_) serverCues_->Hold(false);
  for (DeviceSound* sound : sounds_) sound->Resume(pausedFor);
}

// The mixer's volume for the player's setting: ten even steps of the full volume, or none.
int AudioDevice::MixerVolume() const {
  return muted_ ? 0 : (volumeLevel_ * MIX_MAX_VOLUME + VolumeSteps / 2) / VolumeSteps;
}

// The master volume reaches the channels (the cues, and the rendered music on its channel) but not
// the live music stream, which has a volume of its own. The live synthesiser ends the notes it
// holds once its gain is none, so at no volume it keeps the least one and the whole output is
// cleared instead: a held note sounds again when the volume comes back.
void AudioDevice::ApplyVolume() {
  silent_ = MixerVolume() == 0;
  if (!mixerOpen_) return;
  Mix_MasterVolume(MixerVolume());
  Mix_VolumeMusic(std::max(MixerVolume(), 1));
  if (serverCues_) serverCues_->SetGain(static_cast<double>(MixerVolume()) / MIX_MAX_VOLUME);
}

void AudioDevice::OnChannelFinished(int channel) {
  const AudioDevice* device = aliveDevice.load();
  if (device == nullptr || channel < 0 || channel >= MaxChannels) return;
  const int owner = device->channelOwner_[static_cast<std::size_t>(channel)].load();
  if (owner != 0) device->PostNote(owner, NoteKind::ChannelEnded, 0);
}

// Every mix ends here: the output is cleared while the volume is none, and the time is kept for
// the stall watch.
void AudioDevice::AfterMix(int, void* stream, int bytes, void* device) {
  auto* self = static_cast<AudioDevice*>(device);
  self->lastMixTicks_.store(SDL_GetTicks64(), std::memory_order_relaxed);
  if (self->silent_.load(std::memory_order_relaxed)) {
    std::fill_n(static_cast<Uint8*>(stream), bytes, 0);
  }
}

}  // namespace kerovan::audio
