// The players of the cues, one for each: each opened from the folder the game is started in or
// else the installed sound folder. A player that is not open skips its commands, so the game runs
// on without that sound.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/SoundFolders.h"
#include "audio/MediaPlayer.h"
#include "core/Cues.h"

namespace kerovan::platform {
class Application;
}

namespace kerovan::app {

class SoundPlayers {
 public:
  // The players play on `audio`, which outlives them.
  explicit SoundPlayers(audio::AudioDevice& audio);

  // Opens each cue's file. The first that is in neither folder or cannot be opened is shown in
  // `app`'s error box, and the later players stay closed.
  void Open(const platform::Application& app);
  bool IsOpen(Cue cue) const { return players_[IndexOf(cue)].IsOpen(); }
  // The file the player was opened from; for a player that was not, its file in the current folder.
  std::string Path(Cue cue) const;

  void Play(Cue cue);
  void Stop(Cue cue);
  void Rewind(Cue cue);
  // `handler` runs on the message loop's thread each time a pass of the cue's sound has ended.
  void OnEnded(Cue cue, std::function<void()> handler) {
    Player(cue).onNotify = std::move(handler);
  }

 private:
  audio::MediaPlayer& Player(Cue cue) { return players_[IndexOf(cue)]; }

  std::array<audio::MediaPlayer, CueCount> players_;
  SoundFolders folders_;                     // where the players' files were looked for
  std::array<std::string, CueCount> files_;  // the file each player was opened from
};

}  // namespace kerovan::app
