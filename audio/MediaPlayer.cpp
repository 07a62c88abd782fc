// Media players over SDL2_mixer: the file's kind picks the playback (waveform or MIDI), and every
// notification comes back through the message loop, where DispatchPlayerEvent runs onNotify.
#include "audio/MediaPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "audio/Playback.h"

namespace kerovan::audio {
namespace {

// The players alive now, by the id their notifications carry. Main thread only.
std::unordered_map<int, MediaPlayer*>& Players() {
  static std::unordered_map<int, MediaPlayer*> players;
  return players;
}

int NextPlayerId() {
  static int last = 0;
  return ++last;
}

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
  int id = NextPlayerId();
  std::string path;  // the file last given to Open, also when that failed
  std::unique_ptr<audio::Playback> playback;

  audio::Playback& Opened() const {
    if (!playback) {
      throw MediaError((path.empty() ? std::string("a media player") : path) +
                       ": the player is not open");
    }
    return *playback;
  }
};

MediaPlayer::MediaPlayer() : impl_(std::make_unique<Impl>()) { Players()[impl_->id] = this; }

MediaPlayer::~MediaPlayer() { Players().erase(impl_->id); }

void MediaPlayer::Open(const std::string& path) {
  impl_->playback.reset();
  impl_->path = path;
  audio::EnsureAudio();
  const std::string extension = Extension(path);
  if (extension == "wav") {
    impl_->playback = audio::OpenWave(path, impl_->id);
  } else if (extension == "mid" || extension == "midi") {
    impl_->playback = audio::OpenMidi(path, impl_->id);
  } else {
    throw MediaError(path + ": no player for this kind of file (a .wav or .mid file is needed)");
  }
}

bool MediaPlayer::IsOpen() const { return impl_->playback != nullptr; }

void MediaPlayer::Play() { impl_->Opened().Play(); }
void MediaPlayer::Stop() { impl_->Opened().Stop(); }
void MediaPlayer::Rewind() { impl_->Opened().Rewind(); }

bool DispatchPlayerEvent(const SDL_Event& event) {
  if (event.type != audio::PlayerEventType()) return false;
  const auto id = static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data1));
  const auto serial =
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(event.user.data2));
  const auto kind = static_cast<audio::NoteKind>(event.user.code);

  const auto found = Players().find(id);
  if (found == Players().end()) return true;  // the player is gone
  MediaPlayer& player = *found->second;
  if (!player.impl_->playback || !player.impl_->playback->Accept(kind, serial)) return true;

  // Settles the playback after onNotify, also when the handler throws or destroys the player.
  struct Settle {
    int id;
    ~Settle() {
      const auto still = Players().find(id);
      if (still != Players().end() && still->second->impl_->playback) {
        still->second->impl_->playback->Settle();
      }
    }
  } settle{id};
  if (player.onNotify) player.onNotify();
  return true;
}

}  // namespace kerovan::audio
