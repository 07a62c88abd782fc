// The audio device of the run, one object for all its state: opening and closing it, losing it and
// finding it again, the master volume and the mute, mixer channels owned by one player each, the
// players alive and their notifications, and the music renderer. Whether the game is paused is
// not kept here: the device asks the pause it is given, and holds the sound while it lasts.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "audio/MusicRenderer.h"
#include "platform/Pause.h"
#include "platform/Timer.h"

union SDL_Event;

namespace kerovan::audio {

class MidiPlayback;
class ServerCues;

// A failure of the sound: a player's file that cannot be opened or played (the message names the
// file and gives the reason), or no mixer channel left.
class MediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Why a notification event was posted.
enum class NoteKind : std::int32_t {
  ChannelEnded = 1,  // a mixer channel's playback ended or was halted (from the mixer's callback)
  PassEnded = 2,     // a MIDI piece reached its end (from the timer set by its length)
  Stopped = 3,       // a command stopped or replaced a MIDI playback
  LookedUp = 4,      // the cache has been looked at for a MIDI piece's rendering
};

// A player's sound as the device knows it: loaded into each mixer that opens, given back when the
// mixer closes, held through the pause. The playbacks (audio/Playback.h) are the kinds.
class DeviceSound {
 public:
  // A mixer has opened: load the sound into it (throws MediaError naming the file). A piece that
  // should be sounding starts again from its top.
  virtual void Load() = 0;
  // The mixer is closing: give back its data and stay open, silent until the next Load.
  virtual void Unload() = 0;
  // Everything has paused (the mixer's channels and music already are), or resumes after
  // `pausedFor`.
  virtual void Pause() {}
  virtual void Resume(platform::Clock::duration pausedFor) = 0;

 protected:
  ~DeviceSound() = default;
};

// A player as the device knows it: what a notification posted for its id is handed to, on the
// message loop's thread. MediaPlayer is the one kind.
class NotifiedPlayer {
 public:
  // May destroy the player.
  virtual void Notified(NoteKind kind, std::uint32_t serial) = 0;

 protected:
  ~NotifiedPlayer() = default;
};

// The rate the device is asked for; it may open at another (MixerRate tells).
constexpr int RequestedRate = 44100;
// How long a mixed buffer takes to play: a sound started now is heard from the next buffer on.
constexpr double BufferSeconds = 512.0 / RequestedRate;
constexpr int MaxChannels = 64;

// The master volume's steps: 0 is silent, VolumeSteps full (the level at start).
constexpr int VolumeSteps = 10;
// How often a missing device is looked for.
constexpr std::chrono::seconds AudioRetryPeriod{2};
// A device whose driver does not report its loss counts as lost once the mixer has not been asked
// for sound for this long.
constexpr std::chrono::milliseconds AudioStallLimit{1000};

// Debian's General MIDI soundfonts; the small one our install script brings first.
inline const std::vector<std::string> DebianSoundFonts = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",   "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};
// The first of `candidates` that can be read; empty when none can.
std::string FindSoundFont(const std::vector<std::string>& candidates = DebianSoundFonts);

// What the program tells the device about itself.
struct AudioSetup {
  // Says one line to the player: the device's own messages (no device, lost, back) and a sound
  // that cannot be loaded into a mixer that opened later.
  std::function<void(const std::string& line)> say;
  // Where the music's renderings are kept between runs.
  std::string cacheFolder;
  // The General MIDI soundfonts to look for, in order.
  std::vector<std::string> soundFonts = DebianSoundFonts;
  // Called just after a notification is posted, on the thread that posted it (the audio thread, a
  // timer thread or the main one): wakes the message loop.
  std::function<void()> wake;
  // SDL's drivers that never report the loss of their device: SDL 2.26's PipeWire driver goes on
  // silently when the server ends. While one is open, the retry timer also runs and takes a mixer
  // that is no longer asked for sound for lost.
  std::vector<std::string> silentLossDrivers = {"pipewire"};
};

class AudioDevice {
 public:
  // One device at a time. It listens to `pause` for as long as both live.
  AudioDevice(AudioSetup setup, platform::Pause& pause);
  ~AudioDevice();  // closes the device; every player must be gone
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the device once for the whole run. With no usable device the game plays silently (one
  // line said, never an error box) and the device is missing. Returns false then. Players may be
  // opened before it: their first Open opens the device.
  bool Open();
  // Closes the device; players still alive stay open but are silent until the device opens again,
  // when they load their sound into it (a piece that should be sounding starts again from its top).
  void Close();

  // A device that goes away while open (unplugged, its sound server ended) leaves the game playing
  // on silently, as after Close, with one line said; the device is then missing until Reopen
  // succeeds. Between Open and Close, while no device is open:
  bool Missing() const;
  // One try of the real drivers, quietly; when a device opens, the players load their sound into
  // it as after Open, the pause and the volume hold, and one line says so. True when a device is
  // open (also when none was missing).
  bool Reopen();
  // The device is gone: what SDL's report of its removal leads to.
  void Lose();
  // Runs while the device is missing, a try of Reopen every AudioRetryPeriod; the program adds it
  // to its message loop. While a driver of silentLossDrivers is open it runs too, and a mixer not
  // asked for sound for AudioStallLimit is lost (as by Lose).
  platform::Timer& RetryTimer() { return retry_; }

  // The message loop hands every event here; true when it was a player's notification or a
  // device's removal (then handled): a player's Notified runs here.
  bool HandleEvent(const SDL_Event& event);

  // The master volume, for the cues and the music alike: a level from 0 to VolumeSteps, in even
  // steps of loudness, and a mute that keeps the level. Both hold across Close and Open.
  void SetVolume(int level);  // clamped to 0..VolumeSteps
  int Volume() const { return volumeLevel_; }
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

  // What the players and their playbacks use of the device.
  // While a mixer is open on a device.
  bool MixerOpen() const { return mixerOpen_; }
  // The open mixer's sample rate, and whether its output is 16-bit stereo (as a rendering is).
  int MixerRate() const;
  bool MixerTakesRenderings() const;
  // The game's pause: a playback started while it lasts waits, silent, for the resume.
  const platform::Pause& Pause() const { return pause_; }
  // A mixer channel for the player with this id alone; its end is reported for that player.
  // Throws MediaError when every channel is taken.
  int AcquireChannel(int playerId);
  void ReleaseChannel(int channel);
  // The cues' own streams on the sound server, while the open mixer has them (SDL's PulseAudio
  // driver); nullptr otherwise, when the cues take mixer channels.
  ServerCues* CueStreams() const { return serverCues_.get(); }
  // The General MIDI soundfont handed to FluidSynth; empty when none is installed.
  const std::string& SoundFont() const { return soundFont_; }
  const std::string& CacheFolder() const { return setup_.cacheFolder; }
  MusicRenderer& Renderer() { return renderer_; }
  void Say(const std::string& line) const;
  // Safe from any thread: the audio thread, a timer thread or the main one.
  void PostNote(int playerId, NoteKind kind, std::uint32_t serial) const;
  // The same from a callback of the mixer or of SDL's timers, which carry no pointer of ours: the
  // note goes through the device alive now, if any.
  static void PostNoteFromCallback(int playerId, NoteKind kind, std::uint32_t serial);

  // Players and their sounds tell the device of their lives: a player is found by the id its
  // notifications carry, and every sound is loaded into each mixer that opens.
  int AddPlayer(NotifiedPlayer& player);
  void RemovePlayer(int playerId);
  // The player of this id while it lives; nullptr once it is gone.
  NotifiedPlayer* FindPlayer(int playerId) const;
  void AddSound(DeviceSound& sound) { sounds_.insert(&sound); }
  void RemoveSound(DeviceSound& sound) { sounds_.erase(&sound); }
  // The MIDI playback whose piece is on the one music stream, or nullptr.
  MidiPlayback* StreamHolder() const { return streamHolder_; }
  void SetStreamHolder(MidiPlayback* holder) { streamHolder_ = holder; }

 private:
  bool OpenDeviceQuietly();
  void MixerOpened();
  void CloseMixer();
  void LoadAllSounds();
  void HoldSound();
  void ReleaseSound(platform::Clock::duration pausedFor);
  int MixerVolume() const;
  void ApplyVolume();
  void UpdateRetry() { retry_.SetEnabled(Missing() || watchStall_); }
  void RetryOrWatch();
  static void OnChannelFinished(int channel);
  static void AfterMix(int channel, void* stream, int bytes, void* device);

  AudioSetup setup_;
  platform::Pause& pause_;
  std::string soundFont_;
  std::uint32_t eventType_;
  bool wanted_ = false;  // from Open to Close: while no mixer is open, one is missing
  bool mixerOpen_ = false;
  std::uint64_t openedAt_ = 0;  // SDL's ticks when the mixer opened: an earlier removal is old
  // The player's settings; they outlast the mixer, and every mixer that opens takes them.
  int volumeLevel_ = VolumeSteps;
  bool muted_ = false;
  // True while the volume is none: the mixer's output is then cleared as a whole (on the audio
  // thread, after every player has mixed its part).
  std::atomic<bool> silent_{false};
  // While the open driver is one of silentLossDrivers; SDL's ticks when the mixer last mixed (on
  // the audio thread).
  bool watchStall_ = false;
  std::atomic<std::uint64_t> lastMixTicks_{0};
  // Written on the main thread, read by the mixer's callback on the audio thread; 0 is a free
  // channel.
  std::array<std::atomic<int>, MaxChannels> channelOwner_{};
  std::unordered_map<int, NotifiedPlayer*> players_;  // main thread only
  int lastPlayerId_ = 0;
  std::unordered_set<DeviceSound*> sounds_;
  MidiPlayback* streamHolder_ = nullptr;
  std::unique_ptr<ServerCues> serverCues_;  // from the mixer's opening to its closing
  platform::Timer retry_{AudioRetryPeriod};
  // The pause's listener reaches the device only while this lives: the pause may outlive it.
  std::shared_ptr<AudioDevice*> alive_;
  MusicRenderer renderer_;  // last: its threads end first
};

}  // namespace kerovan::audio
