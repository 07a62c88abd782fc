// Media players over SDL2_mixer: the file's kind picks the playback (waveform or MIDI), and every
// notification comes back through the message loop, where the device hands it to the player.
#include "audio/MediaPlayer.h"

#include <algorithm>
#include <cctype>

#include "audio/Playback.h"
#include "platform/Translation.h"

namespace kerovan::audio {
namespace {

std::string Extension(const std::string& path) {
  const auto dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return "";
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

struct MediaPlayer::Impl {
  AudioDevice& device;
  int id;
  std::string path;  // the file last given to Open, also when that failed
  std::unique_ptr<Playback> playback;

  Playback& Opened() const {
    if (!playback) {
      throw MediaError(platform::Fill(platform::Tr("{1}: the player is not open"),
                                      {path.empty() ? platform::Tr("a media player") : path}));
    }
    return *playback;
  }
};

MediaPlayer::MediaPlayer(AudioDevice& device)
    : impl_(std::make_unique<Impl>(device, device.AddPlayer(*this))) {}

MediaPlayer::~MediaPlayer() { impl_->device.RemovePlayer(impl_->id); }

// A player may be opened before the device: its first Open opens it.
void MediaPlayer::Open(const std::string& path) {
  impl_->playback.reset();
  impl_->path = path;
  impl_->device.Open();
  const std::string extension = Extension(path);
  if (extension == "wav") {
    impl_->playback = OpenWave(impl_->device, path, impl_->id);
  } else if (extension == "mid" || extension == "midi") {
    impl_->playback = OpenMidi(impl_->device, path, impl_->id);
  } else {
    throw MediaError(platform::Fill(
        platform::Tr("{1}: no player for this kind of file (a .wav or .mid file is needed)"),
        {path}));
  }
}

bool MediaPlayer::IsOpen() const { return impl_->playback != nullptr; }

void MediaPlayer::Play() { impl_->Opened().Play(); }
void MediaPlayer::Stop() { impl_->Opened().Stop(); }
void MediaPlayer::Rewind() { impl_->Opened().Rewind(); }

void MediaPlayer::Notified(NoteKind kind, std::uint32_t serial) {
  if (!impl_->playback || !impl_->playback->Accept(kind, serial)) return;

  // Settles the playback after onNotify, also when the handler throws or destroys the player
  // (which then is no longer found).
  struct Settle {
    MediaPlayer* player;
    AudioDevice& device;
    int id;
    ~Settle() {
      if (device.FindPlayer(id) != nullptr && player->impl_->playback) {
        player->impl_->playback->Settle();
      }
    }
  } settle{this, impl_->device, impl_->id};
  if (onNotify) onNotify();
}

}  // namespace kerovan::audio
