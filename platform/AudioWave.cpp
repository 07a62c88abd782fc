// Waveform players: each file on a mixer channel of its own. The mixer reports every playback's end
// exactly once (natural end or halt), and that report becomes the player's notification.
#include <SDL_mixer.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/AudioPlayback.h"
#include "platform/MediaPlayer.h"

namespace kerovan::platform::audio {
namespace {

class WavePlayback final : public Playback {
 public:
  WavePlayback(Mix_Chunk* chunk, int playerId)
      : chunk_(chunk), channel_(chunk ? AcquireChannel(playerId) : -1) {}
  ~WavePlayback() override { Silence(); }

  void Silence() override {
    if (!chunk_) return;
    ReleaseChannel(channel_);  // first, so that the halt below reports to no one
    Mix_HaltChannel(channel_);
    Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
  }

  // Playing a busy channel would restart it and report the old playback as ended: let it run on.
  void Play() override {
    if (chunk_ && !Mix_Playing(channel_)) Mix_PlayChannel(channel_, chunk_, 0);
  }
  void Stop() override {
    if (chunk_ && Mix_Playing(channel_)) Mix_HaltChannel(channel_);
  }
  // A waveform always plays from its start, so moving back there only halts a playback.
  void Rewind() override { Stop(); }
  bool Accept(NoteKind kind, std::uint32_t) override { return kind == NoteKind::ChannelEnded; }

 private:
  Mix_Chunk* chunk_;  // nullptr without a mixer: the player is open but silent
  int channel_;
};

}  // namespace

std::vector<std::uint8_t> ReadSoundFile(const std::string& path) {
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw MediaError(path + ": " + (errno ? std::strerror(errno) : "cannot be opened"));
  }
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  if (file.bad()) throw MediaError(path + ": " + std::strerror(errno ? errno : EIO));
  return bytes;
}

std::unique_ptr<Playback> OpenWave(const std::string& path, int playerId) {
  const std::vector<std::uint8_t> bytes = ReadSoundFile(path);
  if (!MixerOpen()) return std::make_unique<WavePlayback>(nullptr, playerId);
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
  if (!chunk) throw MediaError(path + ": not a playable waveform file (" + Mix_GetError() + ")");
  std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> owned(chunk, Mix_FreeChunk);
  auto playback = std::make_unique<WavePlayback>(chunk, playerId);  // may find no free channel
  owned.release();
  return playback;
}

}  // namespace kerovan::platform::audio
