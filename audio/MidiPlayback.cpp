// MIDI players on the one music stream. A piece sounds either from its rendering (a loop of PCM on
// a mixer channel of the player's own) or live (the mixer's music stream, which synthesises it as
// it plays); either way it loops by itself, so passes join without a gap, and a timer set from the
// file's own length reports each pass's end. A pass that is not played again from its notification
// leaves the stream. Only the player holding the stream touches it.
//
// The rendering is asked for when the piece is loaded into a mixer, and the cache is looked at in
// the background. Only when it holds no rendering is the live synthesiser loaded (it reads the
// whole soundfont), and the rendering made in the background; the player switches to it when the
// piece next starts from its top, never in the middle of a piece: the mixer cannot tell where in
// its pass the live synthesis stands, so a switch there could not be placed on the same sample. A
// piece started before the cache has answered starts as soon as it answers, its pass timed from
// then; nothing waits for it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "audio/MidiLength.h"
#include "audio/MusicRenderer.h"
#include "audio/Playback.h"
#include "platform/Translation.h"

namespace kerovan::audio {
namespace {

// A timer's payload: the player and the pass it waits for, packed into the pointer SDL hands back.
static_assert(sizeof(std::uintptr_t) >= 8, "a timer's payload needs a 64-bit pointer");
void* PackTimer(int playerId, std::uint32_t serial) {
  return reinterpret_cast<void*>((static_cast<std::uintptr_t>(playerId) << 32) | serial);
}

Uint32 OnPassTimer(Uint32, void* packed) {
  const auto bits = reinterpret_cast<std::uintptr_t>(packed);
  AudioDevice::PostNoteFromCallback(static_cast<int>(bits >> 32), NoteKind::PassEnded,
                                    static_cast<std::uint32_t>(bits));
  return 0;
}

using Micros = std::chrono::microseconds;
using Clock = platform::Clock;

}  // namespace

// A MIDI piece's playback; the one whose piece is on the music stream is the device's
// StreamHolder.
class MidiPlayback final : public Playback {
 public:
  MidiPlayback(AudioDevice& device, std::string path, std::vector<std::uint8_t> bytes,
               Micros length, int playerId)
      : Playback(device),
        path_(std::move(path)),
        bytes_(std::move(bytes)),
        length_(length),
        playerId_(playerId) {}
  ~MidiPlayback() override {
    LeaveStream();
    Unload();
  }

  // The sound is prepared at once when the answer is known (a rendering already there, or none to
  // be had at this mixer's format), else when the cache has been looked at. Without a soundfont
  // (the device has said so) there is nothing to prepare: the passes are timed, silent.
  void Load() override {
    if (!device_.MixerOpen() || prepared_) return;
    if (device_.SoundFont().empty()) {
      prepared_ = true;
      return;
    }
    AskForRendering();
    if (!rendering_ || rendering_->LookedUp()) PrepareSound();
    if (device_.StreamHolder() == this && state_ == State::Sounding) StartFromTheTop();
  }

  // Passes go on being timed and reported, without sound. The rendering is kept for the next mixer.
  void Unload() override {
    if (waitingForLookup_) {  // no mixer to wait for: the pass is timed from now
      waitingForLookup_ = false;
      BeginPass();
    }
    if (device_.StreamHolder() == this) HaltSound();
    FreeRendered();
    FreeLive();
    prepared_ = false;
  }

  void Play() override {
    if (state_ == State::Sounding) return;  // runs on
    if (state_ == State::Ended && device_.StreamHolder() == this && SoundRunning()) {
      ++passes_;  // the stream has already begun the next pass: keep it
      state_ = State::Sounding;
      ArmPassTimer();
      return;
    }
    StartFromTheTop();
  }

  void Stop() override {
    const bool waiting = state_ == State::Sounding;
    LeaveStream();
    if (waiting) device_.PostNote(playerId_, NoteKind::Stopped, 0);
  }

  // Every Play starts from the top, so moving back there only halts a playback.
  void Rewind() override { Stop(); }

  // The cache's answer is the player's own business; the other notifications go on to onNotify.
  bool Accept(NoteKind kind, std::uint32_t serial) override {
    if (kind == NoteKind::LookedUp) {
      OnLookedUp();
      return false;
    }
    if (kind == NoteKind::Stopped) return true;
    if (kind != NoteKind::PassEnded || state_ != State::Sounding || serial != serial_) {
      return false;
    }
    timer_ = 0;
    state_ = State::Ended;
    return true;
  }

  void Settle() override {
    if (state_ == State::Ended) LeaveStream();
  }

  // The pass stops being timed; a pass-end already on its way no longer stands.
  void Pause() override { DisarmPassTimer(); }

  void Resume(Clock::duration pausedFor) override {
    if (state_ != State::Sounding || waitingForLookup_) return;
    start_ += pausedFor;
    if (soundOnResume_) StartSound();
    ArmPassTimer();
  }

  // Another player takes the stream: this playback ends, and says so if it was awaited.
  void Replaced() {
    device_.SetStreamHolder(nullptr);
    Stop();
  }

 private:
  enum class State { Idle, Sounding, Ended };
  enum class Source { None, Live, Rendered };

  // Asks for the rendering at this mixer's rate, unless it is there or on its way. (A job given up
  // when the last mixer closed is asked for again.) A mixer that does not take renderings, or a
  // piece longer than any the game loops, plays live.
  void AskForRendering() {
    if (!device_.MixerTakesRenderings() || length_.count() > MaxRenderedMicros) {
      rendering_.reset();
      return;
    }
    const int rate = device_.MixerRate();
    if (rendering_ && rendering_->Request().rate == rate &&
        (rendering_->Result() || !rendering_->Ended())) {
      return;
    }
    rendering_ = device_.Renderer().Request(
        {std::filesystem::path(path_).filename().string(), device_.CacheFolder(), bytes_,
         device_.SoundFont(), rate, LoopFrames(length_.count(), rate),
         [&device = device_, id = playerId_] { device.PostNote(id, NoteKind::LookedUp, 0); },
         [&device = device_](const std::string& line) { device.Say(line); }});
  }

  // What this mixer plays the piece from: its rendering when there is one, else the live synthesis
  // (MediaError when it cannot load the piece; the piece is then silent in this mixer).
  void PrepareSound() {
    prepared_ = true;
    if (!TakeRendering()) LoadLive();
  }

  void OnLookedUp() {
    if (prepared_ || !device_.MixerOpen() || !rendering_ || !rendering_->LookedUp()) return;
    try {
      PrepareSound();
    } catch (const MediaError& error) {
      device_.Say(error.what());
    }
    if (waitingForLookup_) {
      waitingForLookup_ = false;
      BeginPass();
    }
  }

  // The rendering, if it is there, goes onto a channel of this player's, and the live synthesis is
  // let go. Only while the piece is not sounding.
  bool TakeRendering() {
    if (rendered_) return true;
    std::shared_ptr<const LoopPcm> loop =
        device_.MixerOpen() && rendering_ ? rendering_->Result() : nullptr;
    if (!loop) return false;
    const auto bytes = static_cast<Uint32>(loop->samples.size() * sizeof(std::int16_t));
    auto* pcm = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(loop->samples.data()));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(pcm, bytes);  // the mixer reads it and never frees it
    if (!chunk) return false;
    try {
      channel_ =
          device_.AcquireChannel(playerId_);  // its ends are not awaited: Accept ignores them
    } catch (const MediaError&) {
      Mix_FreeChunk(chunk);
      return false;
    }
    rendered_ = chunk;
    loop_ = std::move(loop);
    FreeLive();
    return true;
  }

  void FreeRendered() {
    if (!rendered_) return;
    device_.ReleaseChannel(channel_);
    Mix_FreeChunk(rendered_);
    rendered_ = nullptr;
    loop_.reset();
  }

  void LoadLive() {
    if (live_) return;
    SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    live_ = Mix_LoadMUSType_RW(source, MUS_MID, 1);
    if (!live_) {
      throw MediaError(platform::Fill(platform::Tr("{1}: the MIDI file cannot be played ({2})"),
                                      {path_, Mix_GetError()}));
    }
  }

  void FreeLive() {
    if (live_) Mix_FreeMusic(live_);
    live_ = nullptr;
  }

  void StartSound() {
    soundOnResume_ = false;
    // A failure to start leaves the piece unheard, as any device fault.
    if (rendered_) {
      Mix_PlayChannel(channel_, rendered_, -1);
      source_ = Source::Rendered;
    } else if (live_) {
      Mix_PlayMusic(live_, -1);
      source_ = Source::Live;
    }
  }

  void HaltSound() {
    if (source_ == Source::Rendered) Mix_HaltChannel(channel_);
    if (source_ == Source::Live) Mix_HaltMusic();
    source_ = Source::None;
    soundOnResume_ = false;
  }

  // Without a mixer the passes are timed but silent, and count as running.
  bool SoundRunning() const {
    if (source_ == Source::Rendered) return Mix_Playing(channel_) != 0;
    if (source_ == Source::Live) return Mix_PlayingMusic() != 0;
    return true;
  }

  // A rendering made since the piece last started from its top is taken now. Until the cache has
  // answered, the piece holds the stream but neither sounds nor is timed; it then plays what the
  // answer gave.
  void StartFromTheTop() {
    if (MidiPlayback* holder = device_.StreamHolder(); holder && holder != this) {
      holder->Replaced();
    }
    if (device_.StreamHolder() == this) HaltSound();
    device_.SetStreamHolder(this);
    passes_ = 0;
    state_ = State::Sounding;
    if (device_.MixerOpen() && !prepared_) {
      DisarmPassTimer();
      waitingForLookup_ = true;
      return;
    }
    TakeRendering();
    BeginPass();
  }

  // The first pass begins: the piece enters the output with the next buffer, and its passes are
  // timed from there.
  void BeginPass() {
    const Micros nextBuffer(static_cast<std::int64_t>(BufferSeconds * 1e6));
    // While paused it sounds from the resume, which moves the start on by the paused time.
    if (device_.Pause().Paused()) {
      soundOnResume_ = true;
      start_ = device_.Pause().Since() + nextBuffer;
      return;
    }
    StartSound();
    start_ = Clock::now() + nextBuffer;
    ArmPassTimer();
  }

  // The current pass is under way: arm the timer for its end, counted from the first pass's start
  // so that late notifications do not push later ones back.
  void ArmPassTimer() {
    DisarmPassTimer();
    if (device_.Pause().Paused()) return;
    const Clock::time_point end = start_ + length_ * (passes_ + 1);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    timer_ = SDL_AddTimer(static_cast<Uint32>(wait > 1 ? wait : 1), OnPassTimer,
                          PackTimer(playerId_, serial_));
  }

  void DisarmPassTimer() {
    if (timer_) SDL_RemoveTimer(timer_);
    timer_ = 0;
    ++serial_;  // a pass-end already on its way no longer stands
  }

  void LeaveStream() {
    DisarmPassTimer();
    state_ = State::Idle;
    soundOnResume_ = false;
    waitingForLookup_ = false;
    if (device_.StreamHolder() != this) return;
    device_.SetStreamHolder(nullptr);
    HaltSound();
  }

  std::string path_;
  std::vector<std::uint8_t> bytes_;
  Micros length_;
  int playerId_;
  std::shared_ptr<RenderJob> rendering_;
  bool prepared_ = false;  // this mixer's sound is chosen (and loaded, unless that failed)
  std::shared_ptr<const LoopPcm> loop_;  // what rendered_ plays
  Mix_Chunk* rendered_ = nullptr;
  int channel_ = -1;
  Mix_Music* live_ = nullptr;
  Source source_ = Source::None;
  bool waitingForLookup_ = false;  // started while the cache was being looked at
  bool soundOnResume_ = false;
  State state_ = State::Idle;
  std::uint32_t serial_ = 0;
  SDL_TimerID timer_ = 0;
  Clock::time_point start_{};
  std::int64_t passes_ = 0;
};

std::unique_ptr<Playback> OpenMidi(AudioDevice& device, const std::string& path, int playerId) {
  std::vector<std::uint8_t> bytes = ReadSoundFile(path, MaxMidiFileBytes);
  Micros length{0};
  try {
    length = MidiLength(bytes);
  } catch (const MidiFormatError& error) {
    throw MediaError(
        platform::Fill(platform::Tr("{1}: not a Standard MIDI File ({2})"), {path, error.what()}));
  }
  if (length < std::chrono::milliseconds(10)) {
    throw MediaError(platform::Fill(
        platform::Tr("{1}: the MIDI file plays for no time, so it cannot loop"), {path}));
  }
  auto playback = std::make_unique<MidiPlayback>(device, path, std::move(bytes), length, playerId);
  playback->Load();
  return playback;
}

}  // namespace kerovan::audio
