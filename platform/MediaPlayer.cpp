// Media players over SDL2_mixer (first cut: the contract compiles, playback follows).
#include "platform/MediaPlayer.h"

#include <SDL.h>

namespace kerovan::platform {

struct MediaPlayer::Impl {
  std::string path;
};

bool OpenAudio() { return false; }
void CloseAudio() {}

MediaPlayer::MediaPlayer() : impl_(std::make_unique<Impl>()) {}
MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::Open(const std::string& path) { impl_->path = path; }
bool MediaPlayer::IsOpen() const { return !impl_->path.empty(); }
void MediaPlayer::Play() {}
void MediaPlayer::Stop() {}
void MediaPlayer::Rewind() {}

bool DispatchPlayerEvent(const SDL_Event& /*event*/) { return false; }

}  // namespace kerovan::platform
