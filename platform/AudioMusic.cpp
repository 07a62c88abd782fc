// MIDI players on the one music stream. The stream loops the piece by itself, so passes join
// without a gap; a timer set from the file's own length reports each pass's end, and a pass that is
// not played again from its notification leaves the stream. Only the player holding the stream
// touches it.
#include <SDL_mixer.h>

#include <chrono>
#include <cstdint>

#include "platform/AudioPlayback.h"
#include "platform/MediaPlayer.h"
#include "platform/MidiLength.h"

namespace kerovan::platform::audio {
namespace {

using Micros = std::chrono::microseconds;

Micros Now() {
  const auto ticks = static_cast<double>(SDL_GetPerformanceCounter());
  return Micros(
      static_cast<std::int64_t>(ticks * 1e6 / static_cast<double>(SDL_GetPerformanceFrequency())));
}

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
  MidiPlayback(Mix_Music* music, Micros length, int playerId)
      : music_(music), length_(length), playerId_(playerId) {}
  ~MidiPlayback() override {
    LeaveStream();
    Silence();
  }

  // Passes go on being timed and reported, without sound.
  void Silence() override {
    if (!music_) return;
    if (streamHolder == this) Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }

  void Play() override {
    if (state_ == State::Sounding) return;  // runs on
    if (state_ == State::Ended && streamHolder == this && StreamRunning()) {
      ++passes_;  // the stream has already begun the next pass: keep it
      Sound();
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
    if (kind != NoteKind::PassEnded || state_ != State::Sounding || serial != serial_)
      return false;
    timer_ = 0;
    state_ = State::Ended;
    return true;
  }

  void Settle() override {
    if (state_ == State::Ended) LeaveStream();
  }

  // Another player takes the stream: this playback ends, and says so if it was awaited.
  void Replaced() {
    streamHolder = nullptr;
    Stop();
  }

 private:
  enum class State { Idle, Sounding, Ended };

  bool StreamRunning() const { return !music_ || Mix_PlayingMusic(); }

  void StartFromTheTop() {
    if (streamHolder && streamHolder != this) streamHolder->Replaced();
    if (music_)
      Mix_PlayMusic(music_, -1);  // a failure here leaves the piece unheard, as any device fault
    streamHolder = this;
    // The piece enters the output with the next buffer; its passes are timed from there.
    start_ = Now() + Micros(static_cast<std::int64_t>(BufferSeconds * 1e6));
    passes_ = 0;
    Sound();
  }

  // The current pass is under way: arm the timer for its end, counted from the first pass's start
  // so that late notifications do not push later ones back.
  void Sound() {
    state_ = State::Sounding;
    ++serial_;
    const Micros end = start_ + length_ * (passes_ + 1);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(end - Now()).count();
    timer_ = SDL_AddTimer(static_cast<Uint32>(wait > 1 ? wait : 1), OnPassTimer,
                          PackTimer(playerId_, serial_));
  }

  void LeaveStream() {
    if (timer_) SDL_RemoveTimer(timer_);
    timer_ = 0;
    ++serial_;  // a pass-end already on its way no longer stands
    state_ = State::Idle;
    if (streamHolder != this) return;
    streamHolder = nullptr;
    if (music_) Mix_HaltMusic();
  }

  Mix_Music* music_;  // nullptr without a mixer: the passes are timed but silent
  Micros length_;
  int playerId_;
  State state_ = State::Idle;
  std::uint32_t serial_ = 0;
  SDL_TimerID timer_ = 0;
  Micros start_{0};
  std::int64_t passes_ = 0;
};

}  // namespace

std::unique_ptr<Playback> OpenMidi(const std::string& path, int playerId) {
  const std::vector<std::uint8_t> bytes = ReadSoundFile(path);
  Micros length{0};
  try {
    length = MidiLength(bytes);
  } catch (const MidiFormatError& error) {
    throw MediaError(path + ": not a Standard MIDI File (" + error.what() + ")");
  }
  if (length < std::chrono::milliseconds(10)) {
    throw MediaError(path + ": the MIDI file plays for no time, so it cannot loop");
  }
  if (!MixerOpen()) return std::make_unique<MidiPlayback>(nullptr, length, playerId);
  if (!SoundFontPath()) throw MediaError(path + ": no General MIDI soundfont is installed");
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Music* music = Mix_LoadMUSType_RW(source, MUS_MID, 1);
  if (!music) throw MediaError(path + ": the MIDI file cannot be played (" + Mix_GetError() + ")");
  return std::make_unique<MidiPlayback>(music, length, playerId);
}

}  // namespace kerovan::platform::audio
