// Waveform players: each file on a mixer channel of its own, or on a stream of its own on the sound
// server when the device has them (audio/ServerCues.h). Every playback's end is reported exactly
// once (natural end or halt), and that report becomes the player's notification.
#include <SDL_mixer.h>

#include <filesystem>

#include "audio/Playback.h"
#include "audio/ServerCues.h"
#include "platform/Files.h"
#include "platform/Translation.h"

namespace kerovan::audio {
namespace {

class WavePlayback final : public Playback {
 public:
  WavePlayback(AudioDevice& device, std::string path, std::vector<std::uint8_t> bytes, int playerId)
      : Playback(device), path_(std::move(path)), bytes_(std::move(bytes)), playerId_(playerId) {}
  ~WavePlayback() override { Unload(); }

  void Load() override {
    if (!device_.MixerOpen() || chunk_) return;
    SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
    if (!chunk) {
      throw MediaError(platform::Fill(platform::Tr("{1}: not a playable waveform file ({2})"),
                                      {path_, Mix_GetError()}));
    }
    std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> owned(chunk, Mix_FreeChunk);
    ServerCues* streams = device_.CueStreams();
    if (streams != nullptr && device_.MixerTakesRenderings()) {
      stream_ = streams->Open(std::filesystem::path(path_).filename().string(), device_.MixerRate(),
                              chunk->alen);
    }
    if (!stream_) channel_ = device_.AcquireChannel(playerId_);  // may find no free channel
    chunk_ = owned.release();
  }

  void Unload() override {
    waiting_ = false;
    if (!chunk_) return;
    if (stream_) {
      stream_.reset();  // its end reported to no one
    } else {
      device_.ReleaseChannel(channel_);  // first, so that the halt below reports to no one
      Mix_HaltChannel(channel_);
    }
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
  }

  // Playing a busy channel would restart it and report the old playback as ended: let it run on.
  void Play() override {
    if (!chunk_ || Sounding()) return;
    if (device_.Pause().Paused()) {
      waiting_ = true;
    } else {
      Start();
    }
  }
  void Stop() override {
    if (waiting_) {
      waiting_ = false;
      device_.PostNote(playerId_, NoteKind::ChannelEnded, 0);
    } else if (!chunk_) {
      return;
    } else if (stream_) {
      if (stream_->Stop()) device_.PostNote(playerId_, NoteKind::ChannelEnded, 0);
    } else if (Mix_Playing(channel_)) {
      Mix_HaltChannel(channel_);  // the mixer reports the halt
    }
  }
  // A waveform always plays from its start, so moving back there only halts a playback.
  void Rewind() override { Stop(); }
  bool Accept(NoteKind kind, std::uint32_t) override { return kind == NoteKind::ChannelEnded; }

  void Resume(platform::Clock::duration) override {
    if (!waiting_) return;
    waiting_ = false;
    Start();
  }

 private:
  bool Sounding() const { return stream_ ? stream_->Playing() : Mix_Playing(channel_) != 0; }

  void Start() {
    if (!stream_) {
      Mix_PlayChannel(channel_, chunk_, 0);
      return;
    }
    stream_->Play({chunk_->abuf, chunk_->alen}, [id = playerId_] {
      AudioDevice::PostNoteFromCallback(id, NoteKind::ChannelEnded, 0);
    });
  }

  std::string path_;
  std::vector<std::uint8_t> bytes_;
  int playerId_;
  Mix_Chunk* chunk_ = nullptr;  // nullptr without a mixer: the player is open but silent
  int channel_ = -1;            // without a stream of its own
  std::unique_ptr<ServerCues::Stream> stream_;  // or with one
  bool waiting_ = false;                        // played while paused: sounds from the resume
};

}  // namespace

std::vector<std::uint8_t> ReadSoundFile(const std::string& path, std::size_t limit) {
  try {
    const std::string bytes = platform::ReadFileWithin(path, limit);
    return {bytes.begin(), bytes.end()};
  } catch (const platform::FileError& error) {
    throw MediaError(error.what());
  }
}

std::unique_ptr<Playback> OpenWave(AudioDevice& device, const std::string& path, int playerId) {
  auto playback =
      std::make_unique<WavePlayback>(device, path, ReadSoundFile(path, MaxWaveFileBytes), playerId);
  playback->Load();
  return playback;
}

}  // namespace kerovan::audio
