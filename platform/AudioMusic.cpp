// MIDI players on the one music stream. A piece sounds either live (the mixer's music stream, which
// synthesises it as it plays) or from its rendering (a loop of PCM on a mixer channel of the
// player's own); either way it loops by itself, so passes join without a gap, and a timer set from
// the file's own length reports each pass's end. A pass that is not played again from its
// notification leaves the stream. Only the player holding the stream touches it.
//
// The rendering is asked for when the piece is loaded and made in the background. The player
// switches to it when the piece next starts from its top, never in the middle of a piece: the
// mixer cannot tell where in its pass the live synthesis stands, so a switch there could not be
// placed on the same sample.
#include <SDL_mixer.h>

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "platform/AudioPlayback.h"
#include "platform/DataFolder.h"
#include "platform/MediaPlayer.h"
#include "platform/MidiLength.h"
#include "platform/MusicRenderer.h"

namespace kerovan::platform::audio {
namespace {

// How long a piece's first start waits for the cache to have been looked at: long enough for a
// rendering kept there to be read back, far shorter than making it.
constexpr std::chrono::milliseconds CacheLookupWait{250};

// A timer's payload: the player and the pass it waits for, packed into the pointer SDL hands back.
static_assert(sizeof(std::uintptr_t) >= 8, "a timer's payload needs a 64-bit pointer");
void* PackTimer(int playerId, std::uint32_t serial) {
  return reinterpret_cast<void*>((static_cast<std::uintptr_t>(playerId) << 32) | serial);
}

Uint32 OnPassTimer(Uint32, void* packed) {
  const auto bits = reinterpret_cast<std::uintptr_t>(packed);
  PostNote(static_cast<int>(bits >> 32), NoteKind::PassEnded, static_cast<std::uint32_t>(bits));
  return 0;
}

class MidiPlayback;
MidiPlayback* streamHolder = nullptr;  // the player whose piece is on the music stream

class MidiPlayback final : public Playback {
 public:
  MidiPlayback(std::string path, std::vector<std::uint8_t> bytes, Micros length, int playerId)
      : path_(std::move(path)), bytes_(std::move(bytes)), length_(length), playerId_(playerId) {}
  ~MidiPlayback() override {
    LeaveStream();
    Unload();
  }

  void Load() override {
    if (!MixerOpen() || music_) return;
    if (!SoundFontPath()) throw MediaError(path_ + ": no General MIDI soundfont is installed");
    SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    music_ = Mix_LoadMUSType_RW(source, MUS_MID, 1);
    if (!music_) {
      throw MediaError(path_ + ": the MIDI file cannot be played (" + Mix_GetError() + ")");
    }
    AskForRendering();
    if (streamHolder == this && state_ == State::Sounding) StartFromTheTop();
  }

  // Passes go on being timed and reported, without sound. The rendering is kept for the next mixer.
  void Unload() override {
    if (streamHolder == this) HaltSound();
    if (chunk_) {
      ReleaseChannel(channel_);
      Mix_FreeChunk(chunk_);
      chunk_ = nullptr;
    }
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
  }

  void Play() override {
    if (state_ == State::Sounding) return;  // runs on
    if (state_ == State::Ended && streamHolder == this && SoundRunning()) {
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
    if (waiting) PostNote(playerId_, NoteKind::Stopped, 0);
  }

  // Every Play starts from the top, so moving back there only halts a playback.
  void Rewind() override { Stop(); }

  bool Accept(NoteKind kind, std::uint32_t serial) override {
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

  void Resume(Micros pausedFor) override {
    if (state_ != State::Sounding) return;
    start_ += pausedFor;
    if (soundOnResume_) StartSound();
    ArmPassTimer();
  }

  // Another player takes the stream: this playback ends, and says so if it was awaited.
  void Replaced() {
    streamHolder = nullptr;
    Stop();
  }

 private:
  enum class State { Idle, Sounding, Ended };
  enum class Source { None, Live, Rendered };

  // Asks for the rendering at this mixer's rate, unless it is already there. (A job given up when
  // the last mixer closed is asked for again.)
  void AskForRendering() {
    const int rate = MixerRate();
    if (!MixerTakesRenderings()) return;
    if (rendering_ && rendering_->Request().rate == rate && rendering_->Result()) return;
    rendering_ = RequestRendering({std::filesystem::path(path_).filename().string(),
                                   UserCacheFolder("kerovan"), bytes_, SoundFontPath(), rate,
                                   LoopFrames(length_.count(), rate)});
    lookedUp_ = false;
  }

  // At a start from the top: the rendering, if it is ready, goes onto a channel of this player's.
  void TakeRenderingIfReady() {
    if (chunk_ || !rendering_ || !music_) return;
    if (!lookedUp_) rendering_->WaitForLookup(CacheLookupWait);
    lookedUp_ = true;
    renderedPcm_ = rendering_->Result();
    if (!renderedPcm_) return;
    const auto bytes = static_cast<Uint32>(renderedPcm_->samples.size() * 2);
    auto* pcm = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(renderedPcm_->samples.data()));
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(pcm, bytes);  // the mixer reads it and never frees it
    if (!chunk) return;
    try {
      channel_ = AcquireChannel(playerId_);  // its ends are not awaited: Accept ignores them
    } catch (const MediaError&) {
      Mix_FreeChunk(chunk);
      return;
    }
    chunk_ = chunk;
  }

  void StartSound() {
    soundOnResume_ = false;
    TakeRenderingIfReady();
    // A failure to start leaves the piece unheard, as any device fault.
    if (chunk_) {
      Mix_PlayChannel(channel_, chunk_, -1);
      source_ = Source::Rendered;
    } else if (music_) {
      Mix_PlayMusic(music_, -1);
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

  void StartFromTheTop() {
    if (streamHolder && streamHolder != this) streamHolder->Replaced();
    if (streamHolder == this) HaltSound();
    streamHolder = this;
    passes_ = 0;
    state_ = State::Sounding;
    const Micros nextBuffer(static_cast<std::int64_t>(BufferSeconds * 1e6));
    if (Paused()) {  // sounds from the resume, which moves the start on by the paused time
      soundOnResume_ = true;
      start_ = PausedAt() + nextBuffer;
      return;
    }
    StartSound();
    // The piece enters the output with the next buffer; its passes are timed from there.
    start_ = Now() + nextBuffer;
    ArmPassTimer();
  }

  // The current pass is under way: arm the timer for its end, counted from the first pass's start
  // so that late notifications do not push later ones back.
  void ArmPassTimer() {
    DisarmPassTimer();
    if (Paused()) return;
    const Micros end = start_ + length_ * (passes_ + 1);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(end - Now()).count();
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
    if (streamHolder != this) return;
    streamHolder = nullptr;
    HaltSound();
  }

  std::string path_;
  std::vector<std::uint8_t> bytes_;
  Micros length_;
  int playerId_;
  Mix_Music* music_ = nullptr;  // nullptr without a mixer
  std::shared_ptr<RenderJob> rendering_;
  bool lookedUp_ = false;  // a start has waited for the cache to be looked at
  std::shared_ptr<const Rendering> renderedPcm_;  // what chunk_ plays
  Mix_Chunk* chunk_ = nullptr;
  int channel_ = -1;
  Source source_ = Source::None;
  bool soundOnResume_ = false;
  State state_ = State::Idle;
  std::uint32_t serial_ = 0;
  SDL_TimerID timer_ = 0;
  Micros start_{0};
  std::int64_t passes_ = 0;
};

}  // namespace

std::unique_ptr<Playback> OpenMidi(const std::string& path, int playerId) {
  std::vector<std::uint8_t> bytes = ReadSoundFile(path);
  Micros length{0};
  try {
    length = MidiLength(bytes);
  } catch (const MidiFormatError& error) {
    throw MediaError(path + ": not a Standard MIDI File (" + error.what() + ")");
  }
  if (length < std::chrono::milliseconds(10)) {
    throw MediaError(path + ": the MIDI file plays for no time, so it cannot loop");
  }
  auto playback = std::make_unique<MidiPlayback>(path, std::move(bytes), length, playerId);
  playback->Load();
  return playback;
}

}  // namespace kerovan::platform::audio
